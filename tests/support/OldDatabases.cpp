/*
 * Builds SQLite files laid out as versions 2.1.0 and 2.1.1 had them, by working backwards from the
 * current schema. CreateOldDatabase passes each schema table through OldTableColumns, which drops
 * what the lists below mark as newer and appends columns that later went away, then writes the
 * version row. AddOldSampleRows fills such a file and must be given the same version, because the
 * columns it names differ between the two. The keys of customers, products and carriers feed
 * AddOrders, so their helpers run first. Failed statements are reported as non-fatal test
 * failures, so the building carries on after one.
 */
#include "OldDatabases.h"

#include "data/uSchema.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace {

using Schema::TColumn;
using Schema::TColumnKind;

// Tables the older versions lack.
const QStringList TablesSince211 = {"Carriers", "Categories", "DeliveryPrices", "DeliveryLabels"};
// Left out of both old versions, whereas the tables of TablesSince211 are left out of 2.1.0 only.
const QStringList TablesSince310 = {"Audit",          "Authorisers",    "Currencies",
                                    "DepartmentCode", "OrderTemplates", "PaymentMethod",
                                    "Sellers"};

// A column that 2.1.1 added to a table of the base layout, with the default that its
// upgrade gave it ("": none; a Yes/No column keeps its own).
struct TAddedColumn {
    const char* Table;
    const char* Column;
    // Replaces the schema's own default when the 2.1.1 layout is built; it plays no part for
    // 2.1.0, where the column is left out.
    const char* Default;
};
// Columns of a table that came whole with 2.1.1 need no entry here, since TablesSince211 already
// decides whether that table exists.
const TAddedColumn ColumnsSince211[] = {
    {"Version", "UpgradeDate", ""},
    {"Version", "ChangeLog", ""},
    {"Products", "OrderCode", ""},
    {"Products", "Description", ""},
    {"Products", "Thumbnail", ""},
    {"Products", "AltPrice1", "0"},
    {"Products", "AltPrice2", "0"},
    {"Products", "CategoryID", "0"},
    {"Products", "StockLevel", "0"},
    {"Products", "TrackStock", ""},
    {"Customers", "AccountNumber", ""},
    {"Customers", "VATNumber", ""},
    {"Quillmark", "OrderCancelledDate", ""},
    {"Quillmark", "OrderCancelEmailSent", ""},
    {"Quillmark", "CarrierID", "0"},
    {"Quillmark", "DeliveryTax1Used", ""},
    {"Quillmark", "OrderName", ""},
    {"Quillmark", "DeliveryTax2Used", ""},
    {"Quillmark", "OrderCancelEmailDate", ""},
    {"Quillmark", "DeliveryTax1", "0"},
    {"Quillmark", "DeliveryTax2", "0"},
    {"Quillmark", "DeliveryLabelID", "0"},
    {"Quillmark", "DeliveryCost", "0"},
    {"Quillmark", "OrderCancelled", ""},
    {"Quillmark", "DeliveryPriceDescription", ""},
    {"OrderItems", "Tax1Rate", "0"},
    {"OrderItems", "Tax1Used", ""},
    {"OrderItems", "Tax2Rate", "0"},
    {"OrderItems", "Tax2Used", ""},
    {"OrderItems", "StockDecremented", ""},
};

// Columns of the current layout that neither older version has (DeliveryPriceDefault only
// ever comes with a new database).
const std::vector<std::pair<QString, QStringList>> ColumnsSince310 = {
    {"Carriers", {"CarrierDefault"}},
    {"Quillmark", {"DeliveryCompoundTax", "AdvancePayment", "AuthorisedBy",    "CustomerOrderDate",
                   "CustomerReference",   "DepartmentCode", "OrderCurrency",   "OrderDiscount",
                   "OrderNoteEntry",      "OrderOnHold",    "OrderOnHoldDate", "PaymentMethodID",
                   "PaymentMethod",       "Quote",          "QuoteNumber",     "QuoteDate",
                   "QuoteProbability",    "SellerID",       "SellerName",      "HideReminder"}},
    {"OrderItems", {"ItemCompoundTax"}},
    {"Customers", {"Discount"}},
    {"Products",
     {"HideProduct", "Price2", "Price3", "PriceLabel1", "PriceLabel2", "PriceLabel3",
      "PriceCurrency1", "PriceCurrency2", "PriceCurrency3"}},
    {"EmailStore", {"FileAttachments"}},
    {"DeliveryPrices", {"DeliveryPriceCurrency", "DeliveryPriceDefault"}},
};

