/*
 * Fills the mail window from the main window, shows it, and refreshes the logged mail afterwards.
 * EmailCustomer and SendOrderStatusEmail check the mail account, gather a TPlainMail and hand it
 * to ShowPlainMail, whose modal result 6 is the one they treat as sent. The two click handlers
 * that write mails run under a guard and pick the text and the recipient. The remaining two
 * commands create a log window and show it, without taking a guard.
 */
#include "uEmailCommands.h"

#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "reports/uAllSentEmails.h"
#include "reports/uSendMail.h"
#include "reports/uSentEmailLog.h"
#include "uCustomerListPane.h"
#include "uMain.h"
#include "uSelectedOrderGuard.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// A mail as the commands fill the window with it.
struct TPlainMail {
    QString To = {};
    QString Subject = {};
    QString Text = {};
    int CustomerID = 0;
    int OrderID = 0;
};

// Shows the mail window filled with Mail (the text followed by the signature); its result,
// 0 when the window could not be made.
int ShowPlainMail(TfrmMainQML& Window, const TPlainMail& Mail)
{
    const TSettings& settings = Window;
    const TEmailAccountMenu accounts = Window.EmailAccountMenu();
    // The cast holds because the lambda creates a TfrmSendMail and nothing else.
    TfrmSendMail* form = static_cast<TfrmSendMail*>(CreateFormReported(
        [&] { return new TfrmSendMail(settings, accounts, SharedConnection(), &Window); }));
    if (!form)
        return 0;
    // Runs before the fields are filled, so the values of Mail have the last word.
    form->LoadEmailSettings();
    form->txtEmailTo->setText(Mail.To);
    form->txtEmailSubject->setText(Mail.Subject);
    form->txtEmailCC->setText(form->EmailCC);
    // Set as plain text, so markup in the body or the signature shows literally.
    form->memEmail->setPlainText(AppendEmailSignature(Mail.Text, settings));
    form->CustomerID = Mail.CustomerID;
    form->OrderID = Mail.OrderID;
    // The form is freed by this call, so nothing may use it afterwards.
    return ShowModalAndFree(form);
}

// The customer's address and the subject naming its account; empty when it cannot be read,
// after saying so.
TPlainMail CustomerMail(TfrmMainQML& Window, int CustomerID)
{
    TCustomer customer;
    const CustomerStore::TOneCustomer read =
        CustomerStore::ReadOne(SharedConnection(), CustomerID, customer);
    // A failed read and a customer that does not exist are told apart, each with its own message.
    if (!read.Result.Ok()) {
        ShowMessageBox(TranslateText("An error occurred while retrieving the Customers "
                                     "information from the Database."),
                       &Window);
        return {};
    }
    if (!read.Found) {
        ShowMessageBox(TranslateText("PROGRAM_NAME was unable to retrieve the Customers "
                                     "information from the Database."),
                       &Window);
        return {};
    }
    // Text and CustomerID keep their defaults here; EmailCustomer sets them.
    return {.To = customer.EmailAddress,
            .Subject = CustomerEmailSubject(Window, customer.AccountNumber)};
}

} // namespace

QString StatusEmailSubject(const TSettings& Settings, const TOrder& Order,
                           const QString& SubjectText)
{
    // Only a space is put between a label and its value, so a colon has to come with the label's
    // text in the settings.
    if (Order.Quote)
        return Settings.EmailQuoteRequestLabel + " " + Order.QuoteNumber + " - " + SubjectText +
               " - " + Settings.EmailQuoteAccountNumberLabel + " " + Order.AccountNumber;
    return Settings.EmailPurchaseOrderLabel + " " + Order.InternalOrderNo + " - " + SubjectText +
           " - " + Settings.EmailAccountNumberLabel + " " + Order.AccountNumber;
}

QString CustomerEmailSubject(const TSettings& Settings, const QString& AccountNumber)
{
    return Settings.EmailAccountNumberLabel + " " + AccountNumber;
}

