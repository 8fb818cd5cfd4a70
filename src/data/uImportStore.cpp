/*
 * Inserts imported rows into the products or customers table, where the rows may fill different
 * columns. The constructor reads which columns may be written; Insert then finds or prepares a
 * statement for the row's exact columns, binds the values and runs it. Prepared statements are
 * kept for the inserter's life, and the last one used is tried first. No transaction is opened
 * here, so grouping the rows is up to the caller.
 */
#include "uImportStore.h"

#include "data/uOrders.h"

#include <QSqlRecord>

namespace {

const char* TableName(TImportTable Table)
{
    return Table == TImportTable::Products ? "Products" : "Customers";
}

// Names must agree in sequence as well as in content, because Insert pairs values with parameters
// by index. The same columns in another sequence get a statement of their own.
bool Matches(const QStringList& Columns, const Store::TColumnValues& Values)
{
    if (Columns.size() != static_cast<qsizetype>(Values.size()))
        return false;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        if (Columns[i] != Values[static_cast<std::size_t>(i)].first)
            return false;
    }
    return true;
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
    // The names come from the result's description and no row is fetched, so an empty table gives
    // them too.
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
    // A constructor has no result to return, so the reason is kept and every later Insert fails
    // with it.
    Error_ = fields.Error;
    for (const QString& field : fields.Rows)
        FieldNames_ << field;
    // FieldNames_ stays as the look-up gave it; Columns_ is the wider list of what a row may
    // write, with the product columns added below.
    Columns_ = FieldNames_;
    if (Table == TImportTable::Products)
        Columns_ << QStringLiteral("CategoryID") << QStringLiteral("PriceCurrency1")
                 << QStringLiteral("PriceCurrency2") << QStringLiteral("PriceCurrency3");
}

TStoreResult TImportInserter::Insert(const Store::TColumnValues& Values)
{
    QString error;
    TStatement* statement = Statement(Values, error);
    if (!statement)
        return {error};
    // By name: Qt binds a name faster than a position, which it turns into a name first.
    for (std::size_t i = 0; i < Values.size(); ++i)
        statement->Query.bindValue(statement->Parameters[static_cast<qsizetype>(i)],
                                   Values[i].second);
    // Values has just the statement's columns, so every parameter was bound anew and nothing of
    // the previous row is left in it.
    if (!statement->Query.exec())
        return {Store::ErrorOf(statement->Query)};
    return {};
}

TImportInserter::TStatement* TImportInserter::Statement(const Store::TColumnValues& Values,
                                                        QString& Error)
{
    if (!Error_.isEmpty()) {
        Error = Error_;
        return nullptr;
    }
    // Most files fill the same columns in every row.
    if (Last_ && Matches(Last_->first, Values))
        return &Last_->second;
    QStringList columns;
    columns.reserve(static_cast<qsizetype>(Values.size()));
    for (const auto& [column, value] : Values)
        columns << column;
    auto found = Statements_.find(columns);
    if (found != Statements_.end()) {
        // Last_ points at an element inside Statements_, so that container must not move its
        // elements when others are added.
        Last_ = &*found;
        return &found->second;
    }

    TStatement statement{Store::NewQuery(Database_), {}};
    QStringList quoted;
    for (const QString& column : columns) {
        // Column names become part of the SQL text and can't be bound, so only names from the
        // known list pass. The comparison heeds letter case.
        if (!Columns_.contains(column)) {
            Error = QStringLiteral("%1 has no column %2 to import into.")
                        .arg(QLatin1String(TableName(Table_)), column);
            return nullptr;
        }
        quoted << '"' + column + '"';
        statement.Parameters << ":p_" + column;
    }
    // For CategoryID and PriceCurrency1 this gives insert into Products
    // ("CategoryID","PriceCurrency1") values (:p_CategoryID,:p_PriceCurrency1). A row without
    // columns needs the other form, since SQLite rejects empty lists.
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(QLatin1String(TableName(Table_)))
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(QLatin1String(TableName(Table_)), quoted.join(u','),
                       statement.Parameters.join(u','));
    if (!statement.Query.prepare(sql)) {
        Error = Store::ErrorOf(statement.Query);
        return nullptr;
    }
    // Stored only once prepared, so a statement found again is ready to bind; a failed one is
    // built afresh at the next row.
    Last_ = &*Statements_.emplace(columns, std::move(statement)).first;
    return &Last_->second;
}
