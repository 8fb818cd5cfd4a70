#include "uOrderListStore.h"

#include "data/uOrders.h"
#include "data/uOrderStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

enum TTreeTab { TabAll = 0, TabOrders = 1, TabQuotations = 2 };

using TBind = std::function<void(QSqlQuery&)>;

TStoreResult Failure(const QSqlQuery& Query)
{
    return {Store::ErrorOf(Query)};
}

bool Run(QSqlQuery& Query, const QString& Sql, const TBind& Bind)
{
    if (!Query.prepare(Sql))
        return false;
    if (Bind)
        Bind(Query);
    return Query.exec();
}

TStoreResult ReadOrders(const QSqlDatabase& Database, const QString& Sql, const TOrderRow& Row,
                        const TBind& Bind = {})
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!Run(query, Sql, Bind))
        return Failure(query);
    const TOrderRowReader reader(query.record());
    const TReadOrder read = [&](TOrderRecord& Order) {
        reader.Read(Order, query);
    };
    while (query.next())
        Row(read);
    if (query.lastError().isValid())
        return Failure(query);
    return {};
}

// Equal sort keys keep a fixed order (the order's key in the sort's direction). Names sort
// without regard to case; Yes/No columns may hold 1 or -1 for true, so they are compared
// as "<> 0": ascending then lists false first, i.e. orders before quotations and unpaid
// before paid.
QStringList ListStatements(const TOrderListQuery& Query, const QString& Select)
{
    QString base = Select;
    if (!Query.ShowCompleted)
        base += "\nand Quillmark.OrderCompleted = 0";
    if (!Query.ShowCancelled)
        base += "\nand Quillmark.OrderCancelled = 0";
    QString tab;
    if (Query.Tab == TabOrders)
        tab = "\nand Quillmark.Quote = 0";
    else if (Query.Tab == TabQuotations)
        tab = "\nand Quillmark.Quote <> 0";
    const QString newestFirst =
        "\norder by Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc";

    switch (Query.Sort) {
    case 0:
        return {base + tab + newestFirst};
    case 1:
        return {base + tab + "\norder by Quillmark.OrderDueDate, Quillmark.OrderID"};
    case 2:
        return {base + tab +
                "\norder by Customers.CompanyName COLLATE NOCASE Asc, Quillmark.OrderID"};
    case 4: {
        QStringList statements;
        if (Query.Tab != TabQuotations)
            statements << base + "\nand Quillmark.Quote = 0" + newestFirst;
        if (Query.Tab != TabOrders)
            statements << base + "\nand Quillmark.Quote <> 0" + newestFirst;
        return statements;
    }
    case 5:
        return {base + tab +
                "\norder by Quillmark.CustomerOrderNo COLLATE NOCASE Desc, "
                "Quillmark.QuoteNumber COLLATE NOCASE Desc, Quillmark.OrderID Desc"};
    case 6:
        return {base + tab +
                "\norder by Quillmark.QuoteNumber COLLATE NOCASE Desc, "
                "Quillmark.CustomerOrderNo COLLATE NOCASE Desc, Quillmark.OrderID Desc"};
    case 7:
        return {base + tab +
                "\norder by (Quillmark.Quote <> 0), (Quillmark.OrderPaid <> 0), "
                "Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc"};
    default:
        return {base + tab +
                "\norder by Quillmark.OrderName COLLATE NOCASE Asc, Quillmark.OrderID"};
    }
}

// A group of search details: a statement whose first column is the order's key and whose
// other columns are the texts searched.
struct TDetailGroup {
    const char* Sql;
    const char* KeyColumn;
    bool HasWhere;
};

TDetailGroup DetailGroup(TOrderDetails Group)
{
    switch (Group) {
    case TOrderDetails::Items:
        return {"select OrderItems.QuillmarkID, Products.OrderCode, Products.Description "
                "from OrderItems,Products\nwhere OrderItems.ProductID = Products.ProductID",
                "OrderItems.QuillmarkID", true};
    case TOrderDetails::Memos:
        return {"select OrderID, TaskShort from Tasks", "OrderID", false};
    case TOrderDetails::Emails:
        break;
    }
    return {"select OrderID, \"To\", \"From\", CC, BCC, Title, Body, HTMLBody, "
            "FileAttachments from EmailStore",
            "OrderID", false};
}

TBind BindOrderID(int OrderID)
{
    return [OrderID](QSqlQuery& Query) {
        if (OrderID != -1)
            Query.bindValue(":p_OrderID", OrderID);
    };
}

} // namespace

