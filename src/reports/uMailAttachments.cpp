#include "uMailAttachments.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

void AddAttachedFile(QListWidget& List, QStringList& Files, QWidget* Owner)
{
    if (Files.size() >= MostAttachedFiles || List.count() >= MostAttachedFiles) {
        ShowMessageBox(TranslateText("You have already attached the maximum number of files.  "
                                     "Please remove an attached file first."),
                       Owner);
        return;
    }
    QFileDialog dialog(Owner, TranslateText("Attach a File to E-mail"));
    dialog.setObjectName("odlg1");
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ShowModalForm(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const QString name = QFileInfo(path).fileName();
    if (!List.findItems(name, Qt::MatchFixedString).isEmpty()) {
        ShowMessageBox(TranslateText("A file with the same name has already been attached."),
                       Owner);
        return;
    }
    List.addItem(name);
    Files.append(path);
}

void RemoveAttachedFile(QListWidget& List, QStringList& Files, QWidget* Owner)
{
    if (Files.isEmpty() || List.count() == 0) {
        ShowMessageBox(TranslateText("There are no attached files to remove."), Owner);
        return;
    }
    const QList<QListWidgetItem*> selected = List.selectedItems();
    if (selected.isEmpty()) {
        ShowMessageBox(TranslateText("Please select an attached file to remove."), Owner);
        return;
    }
    const int row = List.row(selected.constFirst());
    if (row < Files.size())
        Files.removeAt(row);
    delete List.takeItem(row);
}
