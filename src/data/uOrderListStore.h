#pragma once

#include "data/uOrderRecords.h"
#include "data/uStoreSupport.h"
#include "DateTimeUtils.h"

#include <functional>
#include <optional>
#include <QSqlDatabase>
#include <QString>
#include <span>
#include <unordered_set>
#include <vector>

// Reading orders and their items for the order list, the reports and the archive. A load
// costs a fixed number of statements whatever the number of orders: the orders (two for the
// sort "orders then quotations"), all items, the open memos and, during a search, one per
// detail group. Rows are handed over one at a time, so the caller builds its own objects
// and nothing is copied. No routine shows a window.

using TOrderKeys = std::unordered_set<int>;

// What a search of the order list looks for: the term (matched as ContainsFolded matches it;
// an empty term matches nothing) and the groups of details it looks in. The
// store reads only the orders that may match; the caller decides on each of them.
struct TOrderListSearch {
    QString Term;
    bool OrderDetails = false;    // the order's numbers, names, notes and payment
    bool CustomerDetails = false; // the customer's names, addresses and numbers
    bool ItemDetails = false;     // the items' order codes and descriptions
    bool Memos = false;
    bool Emails = false; // the e-mails sent about the order
};

// Which orders the order list reads, and in which order.
struct TOrderListQuery {
    int Tab = 0;  // 0 all, 1 customer orders, 2 quotations
    int Sort = 0; // a SortOrder value 0 to 7; any other sorts by description
    bool ShowCompleted = true;
    bool ShowCancelled = true;
    // Only the orders that match; no search is in force without one.
    std::optional<TOrderListSearch> Search = std::nullopt;
};

// The texts of an order that the search looks in: the order's own, and its customer's.
using TOrderText = QString TOrderRecord::*;
namespace OrderListStore {
std::span<const TOrderText> OrderSearchTexts();
std::span<const TOrderText> CustomerSearchTexts();
} // namespace OrderListStore

// The orders (or quotations) created from the day From up to, not including, Before.
struct TOrderPeriodQuery {
    TDateTime From = 0;
    TDateTime Before = 0;
    bool Quotations = false;
    int CustomerID = -1; // -1: every customer
};

// The texts of an order kept in rows of their own, searched by the order list.
enum class TOrderDetails { Items, Memos, Emails };

// Row is called once per row with a function that reads the row into a record.
using TReadOrder = std::function<void(TOrderRecord&)>;
using TOrderRow = std::function<void(const TReadOrder&)>;
using TReadItem = std::function<void(TOrderItemRecord&)>;
using TItemRow = std::function<void(int OrderID, const TReadItem&)>;

namespace OrderListStore {

// The orders of the list in its order, each with its customer's columns. A failed
// statement ends with its reason; the rows read before it have been handed over.
TStoreResult ReadList(const QSqlDatabase& Database, const TOrderListQuery& Query,
                      const TOrderRow& Row);
// The keys of the orders ReadList reads, in its order, and nothing else.
TStoreResult ReadListKeys(const QSqlDatabase& Database, const TOrderListQuery& Query,
                          std::vector<int>& Keys);
// Every order and quotation, newest first by nothing in particular (the archive).
TStoreResult ReadAll(const QSqlDatabase& Database, const TOrderRow& Row);
// The orders of a period, oldest first.
TStoreResult ReadPeriod(const QSqlDatabase& Database, const TOrderPeriodQuery& Query,
                        const TOrderRow& Row);
// The department codes of the orders and quotations, each once, in order; no empty one.
TStoreResult ReadDepartmentCodes(const QSqlDatabase& Database,
                                 const std::function<void(const QString&)>& Code);
// The one order OrderID; Found false when there is none.
struct TOneOrder {
    TStoreResult Result;
    bool Found = false;
};
TOneOrder ReadOne(const QSqlDatabase& Database, int OrderID, TOrderRecord& Order);

// The first order (Quote false) whose InternalOrderNo is Number, or with Quote the first
// quotation whose QuoteNumber is: the other kind does not count. Letter case does not count
// either (the columns' collation). -1 when there is none.
TKeyResult FindByNumber(const QSqlDatabase& Database, bool Quote, const QString& Number);

// Every item (or only the items of OrderID, when it is not -1) in the order of their keys,
// with the key of its order.
TStoreResult ReadItems(const QSqlDatabase& Database, int OrderID, const TItemRow& Row);

// The orders with a memo not yet completed (or only OrderID's, when it is not -1). A
// failure gives none.
TOrderKeys OrdersWithOpenMemos(const QSqlDatabase& Database, int OrderID = -1);
// The orders (or only OrderID, when it is not -1) having a row of the group with a text
// that may contain Term and that Matches accepts. A failure gives none.
TOrderKeys OrdersWithDetail(const QSqlDatabase& Database, TOrderDetails Group, int OrderID,
                            const QString& Term,
                            const std::function<bool(const QString&)>& Matches);

} // namespace OrderListStore
