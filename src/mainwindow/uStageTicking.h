#pragma once

#include <functional>

class QWidget;
class TDatabaseLink;
class TOrder;

// Ticking a stage of the selected order's progress chart: a shared-database edit that lets
// the chart toggle the stage and then derives the order's completion from its stages. When
// every stage is complete the order is completed and, for an order (not a quotation), each
// stock-tracked product loses the item's quantity, once per item for good. A tick is stored
// whole or not at all.

// What ticking needs of the main window. An empty hook does the default beside it.
struct TStageTickingHooks {
    // True when an order node is selected; otherwise it has told the user. Default: true.
    std::function<bool()> CheckOrderSelected;
    // Writes the order's status columns inside the tick's transaction; false, after its own
    // message, when they were not stored. Default: the order store, with SaveOrderStatus's
    // message (uOrderData) shown once the transaction has rolled back.
    std::function<bool(const TOrder&)> SaveOrderStatus;
    // The order's stages, completion or stock changed (or were put back): whatever shows
    // them is told. Default: nothing.
    std::function<void(TOrder&)> OrderChanged;
    // The owner of the messages shown here.
    QWidget* MessageOwner = nullptr;
};

// What a tick did.
enum class TStageTickResult {
    Ignored,     // not selected, no stage at the point, or the update check reloaded the
                 // orders: nothing locked or changed
    Refused,     // a cancelled or on-hold order: told so, nothing locked
    LockRefused, // the lock was refused (the in-use window or the lock's message)
    Unchanged,   // the chart changed nothing (it told why, if need be), or its stages could
                 // not be stored (told so): nothing stored, the lock released
    Ticked,      // the stages, the order's status and any stock changes are committed
    Failed,      // the status, a stock change or the commit failed: told so, nothing stored,
                 // the order as before the click; the lock released
};

// A press of any button on the chart of a cancelled or on-hold order is refused with its
// message: true then. The main window asks this before it looks for a double click.
bool RefuseStageChange(const TOrder& Order, QWidget* Owner = nullptr);

// A left double click at (X, Y) of the bitmap of Order's chart, which has been drawn. Takes
// the lock "Updating Progress Chart - " + the internal order number and releases it on every
// way out, with Changed set once the tick was committed. Refuses as RefuseStageChange does,
// so it can be called alone.
//
// The chart first changes its stages in memory, offering a stage's e-mail, so that no
// transaction is open while the e-mail window runs. Then one write transaction takes the
// stages; the order's completion derived from them (when every stage is complete the order
// is completed, dated now unless it already was; otherwise it is not, its date kept) with
// its status; and, for a completed order (not a quotation), each tracked product's stock
// less the item's quantity with the item's StockDecremented mark, for items not marked yet.
// It commits once at the end. When anything fails (the stages, the status, a stock change,
// the commit, an exception) nothing is stored: the transaction rolls back, the order's
// completion, its chart's stages and its items' marks in memory are put back as they were
// before the click, and only then is the user told. A stage whose e-mail went out keeps its
// e-mail mark, which is then stored alone: the customer has the mail.
TStageTickResult TickOrderStage(TOrder& Order, TDatabaseLink& Link, int X, int Y,
                                const TStageTickingHooks& Hooks = {});
