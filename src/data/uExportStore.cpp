#include "uExportStore.h"

#include "uOrders.h"
#include "uSchema.h"
#include "uStoreSupport.h"

#include <initializer_list>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

TExportValueKind KindOf(Schema::TColumnKind Kind)
{
    switch (Kind) {
    case Schema::TColumnKind::YesNo:
        return TExportValueKind::YesNo;
    case Schema::TColumnKind::Date:
        return TExportValueKind::Date;
    case Schema::TColumnKind::Key:
    case Schema::TColumnKind::Double:
    case Schema::TColumnKind::Integer:
        return TExportValueKind::Number;
    case Schema::TColumnKind::Text:
    case Schema::TColumnKind::Memo:
        break;
    }
    return TExportValueKind::Text;
}

// The kind of the first of Tables that has a column of that name.
TExportValueKind ColumnKind(const QString& Name, std::initializer_list<const char*> Tables)
{
    for (const char* tableName : Tables) {
        if (const Schema::TTable* table = Schema::FindTable(QLatin1String(tableName))) {
            for (const Schema::TColumn& column : table->Columns) {
                if (column.Name.compare(Name, Qt::CaseInsensitive) == 0)
                    return KindOf(column.Kind);
            }
        }
    }
    return TExportValueKind::Text;
}

// The columns of Record from its First on.
TExportColumns ColumnsOf(const QSqlRecord& Record, int First,
                         std::initializer_list<const char*> Tables)
{
    TExportColumns columns;
    for (int i = First; i < Record.count(); ++i) {
        columns.Names << Record.fieldName(i);
        columns.Kinds.push_back(ColumnKind(Record.fieldName(i), Tables));
    }
    return columns;
}

QVariantList ValuesOf(const QSqlQuery& Query, int First, int Count)
{
    QVariantList values;
    values.reserve(Count - First);
    for (int i = First; i < Count; ++i)
        values << Query.value(i);
    return values;
}

TExportRows ReadRows(const QSqlDatabase& Database, const QString& Sql,
                     std::initializer_list<const char*> Tables)
{
    TExportRows result;
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec(Sql)) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    const QSqlRecord record = query.record();
    result.Columns = ColumnsOf(record, 0, Tables);
    while (query.next())
        result.Rows.push_back(ValuesOf(query, 0, record.count()));
    if (query.lastError().isValid())
        result.Error = Store::ErrorOf(query);
    return result;
}

// Sql's first column is the OrderID the rows belong to; the rest are written.
TExportOrderRows ReadOrderRows(const QSqlDatabase& Database, const QString& Sql,
                               std::initializer_list<const char*> Tables)
{
    TExportOrderRows result;
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec(Sql)) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    const QSqlRecord record = query.record();
    result.Columns = ColumnsOf(record, 1, Tables);
    while (query.next())
        result.Rows[query.value(0).toInt()].push_back(ValuesOf(query, 1, record.count()));
    if (query.lastError().isValid())
        result.Error = Store::ErrorOf(query);
    return result;
}

} // namespace

TExportRows ReadExportOrders(const QSqlDatabase& Database)
{
    return ReadRows(Database, QString::fromLatin1(NamedQuerySql(qryArchive)),
                    {"Quillmark", "Customers"});
}

TExportRows ReadExportCustomers(const QSqlDatabase& Database)
{
    return ReadRows(Database, QString::fromLatin1(NamedQuerySql(qryArchiveCustomers)),
                    {"Customers"});
}

TExportRows ReadExportProducts(const QSqlDatabase& Database)
{
    return ReadRows(Database, QString::fromLatin1(NamedQuerySql(qryArchiveProducts)), {"Products"});
}

TExportOrderRows ReadExportOrderItems(const QSqlDatabase& Database)
{
    return ReadOrderRows(Database,
                         "select OrderItems.QuillmarkID,\n"
                         "Products.OrderCode, Products.Description, OrderItems.Price,\n"
                         "OrderItems.Quantity, OrderItems.Tax1Rate, OrderItems.Tax1Used,\n"
                         "OrderItems.Tax2Rate, OrderItems.Tax2Used, ItemCompoundTax\n"
                         "from OrderItems,Products\n"
                         "where OrderItems.ProductID = Products.ProductID\n"
                         "order by OrderItems.QuillmarkID, OrderItems.OrderItemsID",
                         {"OrderItems", "Products"});
}

TExportOrderRows ReadExportOrderTasks(const QSqlDatabase& Database)
{
    return ReadOrderRows(Database,
                         "select OrderID,\n"
                         "TaskShort, TaskLong, CreatedDate, Completed, CompletedDate\n"
                         "from Tasks\n"
                         "order by OrderID, TaskID",
                         {"Tasks"});
}
