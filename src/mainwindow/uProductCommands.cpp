/*
 * Shows the product manager as a modal window under an edit guard, which stays in scope until the
 * orders and their tree are refreshed.
 */
#include "uProductCommands.h"

#include "catalogue/uManageProducts.h"
#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "uMain.h"

void tbiManageProductsClick(TfrmMainQML& Window)
{
    TEditGuard guard(Window, {.Action = "Manage Products"});
    if (!guard.Granted())
        return;
    TfrmManageProducts* form = nullptr;
    CreateFormSafe(form, &Window);
    if (!form)
        return;
    form->SetNumberFormats(ProductNumberFormatsOf(Window));
    form->SetArchiveSettings(Window);
    ShowModalAndFree(form);
    // Both steps run whether or not a product was changed.
    Window.LoadOrders(false);
    Window.BuildOrderTree();
    guard.MarkChanged();
}
