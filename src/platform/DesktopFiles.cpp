#include "DesktopFiles.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const QString&)>& OpenerForTesting()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}
} // namespace

namespace DesktopFiles {

bool Open(const QString& Path)
{
    if (OpenerForTesting())
        return OpenerForTesting()(Path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

void SetOpenerForTesting(std::function<bool(const QString&)> Opener)
{
    OpenerForTesting() = std::move(Opener);
}

} // namespace DesktopFiles
