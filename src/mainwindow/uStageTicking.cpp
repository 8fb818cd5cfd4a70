#include "uStageTicking.h"

#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uFileLock.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "DateTimeUtils.h"
#include "mainwindow/uOrderData.h"

#include <QScopeGuard>

namespace {

const char* const CancelledText =
    "You cannot edit orders that have been Cancelled.  Please restore this order first by "
    "selecting 'Restore this Order...' from the Orders menu.";
const char* const OnHoldText =
    "You cannot progress orders that are On-Hold.  Please remove the On-Hold status from this "
    "order first by selecting 'Remove Order from On-Hold...' from the Orders menu.";
const char* const StockText =
    "An error occurred while modifying the Stock Information for your completed order.";
const char* const ItemStockText = "An error occurred while modifying the Order Item Stock "
                                  "Information for your completed order.";
const char* const UnexpectedText =
    "An error occurred while updating the Progress Chart of your order.";

void Report(const char* Text, QWidget* Owner)
{
    ShowMessageBox(TranslateText(QString::fromUtf8(Text)), Owner);
}

enum class TItemStock {
    Done,         // taken off and marked
    NothingToDo,  // untracked, or taken off before
    ProductError, // the product could not be read or changed: nothing written
    ItemError,    // the item could not be marked: nothing written
};

// Takes the item's quantity off its product's stock when the product is tracked and the
// item has not been taken off yet. The stock and the item's mark are committed together,
// and the mark in memory is set only after the commit: whatever fails in between, the
// stock is as before and the item still unmarked, so it is taken off exactly once later.
TItemStock TakeItemOffStock(TOrderItem& Item)
{
    if (Item.StockDecremented)
        return TItemStock::NothingToDo;
    switch (OrderStore::TakeItemOffStock(SharedConnection(), Item.OrderItemsID, Item.ProductID,
                                         Item.Quantity)) {
    case TItemStockResult::Done:
        Item.StockDecremented = true;
        return TItemStock::Done;
    case TItemStockResult::AlreadyMarked:
        Item.StockDecremented = true;
        return TItemStock::NothingToDo;
    case TItemStockResult::Untracked:
        return TItemStock::NothingToDo;
    case TItemStockResult::ItemError:
        return TItemStock::ItemError;
    case TItemStockResult::ProductError:
        break;
    }
    return TItemStock::ProductError;
}

// Every item in turn; the first error ends the work with its message, false then.
bool TakeOrderOffStock(TOrder& Order, QWidget* Owner)
{
    for (const auto& item : Order.Items) {
        if (!item)
            continue;
        switch (TakeItemOffStock(*item)) {
        case TItemStock::ProductError:
            Report(StockText, Owner);
            return false;
        case TItemStock::ItemError:
            Report(ItemStockText, Owner);
            return false;
        case TItemStock::Done:
        case TItemStock::NothingToDo:
            break;
        }
    }
    return true;
}

// The part of a tick that runs under the lock.
TStageTickResult TickLocked(TOrder& Order, TEditGuard& Guard, int X, int Y,
                            const TStageTickingHooks& Hooks)
{
    TGraphicalStateChart& chart = *Order.Chart;
    // From here the chart may write its row.
    Guard.MarkChanged();
    if (chart.ClickStage(X, Y) != TStageClickResult::Saved) {
        Guard.MarkChanged(false);
        return TStageTickResult::Unchanged;
    }

    const bool completed = chart.AllStagesCompleted();
    const bool wasCompleted = Order.OrderCompleted;
    const TDateTime wasCompletedOn = Order.OrderCompletionDate;
    Order.OrderCompleted = completed;
    // Only the step into completion dates it; reopening keeps the date as a record.
    if (completed && !wasCompleted)
        Order.OrderCompletionDate = Now();
    bool saved = false;
    {
        // The order in memory shows what its row holds, also when the save throws.
        const auto keepRow = qScopeGuard([&] {
            if (!saved) {
                Order.OrderCompleted = wasCompleted;
                Order.OrderCompletionDate = wasCompletedOn;
            }
        });
        saved = Hooks.SaveOrderStatus ? Hooks.SaveOrderStatus(Order) : SaveOrderStatus(Order);
    }

    TStageTickResult result = saved ? TStageTickResult::Ticked : TStageTickResult::Failed;
    // Stock follows a stored completion only: an order whose row does not say it is
    // complete must not have its products taken off.
    if (saved && completed && !Order.Quote && !TakeOrderOffStock(Order, Hooks.MessageOwner))
        result = TStageTickResult::Failed;

    if (Hooks.RepaintOrderTree)
        Hooks.RepaintOrderTree();
    if (Hooks.RefreshOrderPanels)
        Hooks.RefreshOrderPanels(Order);
    if (Hooks.BuildFinancialsSummary)
        Hooks.BuildFinancialsSummary();
    return result;
}

} // namespace

bool RefuseStageChange(const TOrder& Order, QWidget* Owner)
{
    if (Order.OrderCancelled) {
        Report(CancelledText, Owner);
        return true;
    }
    if (Order.OrderOnHold) {
        Report(OnHoldText, Owner);
        return true;
    }
    return false;
}

TStageTickResult TickOrderStage(TOrder& Order, TDatabaseLink& Link, int X, int Y,
                                const TStageTickingHooks& Hooks)
{
    if (RefuseStageChange(Order, Hooks.MessageOwner))
        return TStageTickResult::Refused;
    if (Hooks.CheckOrderSelected && !Hooks.CheckOrderSelected())
        return TStageTickResult::Ignored;
    if (Order.Chart->HitTestStage(X, Y) <= 0)
        return TStageTickResult::Ignored;
    const QString action = "Updating Progress Chart - " + Order.InternalOrderNo;
    try {
        TEditGuard guard(Link, {.Action = action});
        // A reload frees the loaded orders, Order among them: nothing more may touch it.
        if (guard.Reloaded())
            return TStageTickResult::Ignored;
        if (!guard.Granted())
            return TStageTickResult::LockRefused;
        return TickLocked(Order, guard, X, Y, Hooks);
    } catch (...) {
        // The lock has been released on the way here; the user is told below.
    }
    Report(UnexpectedText, Hooks.MessageOwner);
    return TStageTickResult::Failed;
}
