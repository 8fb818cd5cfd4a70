#include "uAuditStore.h"

#include <QSqlQuery>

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
    QSqlQuery rows = Store::NewQuery(Database);
    if (!rows.prepare("select AuditID, AuditDate, Name, Detail from Audit "
                      "order by AuditDate asc, AuditID asc limit :p_Count"))
        return {};
    rows.bindValue(":p_Count", Count);
    if (!rows.exec())
        return {};
    TRows result{true, {}};
    while (rows.next())
        result.Rows.push_back({rows.value(0).toInt(), rows.value(1).toDouble(),
                               rows.value(2).toString(), rows.value(3).toString()});
    return result;
}

TStoreResult Delete(const QSqlDatabase& Database, const QList<int>& AuditIDs)
{
    QSqlQuery remove = Store::NewQuery(Database);
    if (!remove.prepare("delete from Audit where AuditID=:p_AuditID"))
        return {Store::ErrorOf(remove)};
    for (const int id : AuditIDs) {
        remove.bindValue(":p_AuditID", id);
        if (!remove.exec())
            return {Store::ErrorOf(remove)};
    }
    return {};
}

} // namespace AuditStore
