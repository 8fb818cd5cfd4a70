#pragma once

#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <vector>

// The rows that move when orders go to an archive database: an order with its sent mails,
// memos, progress chart, items and the items' charts. Customers, products and reference
// rows stay where they are. No routine shows a window.

namespace ArchiveStore {

// Deletes the orders OrderIDs and every row that hangs on them (all the items the database
// holds for an order, not only those a load could show) in one transaction on Database,
// committed before it returns. The number of order rows deleted (keys of orders that are
// not there count nothing); on failure -1 with the reason, everything rolled back.
TRowsResult DeleteOrders(const QSqlDatabase& Database, const std::vector<int>& OrderIDs);

// How many of the orders OrderIDs Database holds; -1 with the reason on failure.
TRowsResult CountOrders(const QSqlDatabase& Database, const std::vector<int>& OrderIDs);

} // namespace ArchiveStore