// Columns the upgrades later move or drop, appended to their table.
struct TOldColumn {
    const char* Table;
    TColumn Column;
    // This flag and the next choose the versions that get the column; both are set when it was
    // there in 2.1.0 and still in 2.1.1.
    bool In210;
    bool In211;
};
// These definitions are written out in full because they are added to the schema's columns, not
// looked up there. OrderNotes goes into both versions, CompoundTax into 2.1.1 only and the other
// three into 2.1.0 only.
const TOldColumn OldColumns[] = {
    {"Quillmark", {"PackingAndCarriage", TColumnKind::Double, 0, "", false}, true, false},
    {"Quillmark", {"OrderNotes", TColumnKind::Memo, 0, "", false}, true, true},
    {"Quillmark", {"CompoundTax", TColumnKind::YesNo, 0, "0", true}, false, true},
    {"Products", {"ProductModel", TColumnKind::Text, 255, "", false}, true, false},
    {"Products", {"ProductCategory", TColumnKind::Text, 255, "", false}, true, false},
};

// Both names are compared with case, so an entry in the lists has to be spelled exactly as in the
// schema.
bool Named(const QString& Table, const TColumn& Column, const char* TableName,
           const char* ColumnName)
{
    return Table == QLatin1String(TableName) && Column.Name == QLatin1String(ColumnName);
}

// True means that the column is left out whichever old version is being built.
bool AddedBy310(const QString& Table, const TColumn& Column)
{
    for (const auto& [table, columns] : ColumnsSince310) {
        if (table == Table && columns.contains(Column.Name))
            return true;
    }
    return false;
}

// Returns the entry itself rather than a yes or no, because the caller also needs its default;
// nullptr means that the column is not one that 2.1.1 added. The pointer goes into a static array
// and so stays valid.
const TAddedColumn* AddedBy211(const QString& Table, const TColumn& Column)
{
    for (const TAddedColumn& added : ColumnsSince211) {
        if (Named(Table, Column, added.Table, added.Column))
            return &added;
    }
    return nullptr;
}

// The table's columns in that version, or none when the version lacks the table.
std::vector<TColumn> OldTableColumns(const Schema::TTable& Table, TOldVersion Version)
{
    const bool v210 = Version == TOldVersion::V210;
    // An empty result is how the caller learns that the table must not be created at all.
    if (TablesSince310.contains(Table.Name) || (v210 && TablesSince211.contains(Table.Name)))
        return {};
    std::vector<TColumn> columns;
    // Each column is taken as a copy, since its default may be changed below and the shared schema
    // must stay as it is. For example, Quillmark.CarrierID is skipped for 2.1.0 but kept with
    // default "0" for 2.1.1, while Quillmark.SellerID is skipped for both.
    for (TColumn column : Table.Columns) {
        if (AddedBy310(Table.Name, column))
            continue;
        if (const TAddedColumn* added = AddedBy211(Table.Name, column)) {
            if (v210)
                continue;
            // The list's entry for a Yes/No column is only a placeholder, so copying it would wipe
            // out the default that the schema gives the column.
            if (column.Kind != TColumnKind::YesNo)
                column.Default = QLatin1String(added->Default);
        }
        columns.push_back(column);
    }
    // The old columns come after the schema's own, so a table such as Products in 2.1.0 ends with
    // ProductModel and ProductCategory.
    for (const TOldColumn& old : OldColumns) {
        if (Table.Name == QLatin1String(old.Table) && (v210 ? old.In210 : old.In211))
            columns.push_back(old.Column);
    }
    return columns;
}

