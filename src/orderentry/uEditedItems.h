#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

class TOrder;

// Writing back the items of a stored order that the wizard or the items part edit changed,
// from the items the order holds now and the items step's change log. Inside the caller's
// transaction; nothing is shown and the order in memory is not touched until the caller has
// committed and hands the new keys over.

// The keys of an item's row once the items are written.
struct TEditedItemKeys {
    int OrderItemsID = -1;
    int StatesID = -1;
    int ProductID = -1;
};

struct TEditedItemsResult {
    // Why the items could not be written; empty when they were. The caller rolls back.
    QString Error;
    // One per item of the order, in list order: a kept item's own keys with the product it
    // was written with, an added item's new ones.
    std::vector<TEditedItemKeys> Keys;
    // An item was added (its stock may be due when the order is complete).
    bool ItemsAdded = false;

    bool Ok() const { return Error.isEmpty(); }
};

// Writes, on Database:
// - first each item removed, a line of ItemChangeLog whose first three characters are "Rem"
//   with its OrderItemsID from the 21st character on: its row (when the order has it: an item
//   added and removed in one run has none), then its chart row unless an order or another
//   item uses that row. A line whose number cannot be read is a failure;
// - then each item of Order in list order: a kept one (OrderItemsID above 0) gets its product,
//   price, quantity and taxes written, never its stock mark; an added one gets a chart row of
//   its own (empty texts for an empty chart), its product, and a row of Order.OrderID, not
//   taken off stock. Products are found as TItemProducts finds them.
TEditedItemsResult WriteEditedItems(const QSqlDatabase& Database, const TOrder& Order,
                                    const QStringList& ItemChangeLog);

// Gives Order's items the keys Result holds, once the caller has committed; an added item is
// not taken off stock yet. Result must come from WriteEditedItems of this order as it is.
void TakeEditedItemKeys(TOrder& Order, const TEditedItemsResult& Result);
