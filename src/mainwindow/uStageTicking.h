#pragma once

#include <functional>

class QWidget;
class TDatabaseLink;
class TOrder;

// Ticking a stage of the selected order's progress chart: a shared-database edit that lets
// the chart toggle the stage and then derives the order's completion from its stages. When
// every stage is complete the order is completed and, for an order (not a quotation), each
// stock-tracked product loses the item's quantity, once per item for good.

// What ticking needs of the main window. An empty hook does the default beside it.
struct TStageTickingHooks {
    // True when an order node is selected; otherwise it has told the user. Default: true.
    std::function<bool()> CheckOrderSelected;
    // Writes the order's status columns; false, after its own message, when they were not
    // stored. Default: SaveOrderStatus (uOrderData).
    std::function<bool(const TOrder&)> SaveOrderStatus;
    // The order's status picture in the tree changed. Default: nothing.
    std::function<void()> RepaintOrderTree;
    // RefreshOrderPanels and then BuildFinancialsSummary. Default: nothing.
    std::function<void(TOrder&)> RefreshOrderPanels;
    std::function<void()> BuildFinancialsSummary;
    // The owner of the messages shown here.
    QWidget* MessageOwner = nullptr;
};

// What a tick did.
enum class TStageTickResult {
    Ignored,     // not selected, no stage at the point, or the update check reloaded the
                 // orders: nothing locked or changed
    Refused,     // a cancelled or on-hold order: told so, nothing locked
    LockRefused, // the lock was refused (the in-use window or the lock's message)
    Unchanged,   // the chart changed nothing (it told why, if need be); the lock released
    Ticked,      // the stage, the order's status and any stock changes are stored
    Failed,      // something after the stage change failed: told so, the lock released
};

// A press of any button on the chart of a cancelled or on-hold order is refused with its
// message: true then. The main window asks this before it looks for a double click.
bool RefuseStageChange(const TOrder& Order, QWidget* Owner = nullptr);

// A left double click at (X, Y) of the bitmap of Order's chart, which has been drawn. Takes
// the lock "Updating Progress Chart - " + the internal order number and releases it on every
// way out, with Changed set once the stages were stored. Refuses as RefuseStageChange does,
// so it can be called alone.
//
// When the stages end all completed the order is completed (dated now unless it already
// was complete) and its status saved; only when that save succeeded does an order (not a
// quotation) take each tracked product's quantity off its stock: per item the stock and
// the item's StockDecremented mark are written in one transaction, and the mark in memory
// follows the commit, so no item is ever taken off twice. The first stock error ends the
// stock work with its message; the status stays saved and earlier items stay taken off.
// Otherwise the order is not completed (its completion date is kept) and its status saved.
// A status that cannot be saved leaves the order in memory as its row is.
TStageTickResult TickOrderStage(TOrder& Order, TDatabaseLink& Link, int X, int Y,
                                const TStageTickingHooks& Hooks = {});
