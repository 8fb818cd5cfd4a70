/*
 * Opens the windows that maintain the reference lists. Each command only picks a window class and
 * a TListCommand; ShowList does the rest, from taking the edit guard to the optional reload of the
 * orders.
 */
#include "uReferenceCommands.h"

#include "catalogue/uManageAuthorisers.h"
#include "catalogue/uManageCarriers.h"
#include "catalogue/uManageCategories.h"
#include "catalogue/uManageCurrencies.h"
#include "catalogue/uManageDeliveryPrices.h"
#include "catalogue/uManageDepartmentCode.h"
#include "catalogue/uManagePaymentMethods.h"
#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "orderentry/uManageOrderTemplates.h"
#include "uMain.h"

namespace {

// Fields a command leaves out stay false: the currencies give only an Action, so their release
// reports no change and the orders are not reloaded.
struct TListCommand {
    const char* Action;
    // The release tells colleagues that data changed.
    bool Changes = false;
    // The orders are loaded again and their tree rebuilt once the window has closed.
    bool ReloadOrders = false;
};

// Window is the form class to show, and it must offer SetAmountFormat and SetArchiveSettings, even
// where the list holds no amounts. The guard lives to the end of the function, so a reload
// finishes before the release.
template <typename Window> void ShowList(TfrmMainQML& Main, const TListCommand& Command)
{
    TEditGuard guard(Main, {.Action = Command.Action});
    if (!guard.Granted())
        return;
    Window* form = nullptr;
    CreateFormSafe(form, &Main);
    if (!form)
        return;
    // The formats and the archive state are set before the modal call, because the form is freed
    // once that returns.
    form->SetAmountFormat({.Mask = Main.TotalsFormat,
                           .DecimalSeparator = Main.DecimalSeparator,
                           .ThousandSeparator = Main.ThousandSeparator});
    form->SetArchiveSettings(Main);
    ShowModalAndFree(form);
    // This is reached only after the window was shown; a refused guard or a form that could not be
    // made returns earlier.
    guard.MarkChanged(Command.Changes);
    if (Command.ReloadOrders) {
        Main.LoadOrders(false);
        Main.BuildOrderTree();
    }
}

} // namespace

void tbiManageCarriersClick(TfrmMainQML& Window)
{
    // Orders show their delivery method's texts.
    ShowList<TfrmManageCarriers>(Window,
                                 {.Action = "Manage Delivery Method", .ReloadOrders = true});
}

void tbiManageDeliveryChargesClick(TfrmMainQML& Window)
{
    ShowList<TfrmManageDeliveryPrices>(Window, {.Action = "Manage Delivery Charges"});
}

void tbiManagePaymentMethodsClick(TfrmMainQML& Window)
{
    ShowList<TfrmManagePaymentMethods>(Window, {.Action = "Manage Payment Methods"});
}

void tbiManageAuthorisersClick(TfrmMainQML& Window)
{
    ShowList<TfrmManageAuthorisers>(Window, {.Action = "Manage Authorisers"});
}

void tbiManageDepartmentCodeClick(TfrmMainQML& Window)
{
    ShowList<TfrmManageDepartmentCode>(
        Window, {.Action = "Manage Department/Project Codes", .Changes = true});
}

void tbiManageCurrenciesClick(TfrmMainQML& Window)
{
    ShowList<TfrmManageCurrencies>(Window, {.Action = "Manage Currency"});
}

void tbiManageCategoriesClick(TfrmMainQML& Window)
{
    ShowList<TfrmManageCategories>(Window, {.Action = "Manage Categories"});
}

void tbiManageOrderTemplatesClick(TfrmMainQML& Window)
{
    ShowList<TfrmManageOrderTemplates>(Window, {.Action = "Manage Templates"});
}
