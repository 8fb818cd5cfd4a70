#pragma once

#include "data/uEmailStore.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;
class QWidget;

// How a sender words the memo it leaves per attached file.
enum class TAttachmentMemoStyle {
    PlainMail, // "File Attachment - " + date + " - " + file name
    OrderMail, // "File attached, " + date + ", " + file name
};

// The memo for one attached file (its name without folder), dated today in DateFormat.
QString AttachmentMemo(TAttachmentMemoStyle Style, const QString& DateFormat,
                       const QString& FileName);
// The memo of each of FileNames, in their order.
QStringList AttachmentMemos(TAttachmentMemoStyle Style, const QString& DateFormat,
                            const QStringList& FileNames);

// Leaves the record of a sent mail: the log row, then one completed memo per text of
// MemoTexts for the mail's order Row.OrderID (none when it is 0: a mail about no order
// belongs to no order's memos). The row is written even when a memo fails. Any failure
// shows "Error updating Email Table" (once) and gives false; the mail has gone either way.
bool LogSentMail(const QSqlDatabase& Database, const TEmailLogRow& Row,
                 const QStringList& MemoTexts, QWidget* Owner);
