#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

class TOrder;
struct TCustomerContact;
struct TSettings;

// What the summary step of a new order, quotation, copy or conversion shows under
// "Impending Changes", and what the commit (uInsertNewOrder) writes from it: how the order's
// customer differs from its stored row, and the products the catalogue lacks. Read on the
// shared connection; the step's window only renders the nodes.

// Icons of the two change trees: indices of the summary step's image list.
enum class TSummaryIcon : int {
    None = -1, // child nodes
    ExistingCustomer = 0,
    KnownProduct = 1,
    NewCustomer = 2,
    NewProduct = 3,
};

// One root node of a change tree, its texts as the tree shows them ("<html>..."): data
// values are HTML-escaped. Children carry no icon.
struct TSummaryNode {
    QString Text;
    TSummaryIcon Icon = TSummaryIcon::None;
    QStringList Children;
};

// A Customers column whose change the summary records by its letter; Code is its number in
// the system's column codes (1 Title ... 25 VATNumber).
struct TCustomerChangeColumn {
    char Letter;
    const char* Column;
    int Code;
    QString TCustomerContact::*Member;
};
// The 25 columns in the order they are compared (a to p, y, q to x).
std::span<const TCustomerChangeColumn> CustomerChangeColumns();

// How the order's customer stands against the row of its CustomerID.
struct TCustomerFacts {
    int CustomerID = -1;           // the row compared with; -1 for a new customer
    bool NewCustomer = false;      // no row of the order's CustomerID (or none picked)
    bool ExistingCustomer = false; // the row is there
    bool SalutationChanged = false;
    bool AccountNumberChanged = false;
    bool EmailAddressChanged = false;
    bool OtherDetailsChanged = false;
    // One letter per differing column of CustomerChangeColumns, in its order. Texts compare
    // exactly (letter case counts), the order's text as the column keeps it (its first 255
    // characters; Notes whole).
    QString ChangedCustomerColumns;
};

// A product the commit adds to the catalogue: no item's product row holds it any more and
// none is found by order code, description and category name.
struct TQueuedProduct {
    QString CategoryName;
    QString OrderCode;
    QString Description;
    QString PriceText; // the unit price in the price mask, as the summary shows it
};

struct TNewOrderFacts {
    TCustomerFacts Customer;
    // Each product once, in the order of the items.
    std::vector<TQueuedProduct> NewProducts;
    // The decimal separator the price texts are written with.
    QString DecimalSeparator;
    // The root of the customer tree with its children.
    TSummaryNode CustomerNode;
    // The product tree's nodes, one per distinct item (category, code, description and
    // price), in the order of the items.
    std::vector<TSummaryNode> ProductNodes;
    // Why the database could not be read; the facts are then incomplete and must not be
    // committed.
    QString Error;

    bool Ok() const { return Error.isEmpty(); }
};

// The ProductIDs the items chose, for ProductStore::ExistingKeys.
std::vector<int> ItemProductIDs(const TOrder& Order);

// The facts of Order (the wizard's order) against the database, prices written with the
// settings' price mask and separators. On a failed read, after "An error occurred while
// reading the Customer and Product details of the Summary." and the reason, the result
// has an Error (and whatever was read before it).
TNewOrderFacts ReadNewOrderFacts(const TOrder& Order, const TSettings& Settings);
