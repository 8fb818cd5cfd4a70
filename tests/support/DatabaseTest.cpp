/*
 * Gives each test a fresh database and a connection through the shared dmOrders, and runs SQL for
 * it. SetUp creates the file, then the data module if there is none, then connects; TearDown
 * undoes this in reverse. The row and value helpers go through Exec, which uses the connection
 * dmOrders holds, so they work only between a successful SetUp and TearDown. CategoriesIn is apart
 * from this and opens a connection of its own.
 */
#include "DatabaseTest.h"

#include "core/uPaths.h"
#include "data/uOrders.h"
#include "data/uSchema.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

void DatabaseTest::SetUp()
{
    QuillmarkTest::SetUp();
    // A fatal failure in the base class only returns from its own SetUp, so it has to be checked
    // before going on.
    if (HasFatalFailure())
        return;
    QString error;
    ASSERT_TRUE(CreateStarterDatabase(DatabasePath(), &error)) << error.toStdString();
    if (!dmOrders) {
        dmOrders = new TdmOrders;
        OwnsDataModule_ = true;
    }
    ASSERT_TRUE(dmOrders->Connect(DatabasePath(), &error)) << error.toStdString();
    DatabaseLocation = DatabasePath();
}

void DatabaseTest::TearDown()
{
    // TearDown also runs after a SetUp that failed early, when dmOrders may still be null.
    if (dmOrders)
        dmOrders->Disconnect();
    if (OwnsDataModule_) {
        delete dmOrders;
        dmOrders = nullptr;
        OwnsDataModule_ = false;
    }
    DatabaseLocation.clear();
    QuillmarkTest::TearDown();
}

QString DatabaseTest::DatabasePath() const
{
    return DataFolder + "TarnwellQuillmark.mdb";
}

QSqlDatabase DatabaseTest::Db()
{
    return dmOrders->dbTarnwell();
}

QSqlQuery DatabaseTest::Exec(const QString& Sql, const QVariantMap& Values)
{
    QSqlQuery query(Db());
    const bool prepared = query.prepare(Sql);
    EXPECT_TRUE(prepared) << query.lastError().text().toStdString() << "\n" << Sql.toStdString();
    for (auto it = Values.begin(); it != Values.end(); ++it)
        query.bindValue(":" + it.key(), it.value());
    const bool ran = prepared && query.exec();
    // When prepare has failed, this check passes on purpose, so one bad statement is reported once
    // and not twice.
    EXPECT_TRUE(!prepared || ran) << query.lastError().text().toStdString() << "\n"
                                  << Sql.toStdString();
    return query;
}

// Each key serves both as quoted column name and as placeholder, so {City: "York"} gives ("City")
// VALUES (:City). An empty map needs DEFAULT VALUES, as an empty column list is not valid SQL.
int DatabaseTest::InsertRow(const QString& Table, const QVariantMap& Values)
{
    QStringList columns;
    QStringList holders;
    for (auto it = Values.begin(); it != Values.end(); ++it) {
        columns << "\"" + it.key() + "\"";
        holders << ":" + it.key();
    }
    const QString sql = columns.isEmpty() ? "INSERT INTO \"" + Table + "\" DEFAULT VALUES"
                                          : "INSERT INTO \"" + Table + "\" (" + columns.join(", ") +
                                                ") VALUES (" + holders.join(", ") + ")";
    return LastInsertId(Exec(sql, Values));
}

QVariant DatabaseTest::Scalar(const QString& Sql, const QVariantMap& Values)
{
    QSqlQuery query = Exec(Sql, Values);
    return query.next() ? query.value(0) : QVariant();
}

int DatabaseTest::RowCount(const QString& Table)
{
    return Scalar("SELECT COUNT(*) FROM \"" + Table + "\"").toInt();
}

QString DatabaseTest::TableRows(const QStringList& Tables)
{
    QStringList rows;
    for (const QString& table : Tables) {
        QSqlQuery query = Exec("select * from \"" + table + "\" order by 1");
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                cells << query.value(i).toString();
            rows << cells.join('|');
        }
    }
    return rows.join('\n');
}

QStringList DatabaseTest::CategoriesIn(const QString& File)
{
    // The inner block destroys the query and the connection object before removeDatabase, which
    // must not run while either is alive. The name "peek" keeps this connection apart from the
    // others. A file that does not open gives an empty list and no failure.
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(File);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery query("select CategoryName from Categories order by CategoryID", db);
            while (query.next())
                names << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("peek");
    return names;
}
