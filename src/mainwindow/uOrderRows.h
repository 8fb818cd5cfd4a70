#pragma once

#include <QString>
#include <vector>

class QSqlQuery;
class QSqlRecord;
class TOrder;
class TOrderItem;

// Reading orders (each joined with its customer) and their items from query rows. The
// column lists are kept here once; a reader finds the positions of its columns once per
// query, so that every row is read by position at the same cost however long the list.

// "select <the order and customer columns> from Quillmark,Customers" and, on a new line,
// "where Quillmark.CustomerID = Customers.CustomerID": an order whose customer row is
// missing is never read. Conditions and the order clause are appended by the caller.
QString OrderSelectSql();
// The item, product and category columns of every item whose product and category exist,
// in the order of the items' keys.
QString ItemSelectSql();

class TOrderRowReader {
public:
    // Finds the columns in a query's record by their plain names (those of OrderSelectSql,
    // or of "select Quillmark.*, Customers.*", whose first CustomerID is the order's).
    explicit TOrderRowReader(const QSqlRecord& Record);

    // Every field of Order that has a column, from the query's current row. A NULL gives an
    // empty text, 0, false or the date 0; a column the query lacks leaves its field alone.
    // The open-memo flag, the chart and the items are not touched.
    void Read(TOrder& Order, const QSqlQuery& Query) const;

private:
    template <typename T> using TFields = std::vector<std::pair<int, T TOrder::*>>;
    TFields<QString> Texts_;
    TFields<int> Integers_;
    TFields<double> Numbers_; // amounts, rates and dates
    TFields<bool> Flags_;
};

class TItemRowReader {
public:
    // Finds the columns of ItemSelectSql.
    explicit TItemRowReader(const QSqlRecord& Record);

    // The key of the order the current row's item belongs to.
    int OrderID(const QSqlQuery& Query) const;
    void Read(TOrderItem& Item, const QSqlQuery& Query) const;

private:
    int OrderID_ = -1;
    template <typename T> using TFields = std::vector<std::pair<int, T TOrderItem::*>>;
    TFields<QString> Texts_;
    TFields<int> Integers_;
    TFields<double> Numbers_;
    TFields<bool> Flags_;
};
