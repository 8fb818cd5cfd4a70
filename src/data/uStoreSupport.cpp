/*
 * Builds and runs the statements that the stores hand over, and turns each outcome into a result
 * struct with either a value or the database's reason. The writes ask ReadyToWrite first, then
 * prepare, bind and execute; the key look-ups end in FirstKey and skip that question. Table, key
 * and column names become part of the SQL text, so they must be fixed names from code, while
 * values are bound. FindOrAddText and DeleteUnlessUsed run these pieces inside a TWriteScope and
 * keep a change only by reaching Commit.
 */
#include "uStoreSupport.h"

#include "data/uOrders.h"
#include "data/uWriteScope.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <sqlite3.h>

namespace Store {

QString WholeText(const QString& Text)
{
    return Text.isNull() ? QStringLiteral("") : Text;
}

QString StoredText(const QString& Text)
{
    // Cutting comes first: left() of a null text is null again, and WholeText then makes it an
    // empty one. A text of 300 characters comes back with 255, one of 10 unchanged.
    return WholeText(Text.left(MaxTextLength));
}

QVariant YesNo(bool Value)
{
    return Value ? 1 : 0;
}

QSqlQuery NewQuery(const QSqlDatabase& Database)
{
    QSqlQuery query(Database);
    // Has to be set before the query runs. The driver then need not keep rows already passed, so
    // callers can step with next() but not go back.
    query.setForwardOnly(true);
    return query;
}

sqlite3* SqliteHandle(const QSqlDatabase& Database)
{
    const QVariant handle = Database.driver() ? Database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so data() is the address of a sqlite3*; the type name
    // tested above is what makes this cast valid. The connection still owns the handle.
    return *static_cast<sqlite3* const*>(handle.data());
}

QString ReadyToWrite(const QSqlDatabase& Database)
{
    // Copies of a QSqlDatabase share one connection, so what is done through this non-const copy
    // reaches the caller's connection too.
    QSqlDatabase connection = Database;
    QString error;
    ReopenForWriting(connection, &error);
    return error;
}

QString ErrorOf(const QSqlQuery& Query)
{
    const QString text = Query.lastError().text();
    // The result structs read an empty Error as success, so a failure without a text of its own
    // needs this one.
    return text.trimmed().isEmpty() ? QStringLiteral("The database could not be read.") : text;
}

TRowsResult Run(const QSqlDatabase& Database, const TStatement& Statement)
{
    // Asked before the query is made, because a query does not outlive the closing of its
    // connection.
    if (const QString refused = ReadyToWrite(Database); !refused.isEmpty())
        return {-1, refused};
    QSqlQuery query = NewQuery(Database);
    if (!query.prepare(Statement.Sql))
        return {-1, ErrorOf(query)};
    if (!Statement.Parameter.isEmpty())
        query.bindValue(Statement.Parameter, Statement.Value);
    if (!query.exec())
        return {-1, ErrorOf(query)};
    // An update that matches no row gives 0, which Ok() still counts as success.
    return {query.numRowsAffected(), QString()};
}

TKeyResult InsertRow(const QSqlDatabase& Database, const QString& Table,
                     const TColumnValues& Values)
{
    if (const QString refused = ReadyToWrite(Database); !refused.isEmpty())
        return {-1, refused};
    QStringList columns;
    QStringList parameters;
    // The column CategoryName gives "CategoryName" and :p_CategoryName. Without columns the
    // statement would read "() values ()", which SQLite refuses, so Values must not be empty.
    for (const auto& [column, value] : Values) {
        columns << '"' + column + '"';
        parameters << ":p_" + column;
    }
    QSqlQuery query = NewQuery(Database);
    if (!query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(Table, columns.join(", "), parameters.join(", "))))
        return {-1, ErrorOf(query)};
    for (const auto& [column, value] : Values)
        query.bindValue(":p_" + column, value);
    if (!query.exec())
        return {-1, ErrorOf(query)};
    const int key = LastInsertId(query);
    // Counts as a failure although the insert ran, so a caller inside a transaction should leave
    // without committing.
    if (key <= 0)
        return {-1, QStringLiteral("The new row has no key.")};
    return {key, QString()};
}

