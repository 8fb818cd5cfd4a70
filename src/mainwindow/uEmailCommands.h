#pragma once

#include <QString>

class TfrmMainQML;
class TOrder;
struct TSettings;

// The e-mail commands of the main window: each begins with the account check, fills the
// plain mail window and shows it; a sent mail refreshes the grids of logged mail.

// "Customer Order: W-00001 - Order Update Request - Account Number: A-1", or for a quotation
// "Quotation: Q-00001 - ... - Account Number: A-1", with the labels of the settings.
QString StatusEmailSubject(const TSettings& Settings, const TOrder& Order,
                           const QString& SubjectText);
// "Account Number: A-1" with the label of the settings.
QString CustomerEmailSubject(const TSettings& Settings, const QString& AccountNumber);

// Offers the customer CustomerID a mail of Text and the signature: 1 when it was sent, -1
// when not. A customer that cannot be read is told; the window opens without address and
// subject all the same.
int EmailCustomer(TfrmMainQML& Window, const QString& Text, int CustomerID);
// Offers the selected order's customer a status mail of Body and the signature about Subject:
// 1 when it was sent (its memos, the order's mails and all mails shown again), -1 when not.
int SendOrderStatusEmail(TfrmMainQML& Window, const QString& Body, const QString& Subject);

// "Email an Update Request": the delay mail of an order or the update request of a
// quotation, under the lock; a sent mail tells colleagues nothing.
void tbiOrderStatusEmailClick(TfrmMainQML& Window);
// "Email this Customer..." of the customer list, under the lock "Email Customer". Refused
// while an archived database is open, before the mail window: a sent mail is logged.
void tbiContactsEmailSupplierClick(TfrmMainQML& Window);
// The mails logged for the selected order ("Please select an Order first." without one).
void tbiSentEmailLogClick(TfrmMainQML& Window);
// "Show Sent Emails Log for all Quotations/Orders...".
void ShowAllSentEmails(TfrmMainQML& Window);
