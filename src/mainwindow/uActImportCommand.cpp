/*
 * Runs the ACT! import window under an edit guard, then reloads the orders, rebuilds the tree from
 * them and marks the data as changed.
 */
#include "uActImportCommand.h"

#include "catalogue/uImportFromACT.h"
#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "uMain.h"

#include <memory>

void tbiImportSuppliersFromACTClick(TfrmMainQML& Window)
{
    TEditGuard guard(Window, {.Action = "Import Customers from ACT!"});
    if (!guard.Granted())
        return;
    TfrmImportFromACT* form = nullptr;
    CreateAndShowModal(form, Window.ActAutomation, *Window.frmActDatabaseLogin,
                       *Window.frmDuplicateContactFound);
    // Declared after guard, so the window is destroyed before the guard is.
    const std::unique_ptr<TfrmImportFromACT> freed(form);
    Window.LoadOrders(false);
    Window.BuildOrderTree();
    guard.MarkChanged();
}
