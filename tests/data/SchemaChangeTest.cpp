/*
 * Exercises the operations that change a live SQLite schema: creating tables, adding and dropping
 * columns, and giving columns new defaults, which rebuilds the table. Outcomes are read back from
 * SQLite's own catalogue, and the tests for refused changes compare a snapshot of every
 * declaration before and after. SetDefaultsTest builds on the helpers of SchemaChangeTest, adds
 * sample products, and also runs the rebuild inside a caller's transaction. OldDatabaseTest works
 * apart from these, on files written in older layouts and read over a connection of its own.
 */
#include "data/uSchema.h"
#include "data/uSchemaChange.h"
#include "data/uTransaction.h"
#include "DatabaseTest.h"
#include "OldDatabases.h"

#include <QSqlError>

namespace {

using SchemaChange::TextLiteral;

// Reads the schema back from SQLite itself, so that a change is judged by what the database then
// holds and not only by the result SchemaChange returns.
class SchemaChangeTest : public DatabaseTest {
protected:
    // "name type notnull default key" per column, in the table's order.
    static QStringList Columns(const QString& Table)
    {
        QStringList columns;
        QSqlQuery query = Exec("PRAGMA table_info(\"" + Table + "\")");
        while (query.next()) {
            // Field 0, the column's position, is left out. A column without a default leaves its
            // place empty, so two spaces meet, as in "VARCHAR(255) 0  0".
            columns << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(query.value(1).toString(), query.value(2).toString(),
                                query.value(3).toString(), query.value(4).toString(),
                                query.value(5).toString());
        }
        return columns;
    }
    // Gives an empty text when the table has no such column. The name has to be spelt as the table
    // declares it.
    static QString ColumnOf(const QString& Table, const QString& Column)
    {
        for (const QString& column : Columns(Table)) {
            // The added space makes the whole name match: without it "Price" would also find
            // "Price2".
            if (column.startsWith(Column + ' '))
                return column;
        }
        return {};
    }
    // Every table, index and trigger as the file declares it.
    static QString Declarations()
    {
        // Sorted by type and name, so a table that was dropped and made again compares equal
        // wherever its entry now stands.
        QStringList sql;
        QSqlQuery query = Exec("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
        while (query.next())
            sql << query.value(0).toString() + ' ' + query.value(1).toString() + ' ' +
                       query.value(2).toString();
        return sql.join('\n');
    }
    // The highest key SQLite remembers for an autoincrement table, or an invalid variant when it
    // keeps none for it.
    static QVariant Sequence(const QString& Table)
    {
        return Scalar("SELECT seq FROM sqlite_sequence WHERE name = :t", {{"t", Table}});
    }
};

TEST_F(SchemaChangeTest, CreateTableDeclaresTheSchemasColumnsWithTheirKeyAndDefaults)
{
    Exec("DROP TABLE Audit");
    // The name is passed in lower case on purpose: the checks below look for 'Audit', so the table
    // has to be created under the schema's spelling.
    const TStoreResult made =
        SchemaChange::CreateTable(Db(), "audit", {"AuditID", "AuditDate", "Name", "Detail"});
    ASSERT_TRUE(made.Ok()) << made.Error.toStdString();

    const Schema::TTable& audit = *Schema::FindTable("Audit");
    EXPECT_EQ(Scalar("SELECT sql FROM sqlite_master WHERE name = 'Audit'").toString(),
              Schema::CreateTableStatement(audit));
    EXPECT_TRUE(SchemaChange::HasPrimaryKey(Db(), "Audit", "AuditID"));
    Exec("INSERT INTO Audit DEFAULT VALUES");
    // The row made from defaults alone: key 1, date 0, and empty Name and Detail.
    EXPECT_EQ(TableRows({"Audit"}), "1|0||");
}

TEST_F(SchemaChangeTest, CreateTableFailuresMakeNothing)
{
    // Dropped so that the first case can fail only over its unknown column and not because the
    // table is already there.
    Exec("DROP TABLE Sellers");
    const struct {
        const char* Table;
        QStringList Columns;
    } cases[] = {
        {"Sellers", {"SellerID", "Nickname"}}, // a column the schema lacks
        {"Nowhere", {"SellerID"}},             // a table the schema lacks
        {"Audit", {"AuditID"}},                // already there
    };
    const QString before = Declarations();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        EXPECT_FALSE(SchemaChange::CreateTable(Db(), c.Table, c.Columns).Error.isEmpty());
        EXPECT_EQ(Declarations(), before);
    }
}

TEST_F(SchemaChangeTest, AddedColumnsLeaveRowsEmptyButYesNoColumnsFalse)
{
    // The columns are taken out first and the order is inserted without them, so that adding them
    // back meets a row older than they are.
    for (const char* column : {"AuthorisedBy", "QuoteProbability", "OrderOnHoldDate", "Quote"})
        ASSERT_TRUE(SchemaChange::DropColumn(Db(), "Quillmark", column).Ok());
    const int order = InsertRow("Quillmark", {{"OrderName", "Before"}});

    const struct {
        const char* Column;
        // In the form Columns gives: "BOOLEAN 1 0 0" is the type, then not null, default 0, and
        // not part of the key. SQLite adds a NOT NULL column only with a default that is not null,
        // and the older row then reads that default.
        const char* Declared; // without the name
        const char* Existing; // the value the row already there reads
    } cases[] = {
        {"AuthorisedBy", "VARCHAR(255) 0  0", "NULL"},
        {"QuoteProbability", "INTEGER 0  0", "NULL"},
        {"OrderOnHoldDate", "DATETIME 0  0", "NULL"},
        {"Quote", "BOOLEAN 1 0 0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        const TStoreResult added = SchemaChange::AddColumn(Db(), "Quillmark", c.Column);
        ASSERT_TRUE(added.Ok()) << added.Error.toStdString();
        EXPECT_EQ(ColumnOf("Quillmark", c.Column), QString(c.Column) + ' ' + c.Declared);
        const QVariant value = Scalar(QStringLiteral("SELECT \"%1\" FROM Quillmark WHERE "
                                                     "OrderID = :id")
                                          .arg(c.Column),
                                      {{"id", order}});
        // NULL is spelt out, because a null value would otherwise read like an empty text.
        EXPECT_EQ(value.isNull() ? "NULL" : value.toString(), c.Existing);
    }
}

TEST_F(SchemaChangeTest, AddingAColumnThatIsThereOrUnknownFails)
{
    const QString before = Declarations();
    // OrderName is already in the table, and Nickname is not a column the schema knows.
    for (const char* column : {"OrderName", "Nickname"}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(SchemaChange::AddColumn(Db(), "Quillmark", column).Ok());
    }
    EXPECT_EQ(Declarations(), before);
}

TEST_F(SchemaChangeTest, DropColumnFailsForAMissingOrIndexedColumn)
{
    // SQLite will not drop a column that an index uses, so this index is what makes OrderCode
    // fail. PriceLabel2 further down shows that a free column of the same table can go.
    Exec("CREATE INDEX ProductsByCode ON Products (OrderCode)");
    const QString before = Declarations();
    for (const char* column : {"OrderCode", "Nickname"}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(SchemaChange::DropColumn(Db(), "Products", column).Ok());
        EXPECT_EQ(Declarations(), before);
    }
    ASSERT_TRUE(SchemaChange::DropColumn(Db(), "Products", "PriceLabel2").Ok());
    EXPECT_EQ(ColumnOf("Products", "PriceLabel2"), "");
}

// Starts each test with products that a careless rebuild would spoil: an index, null values, and a
// key sequence that runs ahead of the rows left.
class SetDefaultsTest : public SchemaChangeTest {
protected:
    void SetUp() override
    {
        SchemaChangeTest::SetUp();
        // A failed ASSERT in the base SetUp ends only that function, so without this check the
        // inserts would run on a database that may not be ready.
        if (HasFatalFailure())
            return;
        Exec("CREATE INDEX ProductsByCode ON Products (OrderCode)");
        InsertRow("Products", {{"OrderCode", "Letterhead"}, {"Price", 4.5}, {"Price2", 7}});
        // Written as explicit nulls, so the rebuild must copy them as nulls and not put a default
        // in their place.
        InsertRow("Products", {{"OrderCode", QVariant()}, {"PriceLabel1", QVariant()}});
        InsertRow("Products", {{"OrderCode", "Gone"}});
        // The highest key ever given stays above the highest key left.
        Exec("DELETE FROM Products WHERE OrderCode = 'Gone'");
    }

    // The values are SQL literals, so a text has to go through TextLiteral to get its quotes. The
    // lower-case pricelabel1 checks that columns are found without regard to case.
    const std::vector<SchemaChange::TColumnDefault> NewDefaults = {
        {"Price2", "5"}, {"pricelabel1", TextLiteral("Tom's")}, {"HideProduct", "-1"}};
};

TEST_F(SetDefaultsTest, RebuildKeepsRowsKeysOrderSequenceAndIndex)
{
    const QString rows = TableRows({"Products"});
    const QVariant sequence = Sequence("Products");
    const QString index =
        Scalar("SELECT sql FROM sqlite_master WHERE name = 'ProductsByCode'").toString();

    const TStoreResult set = SchemaChange::SetDefaults(Db(), "Products", NewDefaults);
    ASSERT_TRUE(set.Ok()) << set.Error.toStdString();

    // The expected table is the schema's own with the three defaults replaced. The declaration
    // SQLite stores must equal the statement built from it, so nothing else about the columns may
    // change.
    Schema::TTable expected = *Schema::FindTable("Products");
    for (Schema::TColumn& column : expected.Columns) {
        for (const auto& [name, literal] : NewDefaults) {
            if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
                column.Default = literal;
        }
    }
    EXPECT_EQ(Scalar("SELECT sql FROM sqlite_master WHERE name = 'Products'").toString(),
              Schema::CreateTableStatement(expected));
    // New defaults apply to rows added later; the rows already there keep their values, even where
    // these equal the old default.
    EXPECT_EQ(TableRows({"Products"}), rows);
    EXPECT_EQ(Sequence("Products"), sequence);
    EXPECT_EQ(Scalar("SELECT sql FROM sqlite_master WHERE name = 'ProductsByCode'").toString(),
              index);
    // No helper table of the rebuild may be left behind.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%rebuild%'").toInt(), 0);
    // The text columns still ignore letter case.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Products WHERE OrderCode = 'LETTERHEAD'").toInt(), 1);

    const int later = InsertRow("Products", {{"OrderCode", "Later"}});
    // The key goes on from the stored sequence, not from the highest row left: if keys 1 to 3 were
    // given and 3 was deleted, the new row gets 4. Losing the sequence would hand out a deleted
    // row's key again.
    EXPECT_EQ(later, sequence.toInt() + 1);
    // The new row takes the three new defaults. Price2 was given as 5 and reads 5.0 because the
    // column stores real numbers, while Price3 was not named and keeps its old default.
    EXPECT_EQ(Scalar("SELECT Price2 || '|' || PriceLabel1 || '|' || HideProduct || '|' || "
                     "Price3 FROM Products WHERE ProductID = :id",
                     {{"id", later}})
                  .toString(),
              "5.0|Tom's|-1|0.0");
}

TEST_F(SetDefaultsTest, ATableWithoutASequenceGetsNone)
{
    // Without its entry Sellers looks like a table that never gave out a key. The call must not
    // write an entry of its own, so the first seller still gets key 1.
    Exec("DELETE FROM sqlite_sequence WHERE name = 'Sellers'");
    for (const char* table : {"Sellers", "Version"}) {
        SCOPED_TRACE(table);
        const TStoreResult set = SchemaChange::SetDefaults(Db(), table, {});
        ASSERT_TRUE(set.Ok()) << set.Error.toStdString();
        EXPECT_FALSE(Sequence(table).isValid());
    }
    EXPECT_EQ(InsertRow("Sellers", {}), 1);
}

TEST_F(SetDefaultsTest, AMissingColumnOrTableChangesNothing)
{
    const QString before = Declarations() + TableRows({"Products"});
    const struct {
        const char* Table;
        std::vector<SchemaChange::TColumnDefault> Defaults;
    } cases[] = {
        {"Products", {{"Price2", "5"}, {"Nickname", "''"}}},
        {"Nowhere", {{"Price2", "5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        EXPECT_FALSE(SchemaChange::SetDefaults(Db(), c.Table, c.Defaults).Ok());
        EXPECT_EQ(Declarations() + TableRows({"Products"}), before);
    }
}

TEST_F(SetDefaultsTest, AFailureMidwayUndoesTheRebuildAndKeepsTheCallersTransaction)
{
    // SQLite checks every trigger when a table is renamed: this one makes the rename, after
    // the old table is dropped, fail.
    Exec("CREATE TRIGGER Broken AFTER INSERT ON Categories BEGIN "
         "INSERT INTO Nowhere VALUES (1); END");
    const QString before = Declarations() + TableRows({"Products"});
    TTransaction transaction(Db());
    // Written by the caller before the rebuild fails. It has to survive, so the failure may undo
    // only the rebuild's own steps and not the transaction around them.
    InsertRow("Customers", {{"FullName", "Written first"}});

    const TStoreResult set = SchemaChange::SetDefaults(Db(), "Products", NewDefaults);
    // The message names the table the trigger refers to, which shows that the call failed at the
    // rename and not earlier.
    EXPECT_TRUE(set.Error.contains("Nowhere", Qt::CaseInsensitive)) << set.Error.toStdString();

    // The transaction is still open and can be committed, and after that the declarations and
    // products are as before while the customer is stored.
    ASSERT_TRUE(transaction.Active());
    ASSERT_TRUE(transaction.Commit()) << transaction.Error().toStdString();
    EXPECT_EQ(Declarations() + TableRows({"Products"}), before);
    EXPECT_EQ(RowCount("Customers"), 1);
}

TEST_F(SetDefaultsTest, ARolledBackTransactionKeepsTheOldTable)
{
    const QString before = Declarations() + TableRows({"Products"});
    {
        // The block ends without a Commit, so the transaction is rolled back there. The rebuild
        // has to take place inside it, or the new table would remain.
        TTransaction transaction(Db());
        ASSERT_TRUE(SchemaChange::SetDefaults(Db(), "Products", NewDefaults).Ok());
    }
    EXPECT_EQ(Declarations() + TableRows({"Products"}), before);
}

TEST(SchemaChangeText, LiteralsDoubleTheirQuotes)
{
    // The three quotes inside are each doubled, and one pair is put around the whole. An empty
    // text becomes just that pair.
    EXPECT_EQ(TextLiteral("it's 'here'"), "'it''s ''here'''");
    EXPECT_EQ(TextLiteral(""), "''");
}

TEST_F(SchemaChangeTest, HasPrimaryKeyOnlyForTheKeyColumn)
{
    // A is only one part of a key over two columns, so it does not count as the table's primary
    // key.
    Exec("CREATE TABLE Pair (A INTEGER, B INTEGER, PRIMARY KEY (A, B))");
    const struct {
        const char* Table;
        const char* Column;
        bool Key;
    } cases[] = {
        {"Products", "ProductID", true}, {"products", "productid", true},
        {"Products", "Price", false},    {"Version", "VersionStr", false},
        {"Nowhere", "ID", false},        {"Pair", "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SchemaChange::HasPrimaryKey(Db(), c.Table, c.Column), c.Key)
            << c.Table << "." << c.Column;
}

// Builds on QuillmarkTest and not on DatabaseTest, because each test makes its own files and opens
// them by path.
class OldDatabaseTest : public QuillmarkTest {
protected:
    // The first column of every row of Sql on the file Path.
    static QStringList Read(const QString& Path, const QString& Sql)
    {
        QStringList values;
        {
            // The inner block ends the query and the connection object before removeDatabase is
            // called, since Qt expects a connection to be out of use when it is removed. The name
            // "old" is then free for the next call.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
            db.setDatabaseName(Path);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(Sql)) << query.lastError().text().toStdString();
            while (query.next())
                values << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase("old");
        return values;
    }
};

TEST_F(OldDatabaseTest, OlderFilesCarryTheirVersionLayoutAndRows)
{
    const struct {
        TOldVersion Version;
        const char* Text;
        const char* Tables;
        const char* Notes; // the order columns beyond the base layout's, and their defaults
        const char* Products;
    } cases[] = {
        {TOldVersion::V210, "2.1.0",
         "Customers EmailStore OrderItems Products Quillmark States Tasks Version",
         "PackingAndCarriage: OrderNotes:", "Letterhead A4/Stationery"},
        {TOldVersion::V211, "2.1.1",
         "Carriers Categories Customers DeliveryLabels DeliveryPrices EmailStore OrderItems "
         "Products Quillmark States Tasks Version",
         "OrderName: OrderCancelled:0 OrderCancelledDate: OrderCancelEmailSent:0 "
         "OrderCancelEmailDate: CarrierID:0 DeliveryLabelID:0 DeliveryCost:0 "
         "DeliveryPriceDescription: DeliveryTax1:0 DeliveryTax1Used:0 DeliveryTax2:0 "
         "DeliveryTax2Used:0 OrderNotes: CompoundTax:0",
         "Letterhead A4/Stationery"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString path = TempPath(QString(c.Text) + ".mdb");
        CreateOldDatabase(path, c.Version);
        AddOldSampleRows(path, c.Version);
        EXPECT_EQ(Read(path, "SELECT VersionStr FROM Version"), QStringList{c.Text});
        EXPECT_EQ(Read(path, "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                             "NOT LIKE 'sqlite%' ORDER BY name")
                      .join(' '),
                  c.Tables);
        // The positions count from 0, so cid > 17 skips the first 18 columns. IFNULL is needed
        // because joining a NULL default would make the whole text NULL; a column without a
        // default then reads "OrderNotes:".
        EXPECT_EQ(Read(path, "SELECT name || ':' || IFNULL(dflt_value, '') FROM "
                             "pragma_table_info('Quillmark') WHERE cid > 17")
                      .join(' '),
                  c.Notes);
        // The 2.1.0 layout keeps these two texts in ProductModel and ProductCategory, the later
        // one in OrderCode and Description, so both cases expect the same result from different
        // columns.
        const QString product = c.Version == TOldVersion::V210
                                    ? "ProductModel || '/' || ProductCategory"
                                    : "OrderCode || '/' || Description";
        EXPECT_EQ(Read(path, "SELECT " + product + " FROM Products ORDER BY ProductID").first(),
                  c.Products);
        // Every order is listed: its customer and chart are there, and so are its items'.
        EXPECT_EQ(Read(path, "SELECT COUNT(*) FROM Quillmark, Customers, States WHERE "
                             "Quillmark.CustomerID = Customers.CustomerID AND "
                             "MasterStatesID = StateID"),
                  QStringList{"4"});
        // An item whose state is missing would drop out of the join and make the first count
        // smaller than the second.
        EXPECT_EQ(Read(path, "SELECT COUNT(*) FROM OrderItems, States WHERE StatesID = StateID"),
                  Read(path, "SELECT COUNT(*) FROM OrderItems"));
        // Exactly one order has notes, and its line breaks, blank line and non-ASCII character
        // must come back unchanged.
        EXPECT_EQ(Read(path, "SELECT OrderNotes FROM Quillmark WHERE OrderNotes <> ''"),
                  QStringList{"First line\r\n\r\nThird \u00AC line"});
    }
}

} // namespace
