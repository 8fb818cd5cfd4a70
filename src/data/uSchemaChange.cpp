/*
 * Changes tables of an open SQLite database: creates them, adds and drops columns, and gives
 * columns new defaults by rebuilding the table. Creating and adding take their declarations from
 * the schema in code, while a rebuild reads them back from the database file, because a table
 * there may differ from the current layout. A rebuild reads the old table's indexes, triggers and
 * key sequence before dropping it, and puts them back once the new table bears the old name.
 * Errors travel as text, and the first one ends the operation.
 */
#include "uSchemaChange.h"

#include "data/uSchema.h"
#include "data/uWriteScope.h"

#include <algorithm>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace SchemaChange {
namespace {

// A quote inside the name is doubled so that it cannot end the identifier early: a"b becomes
// "a""b". The replacement works on a copy, leaving the caller's string as it was.
QString Quoted(const QString& Identifier)
{
    return QLatin1Char('"') + QString(Identifier).replace('"', "\"\"") + QLatin1Char('"');
}

// An empty result stands for success, so a failure must carry some text even when no reason came
// with it.
TStoreResult Failure(const QString& Reason)
{
    return {Reason.isEmpty() ? QStringLiteral("The database reported an unknown error.") : Reason};
}

// Runs one statement without bound values, so names and literals must already be quoted in Sql.
TStoreResult Execute(const QSqlDatabase& Database, const QString& Sql)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (query.exec(Sql))
        return {};
    return Failure(Store::ErrorOf(query));
}

// The schema's column Column of table Table, or nullptr (with the reason in Error).
const Schema::TColumn* SchemaColumn(const QString& Table, const QString& Column, QString& Error)
{
    const Schema::TTable* table = Schema::FindTable(Table);
    if (!table) {
        Error = QStringLiteral("The table %1 is not part of the database layout.").arg(Table);
        return nullptr;
    }
    for (const Schema::TColumn& column : table->Columns) {
        // SQLite matches column names without regard to case, so the lookup does too.
        if (column.Name.compare(Column, Qt::CaseInsensitive) == 0)
            return &column;
    }
    Error = QStringLiteral("The table %1 has no column %2 in the database layout.")
                .arg(table->Name, Column);
    return nullptr;
}

// One column of a table as it is declared in the database file.
struct TDeclaredColumn {
    QString Name;
    QString Type;
    QString Collation; // empty: SQLite's default
    bool NotNull = false;
    QString Default;     // the literal as written; empty: none
    int KeyPosition = 0; // 1.. within the primary key, 0 when not part of it
    bool AutoIncrement = false;
};

// The name of the table as the file spells it; empty when there is no such table.
QString StoredTableName(const QSqlDatabase& Database, const QString& Table, QString& Error)
{
    QSqlQuery query = Store::NewQuery(Database);
    // The later lookups in sqlite_master and sqlite_sequence compare names exactly, so a caller's
    // "orders" has to become the file's "Orders" before they run.
    query.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name = :p_Table "
                  "COLLATE NOCASE");
    query.bindValue(":p_Table", Table);
    if (!query.exec()) {
        Error = Store::ErrorOf(query);
        return {};
    }
    if (query.next())
        return query.value(0).toString();
    Error = QStringLiteral("There is no table %1.").arg(Table);
    return {};
}

// Collation and AUTOINCREMENT are not in PRAGMA table_info: SQLite's column metadata knows.
bool ReadMetadata(sqlite3* Db, const QString& Table, TDeclaredColumn& Column, QString& Error)
{
    // The type, NOT NULL and key answers are only received here: DeclaredColumns has them from
    // table_info already. The strings belong to SQLite, so the collation is copied into a QString
    // below.
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0;
    int key = 0;
    int autoIncrement = 0;
    // The UTF-8 temporaries live until the end of this whole expression, which keeps their
    // pointers valid for the length of the call.
    const int code = sqlite3_table_column_metadata(Db, "main", Table.toUtf8().constData(),
                                                   Column.Name.toUtf8().constData(), &type,
                                                   &collation, &notNull, &key, &autoIncrement);
    if (code != SQLITE_OK) {
        Error = QString::fromUtf8(sqlite3_errmsg(Db));
        return false;
    }
    const QString name = QString::fromUtf8(collation);
    // SQLite reports BINARY for a column declared without a collation. Leaving the field empty
    // then keeps a needless COLLATE clause out of the new declaration, while NOCASE is carried
    // over.
    if (name.compare("BINARY", Qt::CaseInsensitive) != 0)
        Column.Collation = name;
    Column.AutoIncrement = autoIncrement != 0;
    return true;
}

