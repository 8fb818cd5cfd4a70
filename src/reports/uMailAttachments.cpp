/*
 * Keeps the list box and the path list of a mail window's attachments in step, and turns the paths
 * into message parts when the mail is built. Row i of the box stands for path i, so adding and
 * removing change both together, and other code that reorders one must reorder the other.
 */
#include "uMailAttachments.h"

#include "core/uFileDialogs.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "SmtpClient.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

void AddAttachedFile(QListWidget& List, QStringList& Files, QWidget* Owner)
{
    // Either list at the limit is enough to refuse, so neither can pass it here.
    if (Files.size() >= MostAttachedFiles || List.count() >= MostAttachedFiles) {
        ShowMessageBox(TranslateText("You have already attached the maximum number of files.  "
                                     "Please remove an attached file first."),
                       Owner);
        return;
    }
    QFileDialog dialog(Owner, TranslateText("Attach a File to E-mail"));
    dialog.setObjectName("odlg1");
    dialog.setFileMode(QFileDialog::ExistingFile);
    const std::optional<QString> chosen = AskFileName(dialog, {.Kind = TFileKind::Attachment});
    if (!chosen)
        return;
    const QString path = *chosen;
    const QString name = QFileInfo(path).fileName();
    // Just the name is compared, so "a/Plan.pdf" and "b/plan.pdf" clash though they are different
    // files.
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
    // The check keeps the removal in range should the box hold more rows than there are paths.
    if (row < Files.size())
        Files.removeAt(row);
    // Taking an item out of the box hands its ownership to the caller, so it has to be deleted
    // here.
    delete List.takeItem(row);
}

void AppendAttachedFiles(const QStringList& Files, TAttachedFileIds Ids, MailMessage& Message,
                         QStringList& Names)
{
    for (int i = 0; i < Files.size() && i < MostAttachedFiles; ++i) {
        const QFileInfo file(Files[i]);
        if (!file.isFile())
            continue;
        MailFilePart part;
        part.filePath = file.absoluteFilePath();
        part.fileName = file.fileName();
        part.contentType = QStringLiteral("application/octet-stream");
        // The number is the file's place in the list, not a count of parts: with the second of
        // three files gone, the ids are "file_attach_1" and "file_attach_3".
        if (Ids == TAttachedFileIds::Numbered)
            part.contentId = QStringLiteral("file_attach_%1").arg(i + 1);
        Message.attachments.push_back(part);
        Names << file.fileName();
    }
}