// Every name the lists give must still be in the layout, or the old files would quietly
// lose the column.
void ExpectListedNamesInSchema()
{
    // Only names are checked, and a miss does not stop the build. OldColumns is not covered, as
    // its columns are defined here and need no match in the schema.
    for (const QStringList& tables : {TablesSince211, TablesSince310}) {
        for (const QString& table : tables)
            EXPECT_NE(Schema::FindTable(table), nullptr) << table.toStdString();
    }
    auto expectColumn = [](const QString& Table, const QString& Column) {
        const Schema::TTable* table = Schema::FindTable(Table);
        // The null test comes first so that an unknown table is reported as a missing column
        // instead of being dereferenced.
        const bool found = table && std::any_of(table->Columns.begin(), table->Columns.end(),
                                                [&](const TColumn& c) { return c.Name == Column; });
        EXPECT_TRUE(found) << Table.toStdString() << "." << Column.toStdString();
    };
    for (const TAddedColumn& added : ColumnsSince211)
        expectColumn(added.Table, added.Column);
    for (const auto& [table, columns] : ColumnsSince310) {
        for (const QString& column : columns)
            expectColumn(table, column);
    }
}

const char* VersionText(TOldVersion Version)
{
    return Version == TOldVersion::V210 ? "2.1.0" : "2.1.1";
}

