#include "uMainTimers.h"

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

// ACT!'s field ids and the customer's columns they fill.
struct TActField {
    int FieldId;
    QString TCustomerDetails::*Member;
};

const TActField ContactFields[] = {
    {26, &TCustomerDetails::FullName},      {25, &TCustomerDetails::CompanyName},
    {200, &TCustomerDetails::EmailAddress}, {201, &TCustomerDetails::Notes},
    {36, &TCustomerDetails::FaxNumber},     {38, &TCustomerDetails::MobilePhone},
    {37, &TCustomerDetails::HomePhone},     {80, &TCustomerDetails::WorkExtension},
    {35, &TCustomerDetails::WorkPhone},     {33, &TCustomerDetails::Country},
    {31, &TCustomerDetails::Region},        {32, &TCustomerDetails::PostalCode},
    {30, &TCustomerDetails::City},          {27, &TCustomerDetails::Address1},
    {28, &TCustomerDetails::Address2},      {29, &TCustomerDetails::Address3},
    {79, &TCustomerDetails::LastName},      {78, &TCustomerDetails::FirstName},
    {46, &TCustomerDetails::Title},         {89, &TCustomerDetails::SpouseName},
    {67, &TCustomerDetails::Hometown},      {94, &TCustomerDetails::WebSite},
};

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
    for (const TActField& field : ContactFields) {
        const TActResult<QString> value = view.Value->GetField(field.FieldId);
        if (!value.Ok()) {
            contact.Status = value.Status;
            return contact;
        }
        contact.Value.*field.Member = value.Value;
    }
    contact.Value.Salutation = contact.Value.FullName;
    return contact;
}

void tmrNewOrderFromACTTimer(TfrmMainQML& Window)
{
    Window.tmrNewOrderFromACT->stop();
    Window.ActOrderPending = false;
    if (ModalFormOpen())
        return;
    TActResult<std::unique_ptr<TActApplication>> made = Window.ActAutomation.CreateApplication();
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
    RunOrderWizard(Window, TOrderWizardCommand::NewOrder,
                   {.ShowOptions = {}, .ActCustomer = [&contact] {
                        return FindOrAddCustomer(contact);
                    }});
}
