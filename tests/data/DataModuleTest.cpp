/*
 * Runs the order database layer against real SQLite files: connecting, the named queries,
 * transactions and the move from a read-only connection to a writable one. Most of it goes through
 * the shared dmOrders connection, which the tests reconnect, make read-only or block from a second
 * connection to reach each state. Rows are written with the test helpers and read back through the
 * same connection. A refused step must give a reason and leave both the data and a working
 * connection as they were.
 */
#include "core/uPaths.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "data/uSchema.h"
#include "data/uTransaction.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"

#include <functional>
#include <map>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <set>

namespace {

class DataModuleTest : public DatabaseTest {
protected:
    // Row counts of every table, to show that a statement touched nothing.
    static std::map<QString, int> Counts()
    {
        std::map<QString, int> counts;
        // The table names come from the schema, so a table added there is counted without a change
        // here.
        for (const QString& table : SchemaTableNames())
            counts[table] = RowCount(table);
        return counts;
    }

    // The shared connection as SQLite opens a file this user could not write at the time:
    // read-only, whatever was asked for.
    void ConnectReadOnly()
    {
        // Connect options take effect when a connection opens, so it has to be closed before they
        // are set.
        dmOrders->Disconnect();
        QSqlDatabase shared = dmOrders->dbTarnwell();
        shared.setConnectOptions("QSQLITE_OPEN_READONLY");
        shared.setDatabaseName(DatabasePath());
        ASSERT_TRUE(shared.open());
    }

    // Gives the names without their colon: "where OrderID=:P_OrderID" yields "P_OrderID". A name
    // used twice is listed twice, which does no harm when both get the same value.
    static QStringList Parameters(const char* Sql)
    {
        QStringList names;
        const QRegularExpression holder(":(\\w+)");
        for (const auto& match : holder.globalMatch(QString::fromUtf8(Sql)))
            names << match.captured(1);
        return names;
    }
};

} // namespace

