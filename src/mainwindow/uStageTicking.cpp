#include "uStageTicking.h"

#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uFileLock.h"
#include "core/uOrderCompletion.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uWriteScope.h"
#include "mainwindow/uOrderData.h"

#include <vector>

namespace {

const char* const CancelledText =
    "You cannot edit orders that have been Cancelled.  Please restore this order first by "
    "selecting 'Restore this Order...' from the Orders menu.";
const char* const OnHoldText =
    "You cannot progress orders that are On-Hold.  Please remove the On-Hold status from this "
    "order first by selecting 'Remove Order from On-Hold...' from the Orders menu.";
const char* const UnexpectedText =
    "An error occurred while updating the Progress Chart of your order.";

void Report(const char* Text, QWidget* Owner)
{
    ShowMessageBox(TranslateText(QString::fromUtf8(Text)), Owner);
}

// What stopped a tick from being stored; its transaction has rolled back then.
enum class TTickFailure {
    None,
    Stages,       // the transaction could not begin or the stages could not be written
    Status,       // the order's status could not be written
    StatusTold,   // the status hook could not write it and has told the user
    ProductStock, // a product could not be read or changed
    ItemStock,    // an item could not be marked
    Commit,
};

// What a tick changes in memory, put back when its transaction does not commit: also on an
// exception, so the order never shows what the database does not hold.
class TTickSnapshot {
public:
    explicit TTickSnapshot(TOrder& Order)
        : Order_(Order)
        , Completed_(Order.OrderCompleted)
        , CompletedOn_(Order.OrderCompletionDate)
        , Stages_(Order.Chart->StageMarks())
    {
        for (const auto& item : Order.Items)
            ItemMarks_.push_back(item && item->StockDecremented);
    }
    ~TTickSnapshot()
    {
        if (Armed_)
            Restore();
    }
    TTickSnapshot(const TTickSnapshot&) = delete;
    TTickSnapshot& operator=(const TTickSnapshot&) = delete;

    // The tick was committed: memory stays as it is now.
    void Keep() { Armed_ = false; }
    void Restore()
    {
        Armed_ = false;
        Order_.OrderCompleted = Completed_;
        Order_.OrderCompletionDate = CompletedOn_;
        Order_.Chart->RestoreUnsavedStageMarks(Stages_);
        for (std::size_t i = 0; i < Order_.Items.size() && i < ItemMarks_.size(); ++i) {
            if (Order_.Items[i])
                Order_.Items[i]->StockDecremented = ItemMarks_[i];
        }
    }

private:
    TOrder& Order_;
    bool Completed_;
    TDateTime CompletedOn_;
    TStageMarksList Stages_;
    std::vector<bool> ItemMarks_;
    bool Armed_ = true;
};

// Writes the changed stages, the order's completion and status and its stock in one
// transaction and commits it. On failure the transaction has rolled back by the return,
// and nothing has been shown unless the status hook did.
TTickFailure StoreTick(TOrder& Order, const TStageTickingHooks& Hooks)
{
    TGraphicalStateChart& chart = *Order.Chart;
    TWriteScope scope(SharedConnection());
    if (!scope.Active() || !chart.SaveAllStageStatus(true))
        return TTickFailure::Stages;

    // The status hook tells the user itself; the store's failure is told after the rollback.
    TStatusWriter saveStatus;
    if (Hooks.SaveOrderStatus)
        saveStatus = [&](const TOrderRecord&) {
            return Hooks.SaveOrderStatus(Order);
        };
    const TCompletionResult completion =
        ApplyOrderCompletion(SharedConnection(), Order, chart.AllStagesCompleted(), saveStatus);
    switch (completion.Failure) {
    case TCompletionFailure::None:
        break;
    case TCompletionFailure::StatusTold:
        return TTickFailure::StatusTold;
    case TCompletionFailure::ProductStock:
        return TTickFailure::ProductStock;
    case TCompletionFailure::ItemStock:
        return TTickFailure::ItemStock;
    case TCompletionFailure::Read:
    case TCompletionFailure::Status:
        return TTickFailure::Status;
    }
    return scope.Commit() ? TTickFailure::None : TTickFailure::Commit;
}

void ReportFailure(TTickFailure Failure, QWidget* Owner)
{
    switch (Failure) {
    case TTickFailure::Stages:
    case TTickFailure::Commit:
        ReportStagesNotSaved();
        break;
    case TTickFailure::Status:
        ReportOrderStatusNotSaved();
        break;
    case TTickFailure::ProductStock:
        Report(CompletionStockText, Owner);
        break;
    case TTickFailure::ItemStock:
        Report(CompletionItemStockText, Owner);
        break;
    case TTickFailure::None:
    case TTickFailure::StatusTold:
        break;
    }
}

// The part of a tick that runs under the lock.
TStageTickResult TickLocked(TOrder& Order, TEditGuard& Guard, int X, int Y,
                            const TStageTickingHooks& Hooks)
{
    TTickSnapshot before(Order);
    if (Order.Chart->ChangeStage(X, Y) != TStageClickResult::Changed) {
        before.Keep();
        return TStageTickResult::Unchanged;
    }
    const TTickFailure failure = StoreTick(Order, Hooks);
    if (failure == TTickFailure::None) {
        before.Keep();
        Guard.MarkChanged();
    } else {
        // Memory follows the rollback before the user reads why.
        before.Restore();
        ReportFailure(failure, Hooks.MessageOwner);
        if (failure == TTickFailure::Stages)
            return TStageTickResult::Unchanged;
    }

    if (Hooks.OrderChanged)
        Hooks.OrderChanged(Order);
    return failure == TTickFailure::None ? TStageTickResult::Ticked : TStageTickResult::Failed;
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
        TEditGuard guard(Link, {.Action = action, .ChangesOrders = true});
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
