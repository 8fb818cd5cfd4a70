/*
 * Builds the program's folder paths from Qt's standard locations and the executable's place.
 * WithTrailingSlash joins the parts and closes each result, so a file name can be appended
 * directly. Only MakeFolder touches the disk to create anything.
 */
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
    // The build tree keeps the program's files beside it; an installation keeps them in
    // share/quillmark/ beside its bin/.
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    // An executable in /usr/bin gives /usr/share/quillmark, since cleanPath folds the ".." away.
    const QString installed = QDir::cleanPath(executableFolder.filePath("../share/quillmark"));
    if (!executableFolder.exists("Initialisation Files") && QFileInfo(installed).isDir())
        return WithTrailingSlash(installed);
    return WithTrailingSlash(executableFolder.path());
}

QString WithTrailingSlash(const QString& path)
{
    if (path.isEmpty() || path.endsWith('/'))
        return path;
    return path + '/';
}

bool MakeFolder(const QString& path)
{
    // An empty path is refused before Qt sees it; mkpath also succeeds on a folder already there.
    return !path.isEmpty() && QDir().mkpath(path);
}

} // namespace UserFolders