TRowsResult UpdateRow(const QSqlDatabase& Database, const char* Table, const char* KeyColumn,
                      int Key, const TColumnValues& Values)
{
    if (Values.empty())
        return {0, QString()};
    if (const QString refused = ReadyToWrite(Database); !refused.isEmpty())
        return {-1, refused};
    QStringList assignments;
    for (const auto& [column, value] : Values)
        assignments << QStringLiteral("\"%1\"=:p_%1").arg(column);
    QSqlQuery query = NewQuery(Database);
    if (!query.prepare(QStringLiteral("update %1 set %2 where \"%3\"=:p_RowKey")
                           .arg(QLatin1String(Table), assignments.join(QStringLiteral(", ")),
                                QLatin1String(KeyColumn))))
        return {-1, ErrorOf(query)};
    for (const auto& [column, value] : Values)
        query.bindValue(":p_" + column, value);
    // The key shares the ":p_" names with the columns, so no column given may be called RowKey.
    query.bindValue(QStringLiteral(":p_RowKey"), Key);
    if (!query.exec())
        return {-1, ErrorOf(query)};
    return {query.numRowsAffected(), QString()};
}

namespace {

// Expects a query already prepared and bound. The look-ups do not test prepare(): a statement that
// was refused there fails at exec() here.
TKeyResult FirstKey(QSqlQuery& Query)
{
    if (!Query.exec())
        return {-1, ErrorOf(Query)};
    TKeyResult result;
    // Without a row the result keeps Key -1 and an empty Error, so it is neither Found() nor
    // Failed().
    if (Query.next())
        result.Key = Query.value(0).toInt();
    return result;
}

} // namespace

TKeyResult FindKeyByText(const QSqlDatabase& Database, const QString& Sql, const QString& Text)
{
    QSqlQuery query = NewQuery(Database);
    query.prepare(Sql);
    // Bound by position, so Sql may give its one parameter any name.
    query.bindValue(0, StoredText(Text));
    return FirstKey(query);
}

TKeyResult FindKeyByTexts(const QSqlDatabase& Database, const QString& Sql,
                          std::initializer_list<std::pair<QString, QString>> Texts)
{
    QSqlQuery query = NewQuery(Database);
    query.prepare(Sql);
    for (const auto& [parameter, text] : Texts)
        query.bindValue(parameter, StoredText(text));
    return FirstKey(query);
}

TKeyResult FindOrAddText(const QSqlDatabase& Database, const char* Table, const char* Key,
                         const char* TextColumn, const QString& Text)
{
    const QString find =
        QStringLiteral("select %1 from %2 where %3=:p_Text order by %1")
            .arg(QLatin1String(Key), QLatin1String(Table), QLatin1String(TextColumn));
    // Looking first without a transaction spares a text that is already there the wait for the
    // write lock.
    TKeyResult found = FindKeyByText(Database, find, Text);
    if (found.Failed() || found.Found())
        return found;

    TWriteScope scope(Database);
    if (!scope.Active())
        return {-1, scope.Error()};
    found = FindKeyByText(Database, find, Text);
    if (found.Failed() || found.Found())
        return found;
    const TKeyResult added =
        InsertRow(Database, QLatin1String(Table), {{QLatin1String(TextColumn), StoredText(Text)}});
    if (added.Failed())
        return added;
    if (!scope.Commit())
        return {-1, scope.Error()};
    return added;
}

TDeleteOutcome DeleteUnlessUsed(const QSqlDatabase& Database,
                                std::initializer_list<TStatement> Checks, const TStatement& Delete)
{
    TWriteScope scope(Database);
    if (!scope.Active())
        return {TDeleteResult::Failed, false, scope.Error()};
    for (const TStatement& check : Checks) {
        QSqlQuery query = NewQuery(Database);
        query.prepare(check.Sql);
        // Bound without the test for an empty name that Run makes, so each check needs a
        // parameter.
        query.bindValue(check.Parameter, check.Value);
        // Unchecked is not unused: refuse rather than delete a row that may be in use.
        if (!query.exec())
            return {TDeleteResult::Failed, true, ErrorOf(query)};
        if (query.next())
            return {TDeleteResult::InUse, false, QString()};
    }
    const TRowsResult deleted = Run(Database, Delete);
    if (!deleted.Ok())
        return {TDeleteResult::Failed, false, deleted.Error};
    if (!scope.Commit())
        return {TDeleteResult::Failed, false, scope.Error()};
    return {deleted.Rows > 0 ? TDeleteResult::Deleted : TDeleteResult::NotFound, false, QString()};
}

} // namespace Store