// Works in two passes: table_info gives the columns in table order, then ReadMetadata fills in
// what it lacks. An unknown table yields no rows rather than an SQL error, so an empty result can
// come with an empty Error; Rebuild treats both as failure.
std::vector<TDeclaredColumn> DeclaredColumns(const QSqlDatabase& Database, const QString& Table,
                                             QString& Error)
{
    std::vector<TDeclaredColumn> columns;
    {
        // The inner block ends this query before the raw connection handle is used below.
        QSqlQuery query = Store::NewQuery(Database);
        if (!query.exec("PRAGMA table_info(" + Quoted(Table) + ")")) {
            Error = Store::ErrorOf(query);
            return {};
        }
        while (query.next()) {
            TDeclaredColumn column;
            column.Name = query.value(1).toString();
            column.Type = query.value(2).toString();
            column.NotNull = query.value(3).toInt() != 0;
            // SQLite hands the default back as SQL text: an empty-string default arrives as two
            // quote characters and so differs from no default, which is NULL and reads as an empty
            // string.
            column.Default = query.value(4).toString();
            column.KeyPosition = query.value(5).toInt();
            columns.push_back(column);
        }
    }
    sqlite3* db = Store::SqliteHandle(Database);
    if (!db) {
        Error = QStringLiteral("The database is not connected.");
        return {};
    }
    for (TDeclaredColumn& column : columns) {
        if (!ReadMetadata(db, Table, column, Error))
            return {};
    }
    return columns;
}

// Builds the new table's declaration from the fields of TDeclaredColumn alone. A name VARCHAR(50)
// column with its collation and default becomes "Name" VARCHAR(50) COLLATE NOCASE DEFAULT ''.
QString CreateStatement(const QString& Table, const std::vector<TDeclaredColumn>& Columns)
{
    QStringList declarations;
    // One empty slot per column, filled by key position, since the key's order may differ from the
    // column order. With A at position 2 and B at position 1, the result is PRIMARY KEY ("B",
    // "A").
    QStringList keyColumns(static_cast<int>(Columns.size()));
    bool keyInline = false;
    for (const TDeclaredColumn& column : Columns) {
        QString declaration = Quoted(column.Name);
        if (!column.Type.isEmpty())
            declaration += ' ' + column.Type;
        // AUTOINCREMENT can only be declared on the column itself.
        if (column.AutoIncrement) {
            declaration += " PRIMARY KEY AUTOINCREMENT";
            keyInline = true;
        }
        if (!column.Collation.isEmpty())
            declaration += " COLLATE " + column.Collation;
        if (column.NotNull)
            declaration += " NOT NULL";
        if (!column.Default.isEmpty())
            declaration += " DEFAULT " + column.Default;
        declarations << declaration;
        if (column.KeyPosition > 0)
            keyColumns[column.KeyPosition - 1] = Quoted(column.Name);
    }
    // Slots that no key column filled are dropped; a quoted name is never empty, so no real entry
    // goes with them.
    keyColumns.removeAll(QString());
    // A key already declared inline must not be repeated, as SQLite refuses a second primary key.
    // A lone INTEGER key without AUTOINCREMENT still stands for the rowid when declared this way.
    if (!keyInline && !keyColumns.isEmpty())
        declarations << "PRIMARY KEY (" + keyColumns.join(", ") + ")";
    return "CREATE TABLE " + Quoted(Table) + " (" + declarations.join(", ") + ")";
}

// Gives the columns named in Defaults their new default; false (with the reason) when the
// table lacks one of them.
bool ApplyDefaults(std::vector<TDeclaredColumn>& Columns, const QString& Table,
                   const std::vector<TColumnDefault>& Defaults, QString& Error)
{
    // Only the list in memory changes here, so a missing column is found before any SQL has
    // altered the file. If a column is named twice the later literal wins, and an empty literal
    // removes the default.
    for (const auto& [name, literal] : Defaults) {
        bool found = false;
        for (TDeclaredColumn& column : Columns) {
            if (column.Name.compare(name, Qt::CaseInsensitive) == 0) {
                column.Default = literal;
                found = true;
            }
        }
        if (!found) {
            Error = QStringLiteral("The table %1 has no column %2.").arg(Table, name);
            return false;
        }
    }
    return true;
}

