#include "uFileDialogs.h"

#include "uPaths.h"
#include "uTarnwellShow.h"

#include <map>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// For this run only: a stored folder would outlive the drive or share it was on.
std::map<TFileKind, QString>& ChosenFolders()
{
    static std::map<TFileKind, QString> folders;
    return folders;
}

bool IsFolder(const QString& Path)
{
    return QDir::isAbsolutePath(Path) && QFileInfo(Path).isDir();
}

QString RememberedFolder(TFileKind Kind)
{
    const auto found = ChosenFolders().find(Kind);
    return found != ChosenFolders().end() ? found->second : QString();
}

// The first folder that still exists of the kind's last chosen, its usual one, the data
// folder and home: a dialog never opens in the working folder the program was started in.
QString StartFolder(const TFileDialogStart& Start)
{
    for (const QString& folder : {RememberedFolder(Start.Kind), Start.Usual, DataFolder})
        if (IsFolder(folder))
            return folder;
    return QDir::homePath();
}

void PlaceDialog(QFileDialog& Dialog, const TFileDialogStart& Start)
{
    if (QDir::isAbsolutePath(Start.Current)) {
        const QFileInfo current(Start.Current);
        if (current.isDir()) {
            Dialog.setDirectory(Start.Current);
            return;
        }
        if (current.dir().exists()) {
            Dialog.setDirectory(current.absolutePath());
            Dialog.selectFile(current.fileName());
            return;
        }
    }
    Dialog.setDirectory(StartFolder(Start));
    if (!Start.FileName.isEmpty())
        Dialog.selectFile(Start.FileName);
}

} // namespace

std::optional<QString> AskFileName(QFileDialog& Dialog, const TFileDialogStart& Start)
{
    PlaceDialog(Dialog, Start);
    if (ShowModalForm(&Dialog) != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = Dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    ChosenFolders()[Start.Kind] =
        Dialog.fileMode() == QFileDialog::Directory ? chosen : QFileInfo(chosen).absolutePath();
    return chosen;
}

void ForgetChosenFolders()
{
    ChosenFolders().clear();
}
