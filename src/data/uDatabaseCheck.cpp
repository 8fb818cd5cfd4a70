/*
 * Compares a database's tables and columns with the schema in code, and tests whether the database
 * can be changed. Names come from SQLite's own catalogue as lower-cased sets, in which the
 * schema's names are then looked up. The test of change works on a private connection: it runs the
 * same comparison to recognise the database, and only then creates and drops a table.
 */
#include "uDatabaseCheck.h"

#include "data/uOrders.h"
#include "data/uSchema.h"
#include "data/uStoreSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <unistd.h>

namespace {

// The lower-cased names that Sql lists in its column Field; false on failure.
bool ReadNames(const QSqlDatabase& Database, const QString& Sql, const char* Field,
               QSet<QString>& Names, QString& Error)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec(Sql)) {
        Error = Store::ErrorOf(query);
        return false;
    }
    // Adds to Names without clearing it, so each caller passes a fresh set.
    while (query.next())
        Names.insert(query.value(Field).toString().toLower());
    return true;
}

QString Quoted(const QString& Name)
{
    // replace changes its string in place, hence the copy. The name a"b becomes "a""b", which
    // SQLite reads as one identifier.
    return '"' + QString(Name).replace('"', "\"\"") + '"';
}

bool Fail(QString* Error, const QString& Reason)
{
    // Error may be null when the caller wants no reason; the result is false either way, so
    // callers can return it directly.
    if (Error)
        *Error = Reason;
    return false;
}

bool CreateAndDropTable(const QSqlDatabase& Database, QString* Error)
{
    QSqlQuery query = Store::NewQuery(Database);
    for (const char* sql :
         {"CREATE TABLE TestTable (TestRecord VarChar(255) NULL)", "DROP TABLE TestTable"}) {
        if (!query.exec(QString::fromLatin1(sql)))
            return Fail(Error, Store::ErrorOf(query));
    }
    return true;
}

bool Accessible(const QString& Path, int Mode)
{
    // access returns 0 when all the rights in Mode are granted, and it takes the path in the file
    // system's encoding.
    return !Path.isEmpty() && ::access(QFile::encodeName(Path).constData(), Mode) == 0;
}

} // namespace

TSchemaGaps FindSchemaGaps(const QSqlDatabase& Database)
{
    TSchemaGaps gaps;
    QSet<QString> tables;
    // Views would answer a select as well, but the program also writes into its tables.
    if (!ReadNames(Database, "select name from sqlite_master where type='table'", "name", tables,
                   gaps.Error))
        return gaps;
    for (const Schema::TTable& table : Schema::Tables()) {
        if (!tables.contains(table.Name.toLower())) {
            gaps.Tables << table.Name;
            // A missing table is reported once, by its own name, and not again through each of its
            // columns.
            continue;
        }
        QSet<QString> columns;
        if (!ReadNames(Database, "pragma table_info(" + Quoted(table.Name) + ")", "name", columns,
                       gaps.Error))
            return gaps;
        for (const Schema::TColumn& column : table.Columns) {
            if (!column.Optional && !columns.contains(column.Name.toLower()))
                gaps.Columns << table.Name + "." + column.Name;
        }
    }
    return gaps;
}

TDatabaseAccess CheckDatabaseAccess(const QString& Path)
{
    const QFileInfo file(Path);
    // For /data/shop.db this tests the file itself and then the folder /data; creating a file in a
    // folder needs the right to enter it as well as to write.
    return {Accessible(file.absoluteFilePath(), W_OK),
            Accessible(file.absolutePath(), W_OK | X_OK)};
}

bool CheckDatabaseChangeable(const QString& FileName, QString* Error)
{
    // addDatabase replaces a connection of the same name, so a random name keeps this one apart
    // from those already open.
    const QString connection = "QuillmarkProbe-" + QUuid::createUuid().toString(QUuid::Id128);
    bool changeable = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", connection);
        if (OpenExistingDatabase(database, FileName, Error)) {
            // SQLite takes an empty file for an empty database and would write one into it;
            // every version of ours has the orders table.
            const TSchemaGaps gaps = FindSchemaGaps(database);
            // After a failed read the list of missing tables is incomplete, so the error is tested
            // before a table's absence is judged.
            if (!gaps.Error.isEmpty())
                Fail(Error, gaps.Error);
            else if (gaps.Tables.contains(QStringLiteral("Quillmark")))
                Fail(Error, FileName + " is not a database of this program.");
            else
                changeable = CreateAndDropTable(database, Error);
            database.close();
        }
    }
    // Qt expects no QSqlDatabase object of a connection to be alive when it is removed; the block
    // above exists to end that object's life first.
    QSqlDatabase::removeDatabase(connection);
    return changeable;
}
