/*
 * Turns the state of an order's stages into its stored completion and takes the items of a
 * completed order off stock. DeriveStoredCompletion reads order, items and stages afresh and
 * decides the flag itself, while the TOrder overload only gathers the items of an order in memory;
 * both end in the first ApplyOrderCompletion. There the status is written before any stock, and
 * the first failure ends the run with its kind and reason.
 */
#include "uOrderCompletion.h"

#include "data/uOrderListStore.h"
#include "data/uOrderStore.h"
#include "data/uStageStore.h"
#include "DateTimeUtils.h"
#include "uClasses.h"

#include <algorithm>
#include <QSqlDatabase>

const char* const CompletionStockText =
    "An error occurred while modifying the Stock Information for your completed order.";
const char* const CompletionItemStockText = "An error occurred while modifying the Order Item "
                                            "Stock Information for your completed order.";

namespace {

// The mark in memory follows the row at once; the caller's rollback puts it back.
TCompletionFailure TakeItemOffStock(const QSqlDatabase& Database, TOrderItemRecord& Item)
{
    // A mark left by an earlier completion ends the step before the database is asked, so an order
    // completed, reopened and completed again does not take the same quantity twice.
    if (Item.StockDecremented)
        return TCompletionFailure::None;
    switch (
        OrderStore::TakeItemOffStock(Database, Item.OrderItemsID, Item.ProductID, Item.Quantity)) {
    case TItemStockResult::Done:
    // A row that already carries the mark counts as success, and the mark in memory is brought in
    // line with it.
    case TItemStockResult::AlreadyMarked:
        Item.StockDecremented = true;
        return TCompletionFailure::None;
    // Success without a mark: the item stays unmarked, so a later completion asks about it again.
    case TItemStockResult::Untracked:
        return TCompletionFailure::None;
    case TItemStockResult::ItemError:
        return TCompletionFailure::ItemStock;
    case TItemStockResult::ProductError:
        break;
    }
    return TCompletionFailure::ProductStock;
}

TCompletionResult Failed(TCompletionFailure Failure, const QString& Error)
{
    return {Failure, Error.isEmpty() ? QStringLiteral("The database could not be read.") : Error};
}

} // namespace

TCompletionResult ApplyOrderCompletion(const QSqlDatabase& Database, TOrderRecord& Order,
                                       const std::vector<TOrderItemRecord*>& Items,
                                       bool AllStagesComplete, const TStatusWriter& SaveStatus)
{
    // The old flag has to be tested before the assignment below overwrites it; otherwise the step
    // into completion could not be told from an order that was completed before.
    if (AllStagesComplete && !Order.OrderCompleted)
        Order.OrderCompletionDate = Now();
    Order.OrderCompleted = AllStagesComplete;
    if (SaveStatus) {
        if (!SaveStatus(Order))
            return {TCompletionFailure::StatusTold, QString()};
    } else {
        const TStoreResult saved = OrderStore::SaveStatus(Database, Order);
        if (!saved.Ok())
            return {TCompletionFailure::Status, saved.Error};
    }
    // The status is stored by now, so a reopened order or a quotation ends here as a success with
    // its stock untouched.
    if (!AllStagesComplete || Order.Quote)
        return {};
    for (TOrderItemRecord* item : Items) {
        if (!item)
            continue;
        // The first failure stops the loop. If the second of three items fails, the first is
        // already marked in row and memory and the third has not been looked at.
        switch (TakeItemOffStock(Database, *item)) {
        case TCompletionFailure::None:
            break;
        case TCompletionFailure::ItemStock:
            return {TCompletionFailure::ItemStock, QString::fromUtf8(CompletionItemStockText)};
        default:
            return {TCompletionFailure::ProductStock, QString::fromUtf8(CompletionStockText)};
        }
    }
    return {};
}

TCompletionResult ApplyOrderCompletion(const QSqlDatabase& Database, TOrder& Order,
                                       bool AllStagesComplete, const TStatusWriter& SaveStatus)
{
    std::vector<TOrderItemRecord*> items;
    for (const auto& item : Order.Items)
        items.push_back(item.get());
    // The vector as third argument selects the overload above, so this call does not recurse.
    return ApplyOrderCompletion(Database, Order, items, AllStagesComplete, SaveStatus);
}

TStoredCompletion DeriveStoredCompletion(const QSqlDatabase& Database, int OrderID)
{
    TStoredCompletion derived;
    TOrderRecord order;
    const OrderListStore::TOneOrder read = OrderListStore::ReadOne(Database, OrderID, order);
    if (!read.Result.Ok() || !read.Found) {
        derived.Result =
            Failed(TCompletionFailure::Read,
                   read.Found ? read.Result.Error : QStringLiteral("The order no longer exists."));
        return derived;
    }
    std::vector<TOrderItemRecord> items;
    const TStoreResult itemsRead = OrderListStore::ReadItems(
        Database, OrderID, [&](int, const TReadItem& Read) { Read(items.emplace_back()); });
    if (!itemsRead.Ok()) {
        derived.Result = Failed(TCompletionFailure::Read, itemsRead.Error);
        return derived;
    }
    // With two of three stages completed the order counts as open. The empty chart is handled
    // apart because all_of is true for an empty range and would complete the order.
    const TStagesResult stages = StageStore::LoadStates(Database, order.MasterStatesID);
    if (!stages.Error.isEmpty()) {
        derived.Result = Failed(TCompletionFailure::Read, stages.Error);
        return derived;
    }
    // Stages are read up to the first without a name, so each one read counts.
    const bool complete = stages.Stages.empty()
                              ? order.OrderCompleted
                              : std::all_of(stages.Stages.begin(), stages.Stages.end(),
                                            [](const TStageRow& Stage) { return Stage.Completed; });

    // Addresses are taken only now that items has its final size, since emplace_back may move the
    // records while the vector grows.
    std::vector<TOrderItemRecord*> pointers;
    std::vector<bool> marked;
    for (TOrderItemRecord& item : items) {
        pointers.push_back(&item);
        marked.push_back(item.StockDecremented);
    }
    derived.Result = ApplyOrderCompletion(Database, order, pointers, complete);
    // Set after a failure too: it holds the decision derived from the stages, and Result tells
    // whether the run got through.
    derived.Completed = order.OrderCompleted;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].StockDecremented && !marked[i])
            derived.TakenOffStock.push_back(items[i].OrderItemsID);
    }
    return derived;
}