// A connection of its own to Path for the builders below, removed when it goes.
class TOldConnection {
public:
    // The path is part of the connection name, so connections to different files can exist side by
    // side. Two at once on the same path would share a name and must be avoided.
    explicit TOldConnection(const QString& Path)
        : Name_("OldDatabase-" + Path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", Name_);
        db.setDatabaseName(Path);
        // EXPECT is used because a constructor cannot hold a fatal ASSERT, which returns from the
        // function it is in. If opening fails the object still exists, and each later statement
        // fails in turn.
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // Qt wants no handle or query left on a connection when it is removed. That holds because Db()
    // is used only for temporaries and the queries are local to Exec and Insert.
    ~TOldConnection() { QSqlDatabase::removeDatabase(Name_); }
    TOldConnection(const TOldConnection&) = delete;
    TOldConnection& operator=(const TOldConnection&) = delete;

    // The false stops Qt from trying to open the connection again if it is closed.
    QSqlDatabase Db() const { return QSqlDatabase::database(Name_, false); }

    void Exec(const QString& Sql) const
    {
        QSqlQuery query(Db());
        EXPECT_TRUE(query.exec(Sql)) << query.lastError().text().toStdString() << "\n"
                                     << Sql.toStdString();
    }

    // Inserts one row; its key.
    int Insert(const QString& Table, const QVariantMap& Values) const
    {
        // Values needs at least one entry, since empty column and value lists are not valid SQL in
        // SQLite. Each column name also serves as its placeholder: {"City": ...} gives ("City")
        // VALUES (:City), so a name must be usable as both.
        QStringList columns;
        QStringList holders;
        for (auto it = Values.begin(); it != Values.end(); ++it) {
            columns << "\"" + it.key() + "\"";
            holders << ":" + it.key();
        }
        QSqlQuery query(Db());
        query.prepare("INSERT INTO \"" + Table + "\" (" + columns.join(", ") + ") VALUES (" +
                      holders.join(", ") + ")");
        // Binding leaves the quoting to the driver, so texts with apostrophes such as "O'Neill
        // Print" need no escaping.
        for (auto it = Values.begin(); it != Values.end(); ++it)
            query.bindValue(":" + it.key(), it.value());
        EXPECT_TRUE(query.exec()) << Table.toStdString() << ": "
                                  << query.lastError().text().toStdString();
        // The key is the row's SQLite rowid, which an INTEGER PRIMARY KEY column shares.
        return query.lastInsertId().toInt();
    }

private:
    QString Name_;
};

// A progress chart of four stages, the first Done stages completed.
int AddChart(const TOldConnection& Db, const QString& EntryKey, int Done)
{
    const QStringList stages = {"Artwork", "Proof", "Print", "Dispatch"};
    QVariantMap row = {{"EntryKey", EntryKey}};
    // Stages are numbered from 1 in the column names but from 0 in the list. With Done 2, stages 1
    // and 2 are completed on days 45001 and 45002, while 3 and 4 get 0 for both flag and date;
    // Done 0 completes none and Done 4 all of them.
    for (int n = 1; n <= stages.size(); ++n) {
        row.insert(QStringLiteral("State%1Text").arg(n), stages[n - 1]);
        row.insert(QStringLiteral("State%1EmailText").arg(n),
                   QStringLiteral("Your order's %1 stage is done.").arg(stages[n - 1]));
        row.insert(QStringLiteral("State%1Completed").arg(n), n <= Done ? 1 : 0);
        row.insert(QStringLiteral("State%1CompletedDate").arg(n), n <= Done ? 45000.0 + n : 0.0);
    }
    return Db.Insert("States", row);
}

struct TSampleProduct {
    const char* Model;
    const char* Category;
    double Price;
};
// The position matters: orders name products by index, and AddProducts pairs the same index with a
// category.
const TSampleProduct SampleProducts[] = {
    {"Letterhead A4", "Stationery", 45.0},
    {"Children's poster A2", "Large format", 12.5},
    {"Business cards", "Stationery", 30.0},
};

// The keys come back in the order of SampleProducts, so that an index in an order's Items finds
// both the key and the price. The version decides where the two texts go: ProductModel and
// ProductCategory in 2.1.0, OrderCode and Description in 2.1.1.
std::vector<int> AddProducts(const TOldConnection& Db, TOldVersion Version)
{
    std::vector<int> keys;
    if (Version == TOldVersion::V210) {
        for (const TSampleProduct& product : SampleProducts) {
            keys.push_back(Db.Insert("Products", {{"Price", product.Price},
                                                  {"DefaultStateID", 0},
                                                  {"ProductModel", product.Model},
                                                  {"ProductCategory", product.Category}}));
        }
        return keys;
    }
    // As the upgrade to 2.1.1 left them: "No Category" first, the texts moved.
    const int none = Db.Insert("Categories", {{"CategoryName", "No Category"}});
    const int stationery = Db.Insert("Categories", {{"CategoryName", "Stationery"}});
    const int large = Db.Insert("Categories", {{"CategoryName", "Large format"}});
    // Lines up with SampleProducts by index. The third product, the business cards, gets "No
    // Category" even though its Description says "Stationery", so text and category differ for
    // that row.
    const int categories[] = {stationery, large, none};
    for (int i = 0; i < 3; ++i) {
        const TSampleProduct& product = SampleProducts[i];
        // Stock is 100 for all three products, but only the first one tracks it.
        keys.push_back(Db.Insert("Products", {{"Price", product.Price},
                                              {"DefaultStateID", 0},
                                              {"OrderCode", product.Model},
                                              {"Description", product.Category},
                                              {"CategoryID", categories[i]},
                                              {"StockLevel", 100},
                                              {"TrackStock", i == 0 ? 1 : 0}}));
    }
    return keys;
}

// The keys are returned in list order, which is what TSampleOrder's Customer index relies on.
std::vector<int> AddCustomers(const TOldConnection& Db)
{
    struct TCustomer {
        const char* FullName;
        const char* Company;
        const char* Email;
        const char* City;
    };
    const TCustomer customers[] = {
        {"Ann O'Neill", "O'Neill Print", "ann@oneill.example", "Cork"},
        {"Bob Smith", "Smith & Sons", "bob@smith.example", "Leeds"},
        {"Carla Diaz", "Diaz Designs", "carla@diaz.example", "Seville"},
    };
    std::vector<int> keys;
    for (const TCustomer& customer : customers) {
        keys.push_back(Db.Insert("Customers", {{"FullName", customer.FullName},
                                               {"CompanyName", customer.Company},
                                               {"EmailAddress", customer.Email},
                                               {"City", customer.City},
                                               {"Valid", 1},
                                               {"CreationDate", 44900.0},
                                               {"EditDate", 44900.0}}));
    }
    return keys;
}

// The carriers (not in name order, one in lower case) and the delivery charges of 2.1.1.
std::vector<int> AddDeliveryLists(const TOldConnection& Db)
{
    // Only the carriers' keys are returned, because AddOrders puts the delivery charge into an
    // order as a cost and a description, not as a key.
    std::vector<int> carriers;
    for (const char* name : {"Parcelnet", "acme Freight", "Bluebird Couriers"})
        carriers.push_back(Db.Insert("Carriers", {{"CompanyName", name}, {"Valid", 1}}));
    Db.Insert("DeliveryPrices",
              {{"DeliveryPrice", 4.95}, {"DeliveryPriceDescription", "Standard"}});
    Db.Insert("DeliveryPrices",
              {{"DeliveryPrice", 9.5}, {"DeliveryPriceDescription", "Next day's delivery"}});
    return carriers;
}

struct TSampleOrder {
    int Customer;           // index into the customers
    std::vector<int> Items; // indexes into the products
    const char* Notes;      // nullptr: NULL
    int Done;               // completed stages of the order's chart
};
// The first customer has two orders, at indexes 0 and 3. Only the order at index 2 has all four
// stages done, which AddOrders turns into a completed order.
const TSampleOrder SampleOrders[] = {
    {0, {0, 1}, "First line\r\n\r\nThird \u00AC line", 1},
    {1, {2}, "", 0},
    {2, {1}, nullptr, 4},
    {0, {2, 0}, nullptr, 2},
};

// For each order its chart is inserted first, then the order, then each item's chart and item,
// because every row stores the key of the one made before it. The vectors must hold keys in the
// order of the sample lists.
void AddOrders(const TOldConnection& Db, TOldVersion Version, const std::vector<int>& Customers,
               const std::vector<int>& Products, const std::vector<int>& Carriers)
{
    const bool v211 = Version == TOldVersion::V211;
    for (int i = 0; i < 4; ++i) {
        const TSampleOrder& sample = SampleOrders[i];
        // The index makes the key unique: i = 2 gives "38800000002_14", and that order's first
        // item chart gets "38800000002_14_0".
        const QString key = QStringLiteral("3880000000%1_%2").arg(i).arg(i * 7);
        // These are the columns that both versions have. A nullptr note becomes an invalid
        // QVariant, which is stored as NULL, while a text is stored as text.
        QVariantMap order = {
            {"CustomerID", Customers[sample.Customer]},
            {"OrderCreationDate", 45000.0 + i},
            {"OrderDueDate", 45010.0 + i},
            {"CustomerOrderNo", QStringLiteral("PO-%1").arg(100 + i)},
            {"InternalOrderNo", QStringLiteral("Q%1").arg(i + 1)},
            {"MasterStatesID", AddChart(Db, key, sample.Done)},
            {"ItemsCount", static_cast<int>(sample.Items.size())},
            {"OrderCompleted", sample.Done == 4 ? 1 : 0},
            {"OrderCompletionDate", sample.Done == 4 ? 45005.0 : 0.0},
            {"OrderAcknowledged", i % 2},
            {"DeliveryCourier", ""},
            {"OrderNotes", sample.Notes ? QVariant(QString::fromUtf8(sample.Notes)) : QVariant()},
        };
        // The branches must stay apart, as an insert that names a column the version lacks fails.
        // CarrierID and CompoundTax exist only in 2.1.1 here, PackingAndCarriage only in 2.1.0.
        if (v211) {
            // The remainder starts the carriers again when they run out: with three of them, the
            // fourth order gets the first carrier.
            const int carrier = Carriers[static_cast<size_t>(i) % Carriers.size()];
            order.insert({{"OrderName", QStringLiteral("Order %1").arg(i + 1)},
                          {"CarrierID", carrier},
                          {"DeliveryCost", 4.95},
                          {"DeliveryPriceDescription", "Standard"},
                          {"DeliveryTax1", 20.0},
                          {"DeliveryTax1Used", 1},
                          {"CompoundTax", i == 1 ? 1 : 0}});
        } else {
            order.insert("PackingAndCarriage", 3.5 + i);
        }
        const int orderID = Db.Insert("Quillmark", order);
        // An item's quantity is its position plus one, so the last order has one pack of business
        // cards and two of letterheads. Each item's chart is as far along as the order's.
        for (size_t n = 0; n < sample.Items.size(); ++n) {
            QVariantMap item = {
                {"QuillmarkID", orderID},
                {"ProductID", Products[static_cast<size_t>(sample.Items[n])]},
                {"StatesID", AddChart(Db, key + "_" + QString::number(n), sample.Done)},
                {"Quantity", static_cast<int>(n) + 1},
                {"Price", SampleProducts[sample.Items[n]].Price}};
            if (v211)
                item.insert({{"Tax1Rate", 20.0}, {"Tax1Used", 1}, {"Tax2Rate", 0.0}});
            Db.Insert("OrderItems", item);
        }
        // Only the first two orders get a memo; Completed takes the index, so the first is open
        // and the second done.
        if (i < 2) {
            Db.Insert("Tasks",
                      {{"OrderID", orderID},
                       {"TaskShort", i == 0 ? "Proof sent to Ann" : "Customer's logo received"},
                       {"CreatedDate", 45001.5},
                       {"Completed", i}});
        }
    }
}

} // namespace