int EmailCustomer(TfrmMainQML& Window, const QString& Text, int CustomerID)
{
    if (!CheckEmailAccount(Window.EmailAccountMenu()))
        return -1;
    // CustomerMail returns a whole new mail, so text and ID are set after it. That also keeps the
    // ID in a mail whose customer could not be read.
    TPlainMail mail = CustomerMail(Window, CustomerID);
    mail.Text = Text;
    mail.CustomerID = CustomerID;
    if (ShowPlainMail(Window, mail) != 6)
        return -1;
    // No order belongs to this mail (OrderID stays 0), so only the list of all mails is filled
    // again.
    Window.FillAllEmailLog();
    return 1;
}

int SendOrderStatusEmail(TfrmMainQML& Window, const QString& Body, const QString& Subject)
{
    // Without a current order this returns -1 and shows no message of its own.
    if (!CheckEmailAccount(Window.EmailAccountMenu()) || !Window.CurrentOrder)
        return -1;
    const TOrder& order = *Window.CurrentOrder;
    // Kept by value because only the ID is used once the window has closed; the reference to the
    // current order is not relied on after that.
    const int orderID = order.OrderID;
    const TPlainMail mail = {.To = order.EmailAddress,
                             .Subject = StatusEmailSubject(Window, order, Subject),
                             .Text = Body,
                             .CustomerID = order.CustomerID,
                             .OrderID = orderID};
    if (ShowPlainMail(Window, mail) != 6)
        return -1;
    Window.LoadOrderMemos(orderID);
    // The order is looked up again by its ID. If it is no longer found, its own log is skipped and
    // the list of all mails is still refreshed.
    if (const TOrder* shown = Window.OrderByID(orderID))
        Window.FillOrderEmailLog(*shown);
    Window.FillAllEmailLog();
    return 1;
}

void tbiOrderStatusEmailClick(TfrmMainQML& Window)
{
    const TSettings& settings = Window;
    // Guard must stay a named local: it has to last until the mail window closes. With the label
    // "Order Update Request", order W-00001 gives the text "Order Update Request Email - W-00001".
    const TSelectedOrderGuard guard(Window, [&settings](const TOrder& Order) {
        return settings.EmailOrderUpdateRequestLabel + " Email - " + Order.InternalOrderNo;
    });
    const TOrder* order = guard.Order();
    if (!order)
        return;
    // Order only decides which text and label are used; SendOrderStatusEmail takes the order it
    // mails from Window.CurrentOrder.
    if (order->Quote)
        SendOrderStatusEmail(Window, settings.SupplierQuoteEmail2,
                             settings.EmailQuoteUpdateRequestLabel);
    else
        SendOrderStatusEmail(Window, settings.CustomerEmail2,
                             settings.EmailOrderUpdateRequestLabel);
}

void tbiContactsEmailSupplierClick(TfrmMainQML& Window)
{
    // BeforeLock writes the selection here through a reference, so this is declared ahead of the
    // guard. A negative ID makes BeforeLock return false.
    int customerID = -1;
    const TEditGuard guard(Window, {.Action = "Email Customer",
                                    .ChangesOrders = true,
                                    .BeforeLock = [&Window, &customerID](QString&) {
                                        customerID = Window.tabCustomerList->SelectedCustomerID();
                                        return customerID >= 0;
                                    }});
    // With an empty text the body consists of the signature alone.
    if (guard.Granted())
        EmailCustomer(Window, QString(), customerID);
}

void tbiSentEmailLogClick(TfrmMainQML& Window)
{
    // Has to come before CurrentOrder is dereferenced below.
    if (!Window.CheckOrderSelected())
        return;
    const TSettings& settings = Window;
    const TOrder& order = *Window.CurrentOrder;
    QDialog* form = CreateFormReported(
        [&] { return new TfrmSentEmailLog(settings, SharedConnection(), order, &Window); });
    if (form)
        ShowModalAndFreeForm(form);
}

void ShowAllSentEmails(TfrmMainQML& Window)
{
    const TSettings& settings = Window;
    QDialog* form = CreateFormReported(
        [&] { return new TfrmAllSentEmails(settings, SharedConnection(), &Window); });
    if (form)
        ShowModalAndFreeForm(form);
}