// The statements that make the table's own indexes and triggers; those SQLite makes for
// its constraints have none and come back with the new table.
QStringList DependentStatements(const QSqlDatabase& Database, const QString& Table, QString& Error)
{
    QStringList statements;
    QSqlQuery query = Store::NewQuery(Database);
    // Creation order is kept by sorting on rowid. The statements are returned as stored and name
    // the original table, so they can run only once the rebuilt table has that name.
    query.prepare("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                  "AND tbl_name = :p_Table AND sql IS NOT NULL ORDER BY rowid");
    query.bindValue(":p_Table", Table);
    if (!query.exec()) {
        Error = Store::ErrorOf(query);
        return {};
    }
    while (query.next())
        statements << query.value(0).toString();
    return statements;
}

// The table's AUTOINCREMENT sequence: the highest key ever handed out, which can be above
// the highest key still there. Invalid when the table has none yet.
QVariant Sequence(const QSqlDatabase& Database, const QString& Table, QString& Error)
{
    QSqlQuery query = Store::NewQuery(Database);
    // SQLite makes sqlite_sequence only when a table with AUTOINCREMENT is first created, so
    // Rebuild asks for the sequence only when the table has such a column.
    query.prepare("SELECT seq FROM sqlite_sequence WHERE name = :p_Table");
    query.bindValue(":p_Table", Table);
    if (!query.exec()) {
        Error = Store::ErrorOf(query);
        return {};
    }
    return query.next() ? query.value(0) : QVariant();
}

// Puts back the sequence read before the rebuild. If key 12 was the last handed out but 9 is the
// highest left, copying gives 9; restoring 12 makes the next key 13, so 10 to 12 are not reused.
TStoreResult RestoreSequence(const QSqlDatabase& Database, const QString& Table,
                             const QVariant& Sequence)
{
    // Copying the rows gave the new table a sequence of its highest key (0 when empty).
    TStoreResult done =
        Execute(Database, "DELETE FROM sqlite_sequence WHERE name = " + TextLiteral(Table));
    // The old entry is deleted first because sqlite_sequence does not enforce unique names.
    // Without a former sequence, having no entry is the right final state.
    if (!done.Ok() || !Sequence.isValid())
        return done;
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("INSERT INTO sqlite_sequence (name, seq) VALUES (:p_Table, :p_Seq)");
    query.bindValue(":p_Table", Table);
    query.bindValue(":p_Seq", Sequence);
    return query.exec() ? TStoreResult{} : Failure(Store::ErrorOf(query));
}

// The rebuild itself, inside the caller's savepoint.
TStoreResult Rebuild(const QSqlDatabase& Database, const QString& Table,
                     const std::vector<TColumnDefault>& Defaults)
{
    QString error;
    const QString table = StoredTableName(Database, Table, error);
    if (table.isEmpty())
        return Failure(error);
    std::vector<TDeclaredColumn> columns = DeclaredColumns(Database, table, error);
    // Without columns there is nothing to rebuild; if no reason came with that, Failure supplies
    // its general text.
    if (columns.empty() || !ApplyDefaults(columns, table, Defaults, error))
        return Failure(error);
    // An empty list is a normal answer, as is an invalid sequence, so failure of these two reads
    // shows only in error, which is checked once after both.
    const QStringList dependents = DependentStatements(Database, table, error);
    const bool counted = std::any_of(columns.begin(), columns.end(),
                                     [](const TDeclaredColumn& c) { return c.AutoIncrement; });
    const QVariant sequence = counted ? Sequence(Database, table, error) : QVariant();
    if (!error.isEmpty())
        return Failure(error);

    QStringList names;
    // The same name list serves both sides of the copy, so each value lands in its own column.
    for (const TDeclaredColumn& column : columns)
        names << Quoted(column.Name);
    // If a table with this name exists already, the CREATE fails and the rebuild ends before the
    // original is touched.
    const QString work = table + "_rebuild";
    // The order matters: rows are copied before the drop, and the drop frees the name for the
    // rename. The indexes come last because their names are taken while the old table exists.
    QStringList statements = {
        CreateStatement(work, columns),
        "INSERT INTO " + Quoted(work) + " (" + names.join(", ") + ") SELECT " + names.join(", ") +
            " FROM " + Quoted(table),
        "DROP TABLE " + Quoted(table),
        "ALTER TABLE " + Quoted(work) + " RENAME TO " + Quoted(table),
    };
    statements << dependents;
    for (const QString& sql : statements) {
        const TStoreResult done = Execute(Database, sql);
        if (!done.Ok())
            return done;
    }
    return counted ? RestoreSequence(Database, table, sequence) : TStoreResult{};
}

} // namespace

