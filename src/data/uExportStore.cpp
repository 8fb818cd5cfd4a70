/*
 * Runs the selects of the text export and returns their rows as raw values, along with each
 * column's name and the way it is to be written. One template does the reading: it takes names
 * from the query's record, looks their kinds up in the schema, and hands each row to a function of
 * its caller. That function either lists the rows in query order or groups them by the order
 * number in the first column.
 */
#include "uExportStore.h"

#include "uOrders.h"
#include "uSchema.h"
#include "uStoreSupport.h"

#include <initializer_list>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace {

// Text and Memo leave the switch for the return below it, so a kind with no case of its own is
// written as text too.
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
    // The order of Tables decides when two of them have a column of the same name: for the orders,
    // Quillmark is asked before Customers. A table the schema doesn't know is passed over.
    for (const char* tableName : Tables) {
        if (const Schema::TTable* table = Schema::FindTable(QLatin1String(tableName))) {
            for (const Schema::TColumn& column : table->Columns) {
                if (column.Name.compare(Name, Qt::CaseInsensitive) == 0)
                    return KindOf(column.Kind);
            }
        }
    }
    // Reached by a name that is in none of the tables, such as an alias or a computed column.
    return TExportValueKind::Text;
}

// The columns of Record from its First on.
TExportColumns ColumnsOf(const QSqlRecord& Record, int First,
                         std::initializer_list<const char*> Tables)
{
    // Names and Kinds grow together, so the same index means the same column in both, and in the
    // values of a row.
    TExportColumns columns;
    for (int i = First; i < Record.count(); ++i) {
        columns.Names << Record.fieldName(i);
        columns.Kinds.push_back(ColumnKind(Record.fieldName(i), Tables));
    }
    return columns;
}

// Count is the number of columns in the record, not of values returned: the tasks query has 6
// columns, so First 1 and Count 6 give the 5 values of columns 1 to 5.
QVariantList ValuesOf(const QSqlQuery& Query, int First, int Count)
{
    QVariantList values;
    values.reserve(Count - First);
    for (int i = First; i < Count; ++i)
        values << Query.value(i);
    return values;
}

// Runs Sql and hands each row to Row; the columns from First on are the ones written. The
// reason of a failure, empty when every row was read.
template <typename TRowHandler>
QString ReadEach(const QSqlDatabase& Database, const QString& Sql, int First,
                 std::initializer_list<const char*> Tables, TExportColumns& Columns,
                 const TRowHandler& Row)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec(Sql))
        return Store::ErrorOf(query);
    const QSqlRecord record = query.record();
    // Set before the first row is fetched, so a query without rows still yields its column names.
    // When exec fails, Columns stays as the caller passed it.
    Columns = ColumnsOf(record, First, Tables);
    while (query.next())
        Row(query, ValuesOf(query, First, record.count()));
    // The loop ends in the same way after the last row and on a failure. Rows handed over before a
    // failure remain with the caller, which must look at the error before using them as complete.
    return query.lastError().isValid() ? Store::ErrorOf(query) : QString();
}

TExportRows ReadRows(const QSqlDatabase& Database, const QString& Sql,
                     std::initializer_list<const char*> Tables)
{
    // First is 0 here, so the leading column is part of the output, unlike in ReadOrderRows.
    TExportRows result;
    result.Error = ReadEach(Database, Sql, 0, Tables, result.Columns,
                            [&result](const QSqlQuery&, QVariantList Values) {
                                result.Rows.push_back(std::move(Values));
                            });
    return result;
}

// Sql's first column is the OrderID the rows belong to; the rest are written.
TExportOrderRows ReadOrderRows(const QSqlDatabase& Database, const QString& Sql,
                               std::initializer_list<const char*> Tables)
{
    TExportOrderRows result;
    result.Error = ReadEach(Database, Sql, 1, Tables, result.Columns,
                            [&result](const QSqlQuery& Query, QVariantList Values) {
                                // The first row of an order creates its list. An order's rows need
                                // not be adjacent: order numbers 7, 3, 7 put the first and third
                                // row under 7, in that sequence. An order without rows has no
                                // entry, so look-ups must allow for that.
                                result.Rows[Query.value(0).toInt()].push_back(std::move(Values));
                            });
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
    // QuillmarkID must stay the first column, as it is the key the rows are grouped by and is left
    // out of the output. Sorting by OrderItemsID across all orders also sorts the items within
    // each one.
    return ReadOrderRows(Database,
                         "select OrderItems.QuillmarkID,\n"
                         "Products.OrderCode, Products.Description, OrderItems.Price,\n"
                         "OrderItems.Quantity, OrderItems.Tax1Rate, OrderItems.Tax1Used,\n"
                         "OrderItems.Tax2Rate, OrderItems.Tax2Used, OrderItems.ItemCompoundTax\n"
                         "from OrderItems\n"
                         "left join Products on Products.ProductID = OrderItems.ProductID\n"
                         "order by OrderItems.OrderItemsID",
                         {"OrderItems", "Products"});
}

TExportOrderRows ReadExportOrderTasks(const QSqlDatabase& Database)
{
    // OrderID leads for the same reason as in the items query, and TaskID sets the sequence within
    // each order.
    return ReadOrderRows(Database,
                         "select OrderID,\n"
                         "TaskShort, TaskLong, CreatedDate, Completed, CompletedDate\n"
                         "from Tasks\n"
                         "order by TaskID",
                         {"Tasks"});
}
