#include "uImportStore.h"

#include "data/uOrders.h"

#include <QSqlRecord>

namespace {

const char* TableName(TImportTable Table)
{
    return Table == TImportTable::Products ? "Products" : "Customers";
}

} // namespace

namespace ImportStore {

TListResult<QString> FieldNames(const QSqlDatabase& Database, TImportTable Table)
{
    QSqlQuery query = Store::NewQuery(Database);
    const TNamedQuery lookup =
        Table == TImportTable::Products ? qryProductFieldLookup : qryCustomerFieldLookup;
    if (!query.exec(QString::fromUtf8(NamedQuerySql(lookup))))
        return {{}, Store::ErrorOf(query)};
    TListResult<QString> result;
    const QSqlRecord fields = query.record();
    for (int i = 0; i < fields.count(); ++i)
        result.Rows.push_back(fields.fieldName(i));
    return result;
}

} // namespace ImportStore

TImportInserter::TImportInserter(const QSqlDatabase& Database, TImportTable Table)
    : Database_(Database)
    , Table_(Table)
{
    const TListResult<QString> fields = ImportStore::FieldNames(Database, Table);
    Error_ = fields.Error;
    for (const QString& field : fields.Rows)
        FieldNames_ << field;
    Columns_ = FieldNames_;
    if (Table == TImportTable::Products)
        Columns_ << QStringLiteral("CategoryID");
}

TStoreResult TImportInserter::Insert(const Store::TColumnValues& Values)
{
    QString error;
    QSqlQuery* query = Statement(Values, error);
    if (!query)
        return {error};
    for (int i = 0; i < static_cast<int>(Values.size()); ++i)
        query->bindValue(i, Values[i].second);
    if (!query->exec())
        return {Store::ErrorOf(*query)};
    return {};
}

QSqlQuery* TImportInserter::Statement(const Store::TColumnValues& Values, QString& Error)
{
    if (!Error_.isEmpty()) {
        Error = Error_;
        return nullptr;
    }
    QStringList columns;
    for (const auto& [column, value] : Values) {
        if (!Columns_.contains(column)) {
            Error = QStringLiteral("%1 has no column %2 to import into.")
                        .arg(QLatin1String(TableName(Table_)), column);
            return nullptr;
        }
        columns << '"' + column + '"';
    }
    const QString key = columns.join(u',');
    auto found = Statements_.find(key);
    if (found != Statements_.end())
        return &found->second;

    QSqlQuery query = Store::NewQuery(Database_);
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(QLatin1String(TableName(Table_)))
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(QLatin1String(TableName(Table_)), key,
                       QStringList(columns.size(), QStringLiteral("?")).join(u','));
    if (!query.prepare(sql)) {
        Error = Store::ErrorOf(query);
        return nullptr;
    }
    return &Statements_.emplace(key, std::move(query)).first->second;
}
