/*
 * Lists the sent mails of all orders in a window whose base class receives five column heads here.
 * ReadRows turns each logged mail into five cells in the order of those heads, so the two lists
 * must change together.
 */
#include "uAllSentEmails.h"

#include "core/uTranslate.h"
#include "data/uEmailStore.h"

TfrmAllSentEmails::TfrmAllSentEmails(const TSettings& Settings, const QSqlDatabase& Database,
                                     QWidget* Owner)
    : TSentEmailsWindow(Settings, Database, Owner, "frmAllSentEmails", "All Sent Emails Log",
                        {"To", "Subject", "Sent", "Customer Order/Quotation", "File Attachments"})
{
    TranslateForm(this);
}

std::vector<QStringList> TfrmAllSentEmails::ReadRows() const
{
    std::vector<QStringList> rows;
    for (const TLoggedOrderEmail& logged : AllOrderEmailLog(Database_).Rows) {
        const TEmailLogRow& email = logged.Email;
        rows.push_back(
            {email.To, email.Title, SentText(email), logged.OrderNumber, email.FileAttachments});
    }
    return rows;
}
