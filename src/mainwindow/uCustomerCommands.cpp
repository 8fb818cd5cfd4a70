/*
 * Runs two customer dialogs, each under a TEditGuard whose refusal ends the command before a form
 * is made. Afterwards the orders are loaded and their tree is built anew while the guard is still
 * alive.
 */
#include "uCustomerCommands.h"

#include "catalogue/uEditACustomer.h"
#include "catalogue/uManageCustomers.h"
#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uCustomerListPane.h"
#include "uMain.h"

#include <exception>

void tbiManageCustomersClick(TfrmMainQML& Window)
{
    TEditGuard guard(Window, {.Action = "Manager Customers"});
    if (!guard.Granted())
        return;
    TfrmManageCustomers* form = nullptr;
    CreateFormSafe(form, &Window);
    // When no form could be made only the settings are skipped; ShowModalAndFree is called either
    // way.
    if (form)
        form->SetReportSettings(Window);
    ShowModalAndFree(form);
    guard.MarkChanged();
    Window.LoadOrders(false);
    Window.BuildOrderTree();
}

void tbiContactsEditSupplierDetailsClick(TfrmMainQML& Window)
{
    TEditGuard guard(Window, {.Action = "Edit Customer Details", .ChangesOrders = true});
    if (!guard.Granted())
        return;
    // Read once the lock is held: the update check may have refilled the list.
    const int customerID = Window.tabCustomerList->SelectedCustomerID();
    if (customerID < 0)
        return;
    // Marked ahead of the try, so the mark stands even when the dialog or the reload throws.
    guard.MarkChanged();
    try {
        TfrmEditACustomer* form = nullptr;
        CreateFormSafe(form, &Window);
        if (form)
            form->LoadCustomer(customerID);
        ShowModalAndFree(form);
        Window.LoadOrders(false);
        Window.BuildOrderTree();
    } catch (const std::exception&) {
        ShowMessageBox(TranslateText("An error occurred while Editing the Customer Details."),
                       &Window);
    }
}
