/*
 * Words the memos for attached files and writes the traces of a sent mail to the database.
 * AttachmentMemos makes the texts and LogSentMail only stores them, so the date in a memo is the
 * one on which its text was made.
 */
#include "uSentMailLog.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrderStore.h"
#include "DateTimeUtils.h"

QString AttachmentMemo(TAttachmentMemoStyle Style, const QString& DateFormat,
                       const QString& FileName)
{
    const QString date = FormatDateTime(DateFormat, Now());
    if (Style == TAttachmentMemoStyle::PlainMail)
        return QStringLiteral("File Attachment - ") + date + QStringLiteral(" - ") + FileName;
    return QStringLiteral("File attached, ") + date + QStringLiteral(", ") + FileName;
}

QStringList AttachmentMemos(TAttachmentMemoStyle Style, const QString& DateFormat,
                            const QStringList& FileNames)
{
    QStringList memos;
    for (const QString& name : FileNames)
        memos << AttachmentMemo(Style, DateFormat, name);
    return memos;
}

bool LogSentMail(const QSqlDatabase& Database, const TEmailLogRow& Row,
                 const QStringList& MemoTexts, QWidget* Owner)
{
    bool ok = !AddEmailLog(Database, Row).Failed();
    // The store call stands before "&& ok", so each memo is tried even after a failure; with ok
    // first, one failure would skip the rest.
    if (Row.OrderID != 0) {
        for (const QString& memo : MemoTexts)
            ok = !OrderStore::AddTask(Database, memo, true, Row.OrderID).Failed() && ok;
    }
    if (!ok)
        ShowMessageBox(TranslateText("Error updating Email Table"), Owner);
    return ok;
}
