/*
 * Opens commands on the selected order: Select checks the selection and names the lock before it
 * is taken, and the order is then fetched again by the key Select noted. TOrderEditOpening builds
 * on that guard and adds the refusal of cancelled orders.
 */
#include "uSelectedOrderGuard.h"

#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uMain.h"

// Select runs while Guard_ is being built and writes OrderID_, so OrderID_ must stay declared
// before Guard_; after it, its initial -1 would overwrite the key.
TSelectedOrderGuard::TSelectedOrderGuard(TfrmMainQML& Window, TActionText ActionFor,
                                         TRefusal Refuse, TSelectedOrderUse Use)
    : Window_(Window)
    , Guard_(Window, {.Action = QString(),
                      .ChangesOrders = Use == TSelectedOrderUse::Change,
                      .BeforeLock = [this, &ActionFor, &Refuse](QString& Action) {
                          return Select(Action, ActionFor, Refuse);
                      }})
{
    if (Guard_.Granted())
        Order_ = Window_.OrderByID(OrderID_);
}

// Refuse may be empty, which refuses nothing.
bool TSelectedOrderGuard::Select(QString& Action, const TActionText& ActionFor,
                                 const TRefusal& Refuse)
{
    if (!Window_.CheckOrderSelected())
        return false;
    const TOrder& selected = *Window_.CurrentOrder;
    if (Refuse && Refuse(selected))
        return false;
    OrderID_ = selected.OrderID;
    Action = ActionFor(selected);
    return true;
}

bool RefuseCancelledOrderEdit(TfrmMainQML& Window, const TOrder& Order)
{
    if (!Order.OrderCancelled)
        return false;
    ShowMessageBox(TranslateText("You cannot edit orders that have been Cancelled.  Please "
                                 "restore this order first by selecting 'Restore this "
                                 "Order...' from the Orders menu."),
                   &Window);
    return true;
}

TOrderEditOpening::TOrderEditOpening(TfrmMainQML& Window,
                                     const TSelectedOrderGuard::TActionText& ActionFor)
    : Guard_(Window, ActionFor)
{
    TOrder* order = Guard_.Order();
    // After a refusal the lock is still held until this object is destroyed, although Order()
    // gives nullptr.
    if (!order || RefuseCancelledOrderEdit(Window, *order))
        return;
    Guard_.MarkChanged();
    Order_ = order;
}
