/*
 * Runs either import wizard through one template, with the edit guard held until the function
 * returns, so that the wizard, the reload and the tree rebuild all happen under it.
 */
#include "uImportCommands.h"

#include "catalogue/uCustomerImport.h"
#include "catalogue/uProductsImport.h"
#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "uMain.h"

namespace {

template <typename TWizard> void RunImportWizard(TfrmMainQML& Window, const QString& Action)
{
    TEditGuard guard(Window, {.Action = Action});
    if (!guard.Granted())
        return;
    TWizard* form = nullptr;
    CreateFormSafe(form, &Window);
    // Without a form nothing was imported, so the orders are not reloaded and the guard is not
    // marked.
    if (!form)
        return;
    form->DecimalSeparator = Window.DecimalSeparator;
    ShowModalAndFree(form);
    Window.LoadOrders(false);
    Window.BuildOrderTree();
    guard.MarkChanged();
}

} // namespace

void tbiImportProductsClick(TfrmMainQML& Window)
{
    RunImportWizard<TfrmProductsImport>(Window, "Import Products");
}

void tbiImportClick(TfrmMainQML& Window)
{
    RunImportWizard<TfrmCustomerImport>(Window, "Import Customers from CSV");
}