TEST_F(DataModuleTest, ConnectRefusesWhatIsNoDatabaseAndCreatesNothing)
{
    const QString junk = TempPath("notes.mdb");
    WriteFile(junk, "not a database, just some text");
    QDir().mkpath(TempPath("folder.mdb"));
    // The cases differ in what stands at the path: nothing, a missing parent folder, a folder, a
    // file with other content, and no path at all.
    const struct {
        const char* Case;
        QString FileName;
    } cases[] = {
        {"missing file", DataFolder + "Missing.mdb"},
        {"folder that has gone", TempPath("share/gone/TarnwellQuillmark.mdb")},
        {"a folder", TempPath("folder.mdb")},
        {"no database", junk},
        {"empty name", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QString error;
        EXPECT_FALSE(dmOrders->Connect(c.FileName, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(dmOrders->Connected());
        // Nothing may be opened before a connection succeeds.
        EXPECT_FALSE(dmOrders->Query(qryDetectDatabaseVersion).exec());
    }
    // SQLite creates a missing file by default when it opens one, so a refusal alone does not show
    // that the disk was left as it was. The parent folder must not appear either, and the text
    // file must keep its content.
    EXPECT_FALSE(QFileInfo::exists(DataFolder + "Missing.mdb"));
    EXPECT_FALSE(QFileInfo::exists(TempPath("share")));
    EXPECT_EQ(ReadFile(junk), "not a database, just some text");
    EXPECT_EQ(QDir(TempPath("folder.mdb")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

// Each name is a file beside a decoy name that a wrong URI encoding would open instead
// (or fail on): "a%20b" must not become "a b", "?" and "#" must not end the path.
TEST_F(DataModuleTest, ConnectOpensPathsWithCharactersSpecialInUris)
{
    const char* names[] = {"with space.mdb", "per%20cent.mdb", "hash#and?mark.mdb",
                           "amp&mode=ro;x.mdb", "Ümlaut €.mdb"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString path = TempPath(QString("uri/") + QString::fromUtf8(name));
        QDir().mkpath(TempPath("uri"));
        QString error;
        ASSERT_TRUE(CreateStarterDatabase(path, &error)) << error.toStdString();
        ASSERT_TRUE(dmOrders->Connect(path, &error)) << error.toStdString();
        // Written and read back: the file is open read-write, and it is this file.
        InsertRow("Audit", {{"Detail", QString::fromUtf8(name)}});
        // Closing and connecting again makes the next read come from the file found under that
        // name, not from the connection that wrote the row.
        dmOrders->Disconnect();
        ASSERT_TRUE(dmOrders->Connect(path, &error));
        EXPECT_EQ(Scalar("SELECT Detail FROM Audit").toString(), QString::fromUtf8(name));
    }
    // Five names must leave five files. A name cut at "?" or decoded from "%20" would leave a file
    // under another name, and two names falling together would leave fewer.
    EXPECT_EQ(QDir(TempPath("uri")).entryList(QDir::Files).size(),
              static_cast<qsizetype>(std::size(names)));
}

TEST_F(DataModuleTest, ConnectionUsesARollbackJournalFullSyncAndABusyTimeout)
{
    EXPECT_EQ(Scalar("PRAGMA journal_mode").toString(), "delete");
    // SQLite reports this setting as a number, and 2 stands for FULL.
    EXPECT_EQ(Scalar("PRAGMA synchronous").toInt(), 2);
    EXPECT_EQ(Scalar("PRAGMA busy_timeout").toInt(), TdmOrders::BusyTimeoutMs);
}

// Keys bound to -1 match no row: every query must prepare and run, and the deletes must
// leave every row in place.
TEST_F(DataModuleTest, EveryNamedQueryRunsAndDeletesOnMissingKeysTouchNothing)
{
    // Rows go in first, since a delete that matched too much would show nothing on empty tables.
    const int customer = AddTestCustomer({}, "Pellory");
    const int order = AddTestOrder(customer);
    AddTestItem(order, AddTestProduct({}, {{"CategoryID", 1}}));
    InsertRow("States", {{"State1Text", "Acknowledge"}});
    InsertRow("Tasks", {{"OrderID", order}});
    InsertRow("EmailStore", {{"OrderID", order}, {"CustomerID", customer}});
    for (const char* table :
         {"Authorisers", "PaymentMethod", "DeliveryPrices", "Carriers", "Audit", "Currencies"})
        InsertRow(table, {});
    const auto before = Counts();

    std::set<std::string> names;
    for (int i = 0; i < NamedQueryCount; ++i) {
        const auto id = static_cast<TNamedQuery>(i);
        SCOPED_TRACE(NamedQueryName(id));
        // The second member is false when the set already holds the name, so two queries sharing a
        // name fail here.
        EXPECT_TRUE(names.insert(NamedQueryName(id)).second);
        QSqlQuery query = dmOrders->Query(id);
        // The parameters are read from the query's own text, so a new named query is covered as
        // soon as it is counted in NamedQueryCount.
        for (const QString& name : Parameters(NamedQuerySql(id)))
            query.bindValue(":" + name, -1);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    EXPECT_EQ(Counts(), before);
}

TEST_F(DataModuleTest, JoinedQueriesGiveTheQualifiedColumnsUnderTheirQualifiedNames)
{
    const int customer = AddTestCustomer({}, "Pellory", {{"Title", "Mrs."}});
    const int order = AddTestOrder(customer);
    // This key is one past the customer just added, so the order points at no customer row.
    const int orphan = AddTestOrder(customer + 1);
    InsertRow("EmailStore", {{"Title", "Your order"},
                             {"OrderID", order},
                             {"CustomerID", customer},
                             {"DateSent", 45000.5}});

    QSqlQuery emails = dmOrders->Query(qryAllSentEmailsLog);
    ASSERT_TRUE(emails.exec()) << emails.lastError().text().toStdString();
    ASSERT_TRUE(emails.next());
    // Named so by alias, not found through the driver's table metadata, which some
    // SQLite builds lack.
    QStringList names;
    // The record is the one the driver built from the result, so these are the names that value()
    // is later asked for.
    for (int i = 0; i < emails.record().count(); ++i)
        names << emails.record().fieldName(i);
    for (const char* name : {"EmailStore.Title", "Customers.Title", "Quillmark.OrderID"})
        EXPECT_TRUE(names.contains(name)) << name;
    // Both tables have a Title column, and the two values differ so that a mix-up between them
    // would show.
    EXPECT_EQ(emails.value("EmailStore.Title").toString(), "Your order");
    EXPECT_EQ(emails.value("Customers.Title").toString(), "Mrs.");
    EXPECT_EQ(emails.value("Quillmark.OrderID").toInt(), order);
    EXPECT_EQ(emails.value("DateSent").toDouble(), 45000.5);
    // One email was stored, so a second row would mean that the join multiplied it.
    EXPECT_FALSE(emails.next());

    QSqlQuery details = dmOrders->Query(qryOrderDetailsByOrderID);
    details.bindValue(":P_OrderID", order);
    ASSERT_TRUE(details.exec());
    ASSERT_TRUE(details.next());
    EXPECT_EQ(details.value("Quillmark.CustomerID").toInt(), customer);
    EXPECT_EQ(details.value("CompanyName").toString(), "Pellory");

    // An order whose customer row is missing is not listed (inner join).
    details.bindValue(":P_OrderID", orphan);
    ASSERT_TRUE(details.exec());
    EXPECT_FALSE(details.next());

    // The email belongs to this customer but to the other order, so a query that matched on the
    // customer alone would list it.
    QSqlQuery log = dmOrders->Query(qrySentEmailLog);
    log.bindValue(":P_CustomerID", customer);
    log.bindValue(":P_OrderID", orphan);
    ASSERT_TRUE(log.exec());
    EXPECT_FALSE(log.next());

    // Likewise an item whose product row is gone.
    const int kept = AddTestProduct("QM-1");
    const int gone = AddTestProduct("QM-2");
    AddTestItem(order, kept, {{"Price", 2.5}});
    AddTestItem(order, gone, {{"Price", 4.0}});
    // The product has to exist when the item is added and is deleted afterwards, which leaves the
    // item with a key that leads nowhere.
    Exec("DELETE FROM Products WHERE ProductID=:id", {{"id", gone}});
    QSqlQuery items = dmOrders->Query(qryArchiveOrderItems);
    items.bindValue(":P_QuillmarkID", order);
    ASSERT_TRUE(items.exec());
    ASSERT_TRUE(items.next());
    // The item at 4.0 drops out with its product, and the one at 2.5 is the single row left.
    EXPECT_EQ(items.value("OrderCode").toString(), "QM-1");
    EXPECT_EQ(items.value("Price").toDouble(), 2.5);
    EXPECT_FALSE(items.next());
}

TEST_F(DataModuleTest, LastInsertIdIsTheNewKey)
{
    QSqlQuery insert = dmOrders->NewQuery();
    ASSERT_TRUE(insert.prepare("insert into Tasks (TaskShort) values (:p_TaskShort)"));
    insert.bindValue(":p_TaskShort", "first");
    ASSERT_TRUE(insert.exec());
    const int first = LastInsertId(insert);
    // The prepared statement keeps its bound value, so running it again adds a second row with the
    // same text and the next key: after 7 comes 8.
    ASSERT_TRUE(insert.exec());
    EXPECT_EQ(LastInsertId(insert), first + 1);
    EXPECT_EQ(Scalar("SELECT TaskShort FROM Tasks WHERE TaskID=:id", {{"id", first}}).toString(),
              "first");
}

TEST_F(DataModuleTest, TransactionCommitsOnlyWhenToldAndRollsBackOtherwise)
{
    {
        // The inner braces matter: the transaction ends where they close, and without a Commit by
        // then the row is gone.
        TTransaction transaction;
        ASSERT_TRUE(transaction.Active()) << transaction.Error().toStdString();
        InsertRow("Tasks", {{"TaskShort", "abandoned"}});
    }
    EXPECT_EQ(RowCount("Tasks"), 0);

    {
        TTransaction transaction;
        InsertRow("Tasks", {{"TaskShort", "kept"}});
        EXPECT_TRUE(transaction.Commit());
        // Commit ends the transaction at once, before the scope closes, and leaving the scope
        // afterwards does not take the row back.
        EXPECT_FALSE(transaction.Active());
    }
    EXPECT_EQ(RowCount("Tasks"), 1);
}

TEST_F(DataModuleTest, TransactionFailsToBeginWhileAnotherWriterHoldsTheDatabase)
{
    // The wait for a lock is cut to 50 milliseconds, otherwise the refused begin below would hold
    // up the test for the connection's normal timeout.
    Exec("PRAGMA busy_timeout=50");
    {
        // The connection, its query and the transaction live in this block because Qt wants no
        // handle or query left on a connection when removeDatabase is called.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
        other.setDatabaseName(DatabasePath());
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        // IMMEDIATE takes the write lock straight away, so the database counts as held although
        // nothing is written.
        ASSERT_TRUE(hold.exec("BEGIN IMMEDIATE"));

        TTransaction transaction;
        EXPECT_FALSE(transaction.Active());
        EXPECT_FALSE(transaction.Error().isEmpty());
        // Committing a transaction that never began reports failure, so a caller that checks just
        // the commit still learns of it.
        EXPECT_FALSE(transaction.Commit());

        hold.exec("ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("other-writer");
}

// A memo, its tick, the order's note and the invoiced and paid boxes each write one statement,
// outside any transaction.
TEST_F(DataModuleTest, EachWriteOnAConnectionOpenedReadOnlyIsStoredOnceTheFileCanBeWritten)
{
    // The order and the memo are added while the connection can still write, since each case below
    // starts by making it read-only.
    const int order = AddTestOrder();
    const int memo = InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "Ring back"}});
    TOrderRecord status;
    status.OrderID = order;
    status.OrderInvoiced = true;
    status.OrderPaid = true;
    // The writes are stored as functions so that they run after the switch to read-only, not while
    // the table is built. They refer to the locals above, which outlive the loop.
    const struct {
        const char* Case;
        std::function<QString()> Write;
        QString Stored;
        QString Expected;
    } cases[] = {
        {"memo added",
         [&] { return OrderStore::AddTask(Db(), "Send the proof", false, order).Error; },
         "select count(*) from Tasks where TaskShort='Send the proof'", "1"},
        {"memo ticked",
         [&] { return OrderStore::SetTaskCompleted(Db(), memo, true, 46000.5).Error; },
         QString("select Completed from Tasks where TaskID=%1").arg(memo), "1"},
        {"note",
         [&] { return OrderStore::UpdateNote(Db(), order, "Deliver to the back door").Error; },
         "select OrderNoteEntry from Quillmark", "Deliver to the back door"},
        {"invoiced and paid", [&] { return OrderStore::SaveStatus(Db(), status).Error; },
         "select OrderInvoiced + OrderPaid from Quillmark", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The write of the case before has left the connection able to write, so it is made
        // read-only again for each case.
        ConnectReadOnly();
        EXPECT_EQ(c.Write().toStdString(), "");
        // Reading the value back shows more than an empty error does. For the two boxes the sum is
        // 1 + 1 = 2, and a single stored box would give 1.
        EXPECT_EQ(Scalar(c.Stored).toString(), c.Expected);
    }
}

TEST_F(DataModuleTest, AReopenThatFailsKeepsTheConnectionThatReadsAndSaysWhy)
{
    AddTestOrder();
    ConnectReadOnly();
    // For a moment the share gives something else under the database's name.
    const QString aside = DatabasePath() + ".aside";
    // The open connection keeps hold of the file it opened, not of its name, so it can go on
    // reading the order after the rename.
    ASSERT_TRUE(QFile::rename(DatabasePath(), aside));
    WriteFile(DatabasePath(), "not a database");
    {
        // Beginning a transaction on a read-only connection first tries to open the file for
        // writing, and what it finds under the name now is plain text.
        TTransaction refused;
        EXPECT_FALSE(refused.Active());
        EXPECT_FALSE(refused.Error().isEmpty());
    }
    EXPECT_TRUE(dmOrders->Connected());
    EXPECT_EQ(Scalar("select count(*) from Quillmark").toInt(), 1);

    // The text file has to go first, because QFile::rename does not overwrite an existing file.
    ASSERT_TRUE(QFile::remove(DatabasePath()));
    ASSERT_TRUE(QFile::rename(aside, DatabasePath()));
    // The same connection can write once the real file is back, so one refusal does not bar later
    // attempts.
    TTransaction transaction;
    EXPECT_TRUE(transaction.Active()) << transaction.Error().toStdString();
}

// The probe opened the file for writing, then the connection's own opening fails: refused
// outright, or opened under other settings and then refused.
TEST_F(DataModuleTest, ASwapThatFailsAfterTheProbeKeepsTheConnectionThatReadsAndSaysWhy)
{
    AddTestOrder();
    // Each Open stands in for the opening step of ReopenForWriting and leaves the connection in a
    // different state when it reports failure: closed in the first case, open in the second.
    const struct {
        const char* Case;
        TOpenDatabase Open;
        const char* Reason;
    } cases[] = {
        {"the open refused",
         [](QSqlDatabase& Database, const QString& FileName, QString* Error) {
             // This option makes SQLite read the name as a URI, and it refuses the unknown mode.
             // The connection is left with a foreign option and name, which the caller has to
             // undo.
             Database.setConnectOptions("QSQLITE_OPEN_URI");
             Database.setDatabaseName(QUrl::fromLocalFile(FileName).toString() + "?mode=none");
             EXPECT_FALSE(Database.open());
             *Error = Database.lastError().text();
             return false;
         },
         "no such access mode: none"},
        {"opened, then its settings refused",
         [](QSqlDatabase& Database, const QString& FileName, QString* Error) {
             // The open really succeeds, so going back means closing a working connection before
             // the old one is restored.
             EXPECT_TRUE(OpenExistingDatabase(Database, FileName));
             *Error = "The database journal mode could not be set.";
             return false;
         },
         "The database journal mode could not be set."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ConnectReadOnly();
        // Copies of a QSqlDatabase refer to the same connection, so the options read from this one
        // below are those of dmOrders.
        QSqlDatabase shared = dmOrders->dbTarnwell();
        QString error;
        EXPECT_FALSE(ReopenForWriting(shared, &error, c.Open));
        EXPECT_TRUE(error.contains(c.Reason)) << error.toStdString();
        EXPECT_TRUE(dmOrders->Connected());
        EXPECT_EQ(Scalar("select count(*) from Quillmark").toInt(), 1);
        // Under its own settings again, so the next write opens it for writing.
        EXPECT_EQ(shared.connectOptions(), "QSQLITE_OPEN_READONLY");
        // Without a replaced opening step the move to writing works, which shows that the restored
        // connection is still usable for it.
        TTransaction transaction;
        EXPECT_TRUE(transaction.Active()) << transaction.Error().toStdString();
    }
}

TEST_F(DataModuleTest, NoReopenWhileAQueryIsReadingItsRows)
{
    for (const char* memo : {"first", "second", "third"})
        InsertRow("Tasks", {{"TaskShort", memo}});
    ConnectReadOnly();
    // The query is stopped at its first of three rows, so its statement is still running when the
    // transaction asks for a reopen.
    QSqlQuery reading = Exec("select TaskShort from Tasks order by TaskID");
    ASSERT_TRUE(reading.next());
    QStringList read = {reading.value(0).toString()};
    {
        // Reopening would close the connection under the running query and lose its remaining
        // rows, so the transaction is refused instead.
        TTransaction refused;
        EXPECT_FALSE(refused.Active());
        EXPECT_FALSE(refused.Error().isEmpty());
    }
    // The same query goes on to give the second and third rows. Stepping past the last one ends
    // the read, and the transaction below can then begin without a call to finish.
    while (reading.next())
        read << reading.value(0).toString();
    EXPECT_EQ(read, QStringList({"first", "second", "third"}));

    TTransaction transaction;
    EXPECT_TRUE(transaction.Active()) << transaction.Error().toStdString();
}