TStoreResult CreateTable(const QSqlDatabase& Database, const QString& Table,
                         const QStringList& Columns)
{
    const Schema::TTable* table = Schema::FindTable(Table);
    if (!table)
        return Failure(
            QStringLiteral("The table %1 is not part of the database layout.").arg(Table));
    QStringList declarations;
    QString error;
    // Every name is looked up before any SQL runs, so an unknown column creates nothing. An empty
    // list ends as a syntax error from SQLite.
    for (const QString& name : Columns) {
        const Schema::TColumn* column = SchemaColumn(Table, name, error);
        if (!column)
            return Failure(error);
        declarations << Schema::ColumnDeclaration(*column);
    }
    return Execute(Database,
                   "CREATE TABLE " + Quoted(table->Name) + " (" + declarations.join(", ") + ")");
}

TStoreResult AddColumn(const QSqlDatabase& Database, const QString& Table, const QString& Column)
{
    QString error;
    const Schema::TColumn* found = SchemaColumn(Table, Column, error);
    if (!found)
        return Failure(error);
    // A copy, because the schema's own entry is shared and must keep its default.
    Schema::TColumn column = *found;
    // SQLite fills existing rows with an added column's default and refuses NOT NULL without a
    // non-null one. Clearing both lets old rows read NULL; Yes/No keeps its 0.
    if (column.Kind != Schema::TColumnKind::YesNo) {
        column.Default.clear();
        column.NotNull = false;
    }
    return Execute(Database, "ALTER TABLE " + Quoted(Table) + " ADD COLUMN " +
                                 Schema::ColumnDeclaration(column));
}

// The schema is not consulted, so a column that the current layout no longer lists can be dropped.
TStoreResult DropColumn(const QSqlDatabase& Database, const QString& Table, const QString& Column)
{
    return Execute(Database, "ALTER TABLE " + Quoted(Table) + " DROP COLUMN " + Quoted(Column));
}

TStoreResult SetDefaults(const QSqlDatabase& Database, const QString& Table,
                         const std::vector<TColumnDefault>& Defaults)
{
    // The rebuild takes several statements, so it gets a scope of its own; each failure path
    // returns without reaching Commit.
    TWriteScope scope(Database);
    if (!scope.Active())
        return Failure(scope.Error());
    const TStoreResult rebuilt = Rebuild(Database, Table, Defaults);
    if (!rebuilt.Ok())
        return rebuilt;
    if (!scope.Commit())
        return Failure(scope.Error());
    return {};
}

bool HasPrimaryKey(const QSqlDatabase& Database, const QString& Table, const QString& Column)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec("PRAGMA table_info(" + Quoted(Table) + ")"))
        return false;
    bool columnIsKey = false;
    int keyColumns = 0;
    while (query.next()) {
        if (query.value(5).toInt() == 0)
            continue;
        ++keyColumns;
        columnIsKey =
            columnIsKey || query.value(1).toString().compare(Column, Qt::CaseInsensitive) == 0;
    }
    // The column must be the whole key: with a key of A and B, asking for A alone gives false.
    return columnIsKey && keyColumns == 1;
}

// Doubles each apostrophe so that it stays part of the text; used where a value is placed in the
// SQL itself instead of being bound.
QString TextLiteral(const QString& Text)
{
    return QLatin1Char('\'') + QString(Text).replace('\'', "''") + QLatin1Char('\'');
}

} // namespace SchemaChange