void CreateOldDatabase(const QString& Path, TOldVersion Version)
{
    // SQLite would open an existing file and keep its tables, so the check must come before the
    // connection is made. ASSERT returns from this function only; the calling test runs on, marked
    // as failed.
    ASSERT_FALSE(QFile::exists(Path)) << Path.toStdString();
    ExpectListedNamesInSchema();
    TOldConnection db(Path);
    // One transaction covers all the tables and the version row, which spares SQLite a commit for
    // every statement.
    db.Exec("BEGIN");
    for (const Schema::TTable& table : Schema::Tables()) {
        const std::vector<TColumn> columns = OldTableColumns(table, Version);
        if (!columns.empty())
            db.Exec(Schema::CreateTableStatement({table.Name, columns}));
    }
    db.Insert("Version", {{"VersionStr", VersionText(Version)}});
    db.Exec("COMMIT");
}

void AddOldSampleRows(const QString& Path, TOldVersion Version)
{
    TOldConnection db(Path);
    db.Exec("BEGIN");
    const std::vector<int> customers = AddCustomers(db);
    const std::vector<int> products = AddProducts(db, Version);
    // 2.1.0 has no Carriers table; the single 0 is a filler that AddOrders does not read for that
    // version.
    const std::vector<int> carriers =
        Version == TOldVersion::V211 ? AddDeliveryLists(db) : std::vector<int>{0};
    AddOrders(db, Version, customers, products, carriers);
    db.Exec("COMMIT");
}

QStringList RowsInFile(const QString& File, const QString& Sql)
{
    QStringList rows;
    {
        // The inner block ends the query and the handle before removeDatabase is called, as Qt
        // requires. The connection name is fixed, which works because each call removes it again
        // before returning.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old-database-peek");
        db.setDatabaseName(File);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(Sql))
            << query.lastError().text().toStdString() << " in " << Sql.toStdString();
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                cells << (query.value(i).isNull() ? "NULL" : query.value(i).toString());
            rows << cells.join('|');
        }
    }
    QSqlDatabase::removeDatabase("old-database-peek");
    return rows;
}
