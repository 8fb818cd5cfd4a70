#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <unordered_map>
#include <vector>

// The reads of the text export: the orders with their customers, the customers, the products,
// and every order's items and memos. Each row keeps the values as the database holds them;
// the export writes their text.

// How a column's value is written, from the column's type in the schema.
enum class TExportValueKind { Text, YesNo, Date, Number };

struct TExportColumns {
    QStringList Names; // as the query names them, in output order
    std::vector<TExportValueKind> Kinds;
};

struct TExportRows {
    TExportColumns Columns;
    std::vector<QVariantList> Rows;
    QString Error; // empty when every row was read

    bool Ok() const { return Error.isEmpty(); }
};

// Rows that belong to orders, by the order's OrderID, each order's rows in the order they
// were added.
struct TExportOrderRows {
    TExportColumns Columns;
    std::unordered_map<int, std::vector<QVariantList>> Rows;
    QString Error;

    bool Ok() const { return Error.isEmpty(); }
};

// Orders and quotations with their customer's names, the highest internal number first; the
// first column is OrderID. An order whose customer has gone is not among them.
TExportRows ReadExportOrders(const QSqlDatabase& Database);
TExportRows ReadExportCustomers(const QSqlDatabase& Database);
TExportRows ReadExportProducts(const QSqlDatabase& Database);
// The items of every order (with their product's code and description, empty when the
// product has gone), and every order's memos, each read in one pass: one look-up per order
// would scan the whole table each time.
TExportOrderRows ReadExportOrderItems(const QSqlDatabase& Database);
TExportOrderRows ReadExportOrderTasks(const QSqlDatabase& Database);
