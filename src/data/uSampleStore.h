#pragma once

#include "data/uCustomerStore.h"
#include "data/uOrderStore.h"
#include "data/uProductStore.h"
#include "data/uStageStore.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

// The sample data a new user is shown: customers, progress charts, categories, products,
// orders with their items and memos, written and removed as one set. No routine shows a
// window. Rows refer to each other by their position in the set's lists.

struct TSampleProduct {
    TProductDetails Details; // DefaultStateID and CategoryID come from Chart and Category
    int Category = 0;
    int Chart = 0;
};

struct TSampleOrder {
    TNewOrder Order; // CustomerID, MasterStatesID and SellerID come from the set
    int Customer = 0;
    int Chart = 0;
};

struct TSampleItem {
    TNewOrderItem Item; // OrderID, ProductID and StatesID come from the set
    int Order = 0;
    int Product = 0;
};

struct TSampleMemo {
    QString Text;
    int Order = 0;
};

struct TSampleSet {
    // A customer of the same full name, company and e-mail address is used, not added.
    std::vector<TCustomerDetails> Customers;
    // The stages of the orders' charts; each item gets a chart row of its own, a copy of
    // its order's.
    std::vector<TStageRows> Charts;
    // Found by name or added.
    std::vector<QString> Categories;
    std::vector<TSampleProduct> Products;
    // Found by name or added; every order's seller.
    QString SellerName;
    std::vector<TSampleOrder> Orders;
    std::vector<TSampleItem> Items;
    std::vector<TSampleMemo> Memos;
};

// The keys of a set's rows, list by list in the set's order. Charts holds the orders'
// chart rows.
struct TSampleKeys {
    std::vector<int> Customers;
    std::vector<int> Charts;
    std::vector<int> Categories;
    std::vector<int> Products;
    std::vector<int> Orders;
    std::vector<int> Items;
    std::vector<int> Memos;
};

// The kind of row a write of the set failed on; Commit when the transaction could not be
// begun or committed.
enum class TSampleStep { None, Customer, Chart, Category, Product, Order, Item, Memo, Commit };

struct TSampleResult {
    TSampleStep FailedAt = TSampleStep::None;
    QString Error;

    bool Ok() const { return FailedAt == TSampleStep::None; }
};

// Whether a database holds the firm's own data, which a first start leaves as it is.
struct TFirmDataResult {
    bool Found = false;
    QString Error;

    bool Failed() const { return !Error.isEmpty(); }
};

namespace SampleStore {

// Found when Database holds an order or a product; Error says why the look-up failed.
TFirmDataResult FindFirmData(const QSqlDatabase& Database);

// Writes the whole set in one transaction (a savepoint inside the caller's): on failure
// nothing of it stays and Keys is left as it was.
TSampleResult Add(const QSqlDatabase& Database, const TSampleSet& Set, TSampleKeys& Keys);

// Removes the set written under Keys, in one transaction, each remembered row only while it
// is still the sample's, so that a database changed since (another database opened, rows
// edited) loses nothing of the user's:
// - an order whose numbers are still the sample's, with its chart row, items and their
//   chart rows; memos the user added to it stay;
// - a memo of such an order;
// - a product with the sample's order code that no item uses;
// - a customer with the sample's full name and company that no order uses;
// - a category with the sample's name that no product is in.
// On failure nothing is removed.
TSampleResult Remove(const QSqlDatabase& Database, const TSampleSet& Set, const TSampleKeys& Keys);

} // namespace SampleStore
