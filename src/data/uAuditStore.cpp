/*
 * Adds, counts, lists and deletes rows of the Audit table. The listing routines each run their own
 * select and hand the executed query to ReadRows, which finds the columns by name, so selects with
 * different columns share one reader. A query that fails to run gives a default TRows, whose Ok is
 * false, while an empty table gives Ok true with no rows.
 */
#include "uAuditStore.h"

#include "uOrders.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The rows of an executed query; a key it does not select reads as 0. Rows of the same
// moment keep the order they were added in.
AuditStore::TRows ReadRows(QSqlQuery& Rows)
{
    AuditStore::TRows result{true, {}};
    const QSqlRecord columns = Rows.record();
    // indexOf gives -1 for a column the query lacks. Only the key is checked for that, so every
    // select passed here must deliver the date, name and detail.
    const int key = columns.indexOf("AuditID");
    const int date = columns.indexOf("AuditDate");
    const int name = columns.indexOf("Name");
    const int detail = columns.indexOf("Detail");
    while (Rows.next())
        result.Rows.push_back({key < 0 ? 0 : Rows.value(key).toInt(), Rows.value(date).toDouble(),
                               Rows.value(name).toString(), Rows.value(detail).toString()});
    return result;
}

AuditStore::TRows ReadAll(const QSqlDatabase& Database, const QString& Sql)
{
    QSqlQuery rows = Store::NewQuery(Database);
    if (!rows.exec(Sql))
        return {};
    return ReadRows(rows);
}
} // namespace

namespace AuditStore {

TStoreResult Add(const QSqlDatabase& Database, TDateTime Date, const QString& Name,
                 const QString& Detail)
{
    const Store::TColumnValues values = {
        {"AuditDate", Date},
        {"Name", Name.left(Store::MaxTextLength)},
        {"Detail", Detail},
    };
    const TKeyResult added = Store::InsertRow(Database, "Audit", values);
    return {added.Failed() ? added.Error : QString()};
}

int Count(const QSqlDatabase& Database)
{
    QSqlQuery count = Store::NewQuery(Database);
    if (!count.exec("select count(*) from Audit") || !count.next())
        return -1;
    return count.value(0).toInt();
}

TRows Oldest(const QSqlDatabase& Database, int Count)
{
    // The key as second sort column settles equal dates, so the limit cuts at the same row each
    // time.
    QSqlQuery rows = Store::NewQuery(Database);
    if (!rows.prepare("select AuditID, AuditDate, Name, Detail from Audit "
                      "order by AuditDate asc, AuditID asc limit :p_Count"))
        return {};
    rows.bindValue(":p_Count", Count);
    if (!rows.exec())
        return {};
    return ReadRows(rows);
}

TRows All(const QSqlDatabase& Database)
{
    return ReadAll(Database, "select * from Audit order by AuditDate asc, AuditID asc");
}

TRows Log(const QSqlDatabase& Database)
{
    // The addition extends the sort list, so the named query must keep its "order by" at the very
    // end.
    return ReadAll(Database, QString::fromLatin1(NamedQuerySql(qryAuditLog)) + ", AuditID");
}

TStoreResult Delete(const QSqlDatabase& Database, const QList<int>& AuditIDs)
{
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return {refused};
    QSqlQuery remove = Store::NewQuery(Database);
    if (!remove.prepare("delete from Audit where AuditID=:p_AuditID"))
        return {Store::ErrorOf(remove)};
    // The statement is prepared once and bound anew for each key. A key with no row is no error,
    // and an empty list succeeds without deleting anything.
    for (const int id : AuditIDs) {
        remove.bindValue(":p_AuditID", id);
        if (!remove.exec())
            return {Store::ErrorOf(remove)};
    }
    return {};
}

} // namespace AuditStore