namespace OrderListStore {

TStoreResult ReadList(const QSqlDatabase& Database, const TOrderListQuery& Query,
                      const TOrderRow& Row)
{
    // A statement that fails does not keep the other from being read.
    TStoreResult result;
    for (const QString& sql : ListStatements(Query, OrderSelectSql())) {
        const TStoreResult read = ReadOrders(Database, sql, Row);
        if (result.Ok())
            result = read;
    }
    return result;
}

TStoreResult ReadListKeys(const QSqlDatabase& Database, const TOrderListQuery& Query,
                          std::vector<int>& Keys)
{
    const QString select = "select Quillmark.OrderID from Quillmark,Customers\n"
                           "where Quillmark.CustomerID = Customers.CustomerID";
    Keys.clear();
    for (const QString& sql : ListStatements(Query, select)) {
        QSqlQuery query = Store::NewQuery(Database);
        query.setForwardOnly(true);
        if (!Run(query, sql, {}))
            return Failure(query);
        while (query.next())
            Keys.push_back(query.value(0).toInt());
        if (query.lastError().isValid())
            return Failure(query);
    }
    return {};
}

TStoreResult ReadAll(const QSqlDatabase& Database, const TOrderRow& Row)
{
    return ReadOrders(Database, OrderSelectSql(), Row);
}

TStoreResult ReadPeriod(const QSqlDatabase& Database, const TOrderPeriodQuery& Query,
                        const TOrderRow& Row)
{
    QString sql = OrderSelectSql() + "\nand Quillmark.OrderCreationDate >= :p_StartDate"
                                     "\nand Quillmark.OrderCreationDate < :p_EndDate";
    sql += Query.Quotations ? "\nand Quillmark.Quote <> 0" : "\nand Quillmark.Quote = 0";
    if (Query.CustomerID != -1)
        sql += "\nand Quillmark.CustomerID = :p_CustomerID";
    sql += "\norder by Quillmark.OrderCreationDate Asc, Quillmark.OrderID";
    return ReadOrders(Database, sql, Row, [&Query](QSqlQuery& Statement) {
        Statement.bindValue(":p_StartDate", Query.From);
        Statement.bindValue(":p_EndDate", Query.Before);
        if (Query.CustomerID != -1)
            Statement.bindValue(":p_CustomerID", Query.CustomerID);
    });
}

TOneOrder ReadOne(const QSqlDatabase& Database, int OrderID, TOrderRecord& Order)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare(NamedQuerySql(qryOrderDetailsByOrderID));
    query.bindValue(":P_OrderID", OrderID);
    if (!query.exec())
        return {Failure(query), false};
    if (!query.next())
        return {};
    TOrderRowReader(query.record()).Read(Order, query);
    return {{}, true};
}

TKeyResult FindByNumber(const QSqlDatabase& Database, bool Quote, const QString& Number)
{
    // Yes/No columns may hold 1 or -1 for true.
    return Store::FindKeyByText(
        Database,
        Quote ? "select OrderID from Quillmark where QuoteNumber=:p_internal and Quote<>0 "
                "order by OrderID"
              : "select OrderID from Quillmark where InternalOrderNo=:p_internal and Quote=0 "
                "order by OrderID",
        Number);
}

TStoreResult ReadItems(const QSqlDatabase& Database, int OrderID, const TItemRow& Row)
{
    QString sql = ItemSelectSql();
    if (OrderID != -1)
        sql += "\nand OrderItems.QuillmarkID = :p_OrderID";
    sql += "\norder by OrderItems.OrderItemsID";
    QSqlQuery query = Store::NewQuery(Database);
    if (!Run(query, sql, BindOrderID(OrderID)))
        return Failure(query);
    const TItemRowReader reader(query.record());
    const TReadItem read = [&](TOrderItemRecord& Item) {
        reader.Read(Item, query);
    };
    while (query.next())
        Row(reader.OrderID(query), read);
    if (query.lastError().isValid())
        return Failure(query);
    return {};
}

TStoreResult ReadDepartmentCodes(const QSqlDatabase& Database,
                                 const std::function<void(const QString&)>& Code)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec("select distinct DepartmentCode from Quillmark order by DepartmentCode"))
        return {Store::ErrorOf(query)};
    while (query.next()) {
        const QString code = query.value(0).toString();
        if (!code.isEmpty())
            Code(code);
    }
    if (query.lastError().isValid())
        return {Store::ErrorOf(query)};
    return {};
}

TOrderKeys OrdersWithOpenMemos(const QSqlDatabase& Database, int OrderID)
{
    TOrderKeys found;
    QString sql = "select distinct OrderID from Tasks where Completed = 0";
    if (OrderID != -1)
        sql += " and OrderID = :p_OrderID";
    QSqlQuery query = Store::NewQuery(Database);
    if (!Run(query, sql, BindOrderID(OrderID)))
        return found;
    while (query.next())
        found.insert(query.value(0).toInt());
    return found;
}

TOrderKeys OrdersWithDetail(const QSqlDatabase& Database, TOrderDetails Group, int OrderID,
                            const std::function<bool(const QString&)>& Matches)
{
    const TDetailGroup group = DetailGroup(Group);
    TOrderKeys found;
    QString sql = QString::fromLatin1(group.Sql);
    if (OrderID != -1)
        sql += (group.HasWhere ? "\nand " : "\nwhere ") + QLatin1String(group.KeyColumn) +
               " = :p_OrderID";
    QSqlQuery query = Store::NewQuery(Database);
    if (!Run(query, sql, BindOrderID(OrderID)))
        return found;
    const int columns = query.record().count();
    while (query.next()) {
        const int key = query.value(0).toInt();
        if (found.count(key))
            continue;
        for (int column = 1; column < columns; ++column) {
            if (Matches(query.value(column).toString())) {
                found.insert(key);
                break;
            }
        }
    }
    return found;
}

} // namespace OrderListStore
