#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace UserFolders {
namespace {
QString UnderProductFolder(QStandardPaths::StandardLocation location)
{
    return WithTrailingSlash(QStandardPaths::writableLocation(location)) + "Quillmark/";
}
} // namespace

QString SettingsFolder()
{
    return UnderProductFolder(QStandardPaths::GenericConfigLocation);
}

QString DataFolder()
{
    return UnderProductFolder(QStandardPaths::DocumentsLocation);
}

QString ProgramFolder()
{
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

QString WithTrailingSlash(const QString& path)
{
    if (path.isEmpty() || path.endsWith('/'))
        return path;
    return path + '/';
}

bool MakeFolder(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

} // namespace UserFolders
