#pragma once

#include "data/uStoreSupport.h"
#include "DateTimeUtils.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <vector>

// The Audit table: one row per granted lock that asks for it. No routine shows a window.

struct TAuditRow {
    int AuditID = 0;
    TDateTime AuditDate = 0;
    QString Name;
    QString Detail;
};

namespace AuditStore {

// A row dated Date with the name's first 255 characters and the whole detail.
TStoreResult Add(const QSqlDatabase& Database, TDateTime Date, const QString& Name,
                 const QString& Detail);
// How many rows there are; -1 when the database fails.
int Count(const QSqlDatabase& Database);
// The Count oldest rows, oldest first; Ok false when the database fails.
struct TRows {
    bool Ok = false;
    std::vector<TAuditRow> Rows;
};
TRows Oldest(const QSqlDatabase& Database, int Count);
// Every row, oldest first, with all its columns.
TRows All(const QSqlDatabase& Database);
// The rows as the audit grid lists them (qryAuditLog), oldest first: date, name and detail,
// with no key.
TRows Log(const QSqlDatabase& Database);
// Deletes the rows of those keys; within the caller's transaction, so a failure part-way
// leaves nothing deleted once the caller rolls back.
TStoreResult Delete(const QSqlDatabase& Database, const QList<int>& AuditIDs);

} // namespace AuditStore
