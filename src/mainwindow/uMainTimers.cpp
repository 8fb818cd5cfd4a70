/*
 * Turns ACT!'s current contact into the customer of a new order. The timer handler creates the
 * automation object, checks that a database is open, reads the contact through ReadActContact and
 * hands it to the order wizard. ReadActContact reports failures in its Status, and Checked turns a
 * failed Status into an exception, so the handler's later steps work only with results that
 * succeeded. The customer is looked up or added only when the wizard calls back for it.
 */
#include "uMainTimers.h"

#include "catalogue/uActContact.h"
#include "catalogue/uActMessages.h"
#include "core/uTarnwellShow.h"
#include "uCustomerLookups.h"
#include "uMain.h"
#include "uOrderData.h"
#include "uOrderWizardCommands.h"

#include <QTimer>
#include <stdexcept>

namespace {

constexpr int ContactView = 1;

// Takes the result by value and moves the content out, so a result holding a unique_ptr has to be
// passed with std::move.
template <typename T> T Checked(TActResult<T> Result)
{
    if (!Result.Ok())
        throw std::runtime_error(
            ("ACT! could not give the current Contact: " + Result.Status.Error).toStdString());
    return std::move(Result.Value);
}

// The contact's customer, found or added under the command's lock: its key, or -1 after
// AddCustomer's message.
int FindOrAddCustomer(const TCustomerDetails& Contact)
{
    const int found = FindCustomer(Contact.FullName, Contact.CompanyName, Contact.EmailAddress);
    return found != -1 ? found : AddCustomer(Contact);
}

void BringToFront(TfrmMainQML& Window)
{
    Window.raise();
    Window.activateWindow();
}

} // namespace

TActResult<TCustomerDetails> ReadActContact(TActApplication& Application)
{
    TActResult<TCustomerDetails> contact;
    TActResult<std::unique_ptr<TActView>> view = Application.GetView(ContactView);
    if (!view.Ok() || !view.Value) {
        contact.Status = view.Status;
        return contact;
    }
    TActView& contactView = *view.Value;
    contact.Status = ReadActContactFields(
        [&contactView](int FieldId) { return contactView.GetField(FieldId); }, contact.Value);
    if (!contact.Ok())
        return contact;
    // Set only after the fields were read successfully, since it copies the FullName they
    // supplied.
    contact.Value.Salutation = contact.Value.FullName;
    return contact;
}

void tmrNewOrderFromACTTimer(TfrmMainQML& Window)
{
    // Stopped first, so the timer cannot fire again while a message or the wizard below runs its
    // own event loop.
    Window.tmrNewOrderFromACT->stop();
    Window.ActOrderPending = false;
    if (ModalFormOpen())
        return;
    TActResult<std::unique_ptr<TActApplication>> made = Window.ActAutomation.CreateApplication();
    // Tested before Checked, which would throw for this status instead of showing the message.
    if (made.Status.NotInstalled()) {
        ShowActNotInstalled(&Window);
        return;
    }
    const std::unique_ptr<TActApplication> application = Checked(std::move(made));
    if (!Checked(application->IsDBOpen())) {
        ShowMessageBox("The ACT! DB is not open - aborting.", &Window);
        return;
    }
    const TCustomerDetails contact = Checked(ReadActContact(*application));
    BringToFront(Window);
    // The callback holds contact by reference, so it may be called only while this function is
    // still running.
    RunOrderWizard(Window, TOrderWizardCommand::NewOrder,
                   {.ShowOptions = {}, .ActCustomer = [&contact] {
                        return FindOrAddCustomer(contact);
                    }});
}
