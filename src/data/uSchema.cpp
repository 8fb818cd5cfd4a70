/*
 * Describes the database's tables as data, turns that description into CREATE TABLE statements and
 * builds a new database file from them. BuildTables makes the list once, and Tables hands the same
 * list to the look-up by name, the list of names and the file builder. CreateStarterDatabase
 * checks the target, lets BuildDatabase fill a temporary file in one transaction and then renames
 * it. A change to the list reaches databases created afterwards; nothing here alters an existing
 * file.
 */
#include "uSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <utility>

namespace Schema {
namespace {

// ColumnDeclaration returns early for this kind, so the width, default and flag given here have no
// effect on a key column.
TColumn Key(const QString& Name)
{
    return {Name, TColumnKind::Key, 0, QString(), false};
}
// Default is SQL source, not a value. Without it the column gets no DEFAULT clause and an
// unwritten field is NULL, while "''" makes an unwritten field an empty text. OrderName is of the
// first sort, AuthorisedBy of the second.
TColumn Text(const QString& Name, int Width = 255, const char* Default = "")
{
    return {Name, TColumnKind::Text, Width, Default, false};
}
// A text without a width: the 0 is not used when the column is declared.
TColumn Memo(const QString& Name, const char* Default = "")
{
    return {Name, TColumnKind::Memo, 0, Default, false};
}
// Gives the column the default 0, so an insert that leaves it out stores no, and sets the flag
// that the other helpers leave false.
TColumn YesNo(const QString& Name)
{
    return {Name, TColumnKind::YesNo, 0, "0", true};
}
// Date columns come in two sorts: with the default "0" an unwritten date is the number 0, without
// it NULL. A condition that looks for unset dates has to allow for the sort of its column, or for
// both.
TColumn Date(const QString& Name, const char* Default = "")
{
    return {Name, TColumnKind::Date, 0, Default, false};
}
TColumn Double(const QString& Name, const char* Default = "")
{
    return {Name, TColumnKind::Double, 0, Default, false};
}
// The default is passed as text here too, so a column that should start at -1 gets "-1".
TColumn Integer(const QString& Name, const char* Default = "")
{
    return {Name, TColumnKind::Integer, 0, Default, false};
}

// The column of stage n (1..7) of a progress chart: State<n><Suffix>.
QString Stage(int n, const char* Suffix)
{
    // Stage(3, "Emailed") gives State3Emailed. The number is filled in first and holds no percent
    // sign, so the second arg meets only its own marker.
    return QStringLiteral("State%1%2").arg(n).arg(QLatin1String(Suffix));
}

// Columns that versions 2.1.1 and 3.1.0 added carry the defaults their upgrades gave
// them, so that a new database and an upgraded one fill unwritten columns alike.
std::vector<TTable> BuildTables()
{
    // The order of the pushes is the order in which the tables are created and listed. No
    // declaration names a foreign key, so SQLite does not keep rows of different tables
    // consistent; the code that writes and deletes them has to.
    std::vector<TTable> tables;

    // Orders and quotations.
    tables.push_back({"Quillmark",
                      {
                          Key("OrderID"),
                          Integer("CustomerID"),
                          Date("OrderCreationDate"),
                          Date("OrderCompletionDate"),
                          Text("CustomerOrderNo"),
                          Text("InternalOrderNo"),
                          Integer("MasterStatesID"),
                          Integer("ItemsCount"),
                          YesNo("OrderCompleted"),
                          Date("OrderDueDate"),
                          Date("OrderAckDate"),
                          YesNo("OrderAcknowledged"),
                          YesNo("OrderInvoiced"),
                          Date("OrderInvoicedDate"),
                          YesNo("OrderPaid"),
                          Date("OrderPaidDate"),
                          Text("DeliveryCourier"),
                          Text("TrackingNumber"),
                          // since 2.1.1
                          Text("OrderName", 50),
                          YesNo("OrderCancelled"),
                          Date("OrderCancelledDate", "0"),
                          YesNo("OrderCancelEmailSent"),
                          Date("OrderCancelEmailDate", "0"),
                          Integer("CarrierID", "0"),
                          Integer("DeliveryLabelID", "0"),
                          Double("DeliveryCost", "0"),
                          Text("DeliveryPriceDescription"),
                          Double("DeliveryTax1", "0"),
                          YesNo("DeliveryTax1Used"),
                          Double("DeliveryTax2", "0"),
                          YesNo("DeliveryTax2Used"),
                          // since 3.1.0
                          YesNo("DeliveryCompoundTax"),
                          Double("AdvancePayment", "0"),
                          Text("AuthorisedBy", 255, "''"),
                          Date("CustomerOrderDate", "0"),
                          Text("CustomerReference", 255, "''"),
                          Text("DepartmentCode", 255, "''"),
                          Text("OrderCurrency", 50, "''"),
                          Double("OrderDiscount", "0"),
                          Text("OrderNoteEntry", 255, "''"),
                          YesNo("OrderOnHold"),
                          Date("OrderOnHoldDate", "0"),
                          Integer("PaymentMethodID", "-1"),
                          Text("PaymentMethod", 255, "''"),
                          YesNo("Quote"),
                          Text("QuoteNumber", 255, "''"),
                          Date("QuoteDate", "0"),
                          Integer("QuoteProbability", "0"),
                          Integer("SellerID", "-1"),
                          Text("SellerName", 255, "''"),
                          YesNo("HideReminder"),
                      }});

    // There is no OrderID column here, unlike in Tasks and EmailStore, so a statement that names
    // one for this table cannot be prepared. Quantity and Price have no default and are NULL until
    // written, whereas the tax rates start at 0.
    tables.push_back({"OrderItems",
                      {
                          Key("OrderItemsID"),
                          Integer("QuillmarkID"),
                          Integer("ProductID"),
                          Integer("StatesID"),
                          Integer("Quantity"),
                          Double("Price"),
                          Double("Tax1Rate", "0"),
                          YesNo("Tax1Used"),
                          Double("Tax2Rate", "0"),
                          YesNo("Tax2Used"),
                          YesNo("StockDecremented"),
                          YesNo("ItemCompoundTax"),
                      }});

    // Valid has no default here and is NULL when an insert leaves it out, while the column of the
    // same name in Carriers starts at 1.
    tables.push_back({"Customers",
                      {
                          Key("CustomerID"),
                          Text("FullName"),
                          Text("Salutation"),
                          Text("CompanyName"),
                          Text("EmailAddress"),
                          Text("Title"),
                          Text("FirstName"),
                          Text("LastName"),
                          Text("Address1"),
                          Text("Address2"),
                          Text("Address3"),
                          Text("City"),
                          Text("Region"),
                          Text("PostalCode"),
                          Text("Country"),
                          Text("InvoiceAddress1"),
                          Text("InvoiceAddress2"),
                          Text("InvoiceAddress3"),
                          Text("InvoiceCity"),
                          Text("InvoiceRegion"),
                          Text("InvoicePostalCode"),
                          Text("InvoiceCountry"),
                          Text("WorkPhone"),
                          Text("WorkExtension"),
                          Text("HomePhone"),
                          Text("MobilePhone"),
                          Text("FaxNumber"),
                          Text("WebSite"),
                          Memo("Notes"),
                          Integer("Valid"),
                          Date("CreationDate"),
                          Date("EditDate"),
                          Text("MaritalStatus"),
                          Text("SpouseName"),
                          Text("SpousesInterests"),
                          Text("ChildrenNames"),
                          Text("Hometown"),
                          Text("ContactsInterests"),
                          Text("ImportedType"),
                          Text("ImportFile"),
                          // since 2.1.1
                          Text("AccountNumber"),
                          Text("VATNumber"),
                          // since 3.1.0
                          Double("Discount", "0"),
                      }});

    // An unwritten Price is NULL but an unwritten Price2 or Price3 is 0, so code that handles the
    // three alike must expect both. CategoryID starts at 0, which is not the key of the "No
    // Category" row: that row has key 1.
    tables.push_back({"Products",
                      {
                          Key("ProductID"),
                          Double("Price"),
                          Integer("DefaultStateID"),
                          // since 2.1.1
                          Text("OrderCode"),
                          Text("Description"),
                          Memo("Thumbnail"),
                          Double("AltPrice1", "0"),
                          Double("AltPrice2", "0"),
                          Integer("CategoryID", "0"),
                          Integer("StockLevel", "0"),
                          YesNo("TrackStock"),
                          // since 3.1.0
                          YesNo("HideProduct"),
                          Double("Price2", "0"),
                          Double("Price3", "0"),
                          Text("PriceLabel1", 50, "''"),
                          Text("PriceLabel2", 50, "''"),
                          Text("PriceLabel3", 50, "''"),
                          Text("PriceCurrency1", 255, "''"),
                          Text("PriceCurrency2", 255, "''"),
                          Text("PriceCurrency3", 255, "''"),
                      }});

    // Nothing in the declaration keeps CategoryName unique, so avoiding a second category of the
    // same name is up to the code that adds one.
    tables.push_back({"Categories", {Key("CategoryID"), Text("CategoryName")}});

    // Progress-chart rows, one per order and one per item.
    {
        // Ends with 51 columns: the two named here and seven groups of seven stages.
        TTable states{"States", {Key("StateID"), Text("EntryKey")}};
        // Grouped by kind, each group for stages 1 to 7.
        const std::pair<const char*, TColumn> groups[] = {
            {"Text", Text("")},        {"EmailText", Memo("")},     {"EmailPrompt", YesNo("")},
            {"Completed", YesNo("")},  {"CompletedDate", Date("")}, {"Emailed", YesNo("")},
            {"EmailedDate", Date("")},
        };
        // The prototypes carry the kind, width and default, and the loop gives each copy its name.
        // Counting from 0, State3EmailText is column 11: two leading columns, seven of the Text
        // group, then two earlier stages of its own group.
        for (const auto& [suffix, prototype] : groups) {
            for (int n = 1; n <= 7; ++n) {
                TColumn column = prototype;
                column.Name = Stage(n, suffix);
                states.Columns.push_back(column);
            }
        }
        tables.push_back(std::move(states));
    }

    // Memos of an order.
    tables.push_back({"Tasks",
                      {
                          Key("TaskID"),
                          Integer("OrderID"),
                          Text("TaskShort"),
                          Memo("TaskLong"),
                          Date("CreatedDate"),
                          YesNo("Completed"),
                          Date("CompletedDate"),
                      }});

    // Log of sent mail.
    tables.push_back({"EmailStore",
                      {
                          Key("EMailID"),
                          Text("To"),
                          Text("From"),
                          Text("CC"),
                          Text("BCC"),
                          Text("Title"),
                          Memo("Body"),
                          Memo("HTMLBody"),
                          Date("DateSent"),
                          Integer("OrderID"),
                          Integer("CustomerID"),
                          Integer("ProductID"),
                          Memo("FileAttachments", "''"),
                      }});

    // This table has no key column. The starter row writes only VersionStr, so its UpgradeDate
    // becomes 0 and its ChangeLog NULL.
    tables.push_back(
        {"Version", {Text("VersionStr"), Date("UpgradeDate", "0"), Memo("ChangeLog")}});

    // Delivery methods.
    tables.push_back({"Carriers",
                      {
                          Key("CarrierID"),
                          Text("AccountNumber"),
                          Text("Address1"),
                          Text("Address2"),
                          Text("Address3"),
                          Text("City"),
                          Text("CompanyName"),
                          Text("ContactName"),
                          Text("Country"),
                          Date("CreationDate", "0"),
                          Date("EditDate", "0"),
                          Text("EmailAddress"),
                          Text("FaxNumber"),
                          Text("HomePhone"),
                          Text("MobilePhone"),
                          Memo("Notes"),
                          Text("PostalCode"),
                          Text("Region"),
                          // A validity mark; the carrier dialog leaves it to the default.
                          {"Valid", TColumnKind::Integer, 0, "1", true},
                          Text("VATNumber"),
                          Memo("WebSite"),
                          Text("WorkExtension"),
                          Text("WorkPhone"),
                          YesNo("CarrierDefault"),
                      }});

    // Delivery charges.
    tables.push_back({"DeliveryPrices",
                      {
                          Key("DeliveryPriceID"),
                          Double("DeliveryPrice", "0"),
                          Text("DeliveryPriceDescription"),
                          Text("DeliveryPriceCurrency", 255, "''"),
                          {"DeliveryPriceDefault", TColumnKind::YesNo, 0, "0", true, true},
                      }});

    // DeliveryLabelName has no default, so a label written without a name holds NULL, not an empty
    // text.
    tables.push_back({"DeliveryLabels", {Key("DeliveryLabelID"), Text("DeliveryLabelName")}});

    // Tables of version 3.1.0.
    tables.push_back({"Audit",
                      {
                          Key("AuditID"),
                          Date("AuditDate", "0"),
                          Text("Name", 255, "''"),
                          Memo("Detail", "''"),
                      }});
    // The declaration does not limit how many rows have AuthoriserDefault set. Keeping it to one
    // is up to the code that writes the rows, and the same goes for the default marks of the next
    // three tables.
    tables.push_back({"Authorisers",
                      {
                          Key("AuthoriserID"),
                          Text("AuthoriserName", 255, "''"),
                          YesNo("AuthoriserDefault"),
                      }});
    // CurrencySymbol starts as an empty text, as OrderCurrency does in Quillmark, which holds the
    // currency as text and has no CurrencyID column.
    tables.push_back({"Currencies",
                      {
                          Key("CurrencyID"),
                          Text("CurrencySymbol", 255, "''"),
                          YesNo("CurrencyDefault"),
                      }});
    // The table and its text column share one name, and Quillmark has a DepartmentCode column as
    // well, so a join of the two has to qualify the name.
    tables.push_back({"DepartmentCode",
                      {
                          Key("DepartmentCodeID"),
                          Text("DepartmentCode", 255, "''"),
                          YesNo("DepartmentCodeDefault"),
                      }});
    // Quillmark has a PaymentMethod text column besides PaymentMethodID. The -1 that
    // PaymentMethodID starts with matches no row here, as SQLite hands out keys from 1 upwards.
    tables.push_back({"PaymentMethod",
                      {
                          Key("PaymentMethodID"),
                          Text("PaymentMethodDescription", 255, "''"),
                          YesNo("PaymentMethodDefault"),
                      }});
    // This list has no default mark. Quillmark holds both a SellerID and a SellerName, so renaming
    // a seller here does not change the name stored with an order.
    tables.push_back({"Sellers", {Key("SellerID"), Text("SellerName", 255, "''")}});

    // Progress-chart templates: the stage columns come in stage order.
    {
        // Ends with 26 columns: these two, three for each of seven stages and three marks.
        // State3Text is column 8 counting from 0, after the two leading columns and two full
        // stages. States groups its columns the other way round, so code must not carry positions
        // from one table to the other.
        TTable templates{"OrderTemplates",
                         {Key("OrderTemplatesID"), Text("OrderTemplateName", 255, "''")}};
        for (int n = 1; n <= 7; ++n) {
            // The stage text is declared 50 wide here but 255 in States, and here it starts as an
            // empty text where States leaves NULL.
            templates.Columns.push_back(Text(Stage(n, "Text"), 50, "''"));
            templates.Columns.push_back(Memo(Stage(n, "EmailText"), "''"));
            templates.Columns.push_back(YesNo(Stage(n, "EmailPrompt")));
        }
        // Orders and quotations have separate default marks, so one template of each sort can be
        // marked at the same time.
        templates.Columns.push_back(YesNo("OrderTemplateDefault"));
        templates.Columns.push_back(YesNo("QuoteTemplate"));
        templates.Columns.push_back(YesNo("QuoteTemplateDefault"));
        tables.push_back(std::move(templates));
    }

    return tables;
}

QString Quoted(const QString& Identifier)
{
    // Quoting lets names that are SQL keywords, such as To and From in EmailStore, serve as
    // columns. A quote inside a name is doubled: a"b becomes "a""b".
    return QLatin1Char('"') + QString(Identifier).replace('"', "\"\"") + QLatin1Char('"');
}

} // namespace

const std::vector<TTable>& Tables()
{
    // Built on the first call and unchanged from then on, so references to the list and the
    // pointers FindTable returns stay valid until the program ends.
    static const std::vector<TTable> tables = BuildTables();
    return tables;
}

const TTable* FindTable(const QString& Name)
{
    for (const TTable& table : Tables()) {
        // SQLite ignores the case of ASCII letters in table names too, so a name spelled as in a
        // statement is found here. An unknown name gives null, which the caller must test for.
        if (table.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

// Builds one column's part of a CREATE TABLE statement. Text("OrderCurrency", 50, "''") becomes
// "OrderCurrency" VARCHAR(50) COLLATE NOCASE DEFAULT ''.
QString ColumnDeclaration(const TColumn& Column)
{
    QString declaration = Quoted(Column.Name) + QLatin1Char(' ');
    switch (Column.Kind) {
    case TColumnKind::Key:
        // SQLite takes AUTOINCREMENT only after exactly INTEGER PRIMARY KEY. It keeps the key of a
        // deleted row from being given to a later one, so a remembered key does not come to mean
        // another row of the same file.
        return declaration + "INTEGER PRIMARY KEY AUTOINCREMENT";
    case TColumnKind::Text:
        // NOCASE makes comparisons and sorting ignore the case of ASCII letters, so a where clause
        // on OrderCode finds "ab1" when given "AB1". SQLite does not enforce the width: longer
        // text is stored whole.
        declaration += QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(Column.Width);
        break;
    case TColumnKind::Memo:
        declaration += "TEXT COLLATE NOCASE";
        break;
    case TColumnKind::YesNo:
        // SQLite has no boolean type of its own; the name gives the column numeric affinity, and
        // yes and no are stored as 1 and 0.
        declaration += "BOOLEAN";
        break;
    case TColumnKind::Date:
        declaration += "DATETIME";
        break;
    case TColumnKind::Double:
        declaration += "DOUBLE";
        break;
    case TColumnKind::Integer:
        declaration += "INTEGER";
        break;
    }
    if (Column.NotNull)
        declaration += " NOT NULL";
    // The default goes into the statement as it stands, so it must already be a valid SQL literal
    // with its own quotes.
    if (!Column.Default.isEmpty())
        declaration += " DEFAULT " + Column.Default;
    return declaration;
}

QString CreateTableStatement(const TTable& Table)
{
    QStringList columns;
    for (const TColumn& column : Table.Columns)
        columns << ColumnDeclaration(column);
    // The columns keep the order of the list, which is also the order a select * returns them in.
    return "CREATE TABLE " + Quoted(Table.Name) + " (" + columns.join(", ") + ")";
}

} // namespace Schema

QStringList SchemaTableNames()
{
    QStringList names;
    // Gives the names in creation order, spelled as in the list and without quotes.
    for (const Schema::TTable& table : Schema::Tables())
        names << table.Name;
    return names;
}

namespace {

// Returns false in every case, so a caller can report and fail in one expression. Error may be
// null when the caller wants no reason.
bool Fail(QString* Error, const QString& Message)
{
    if (Error)
        *Error = Message;
    return false;
}

bool BuildDatabase(const QString& FileName, QString* Error)
{
    // A connection of its own: the shared one may be open on another file meanwhile.
    const QString connection = "QuillmarkStarter-" + QUuid::createUuid().toString(QUuid::Id128);
    // The inner block ends the life of db and query before removeDatabase is called, as Qt
    // requires of a connection that is to be removed. The outcome is declared outside so that it
    // survives the block.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(FileName);
        if (!db.open()) {
            Fail(Error, db.lastError().text());
        } else {
            QSqlQuery query(db);
            // The failed statement is added to the message, as the database's text alone seldom
            // tells which of the many tables it came from.
            auto run = [&](const QString& sql) {
                if (query.exec(sql))
                    return true;
                return Fail(Error, query.lastError().text() + " (" + sql + ")");
            };
            // The journal mode has to be set before BEGIN, since SQLite does not change it inside
            // a transaction. In this mode the only side file is the "-journal" one, which the
            // clean-up in CreateStarterDatabase knows by name.
            ok = run("PRAGMA journal_mode=DELETE") && run("BEGIN");
            for (const Schema::TTable& table : Schema::Tables()) {
                // After the first failure the remaining tables are passed over, so Error keeps the
                // reason of the statement that went wrong.
                if (ok)
                    ok = run(Schema::CreateTableStatement(table));
            }
            // Starter rows. The other lists (carriers, currencies, templates, ...) are
            // seeded by the first start's one-time jobs, which would otherwise add them twice.
            if (ok) {
                // Only VersionStr is written. The version is bound as a value and so needs no
                // quoting of its own.
                query.prepare("INSERT INTO \"Version\" (\"VersionStr\") VALUES (:Version)");
                query.bindValue(":Version", QString(Schema::CurrentVersion));
                // Fail returns false, so a failed insert both stores its reason and clears ok,
                // which stops the steps that follow.
                ok = query.exec() || Fail(Error, query.lastError().text());
            }
            // Category 1 is "No Category", the category of products that have none.
            ok = ok && run("INSERT INTO \"Categories\" (\"CategoryID\", \"CategoryName\") "
                           "VALUES (1, 'No Category')");
            // Skipped after a failure; closing the connection then rolls the open transaction
            // back.
            ok = ok && run("COMMIT");
            // Releases the statement so that no query is still active when the connection closes.
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

// Creates a database file under a name not yet in use and leaves an existing file untouched. False
// comes with the reason in Error, if the caller passed one.
bool CreateStarterDatabase(const QString& FileName, QString* Error)
{
    const QFileInfo target(FileName);
    if (FileName.isEmpty())
        return Fail(Error, "No database file name was given.");
    // exists follows a link and is false when its target is missing, so a dangling link needs the
    // second test.
    if (target.exists() || target.isSymLink())
        return Fail(Error, "The file " + FileName + " already exists.");
    // A missing folder is reported, not created.
    if (!target.absoluteDir().exists())
        return Fail(Error, "The folder " + target.absolutePath() + " does not exist.");

    // Built under a temporary name beside the target and renamed when complete, so that a
    // failure never leaves a partial database under the real name.
    const QString work =
        target.absoluteFilePath() + ".new-" + QUuid::createUuid().toString(QUuid::Id128);
    // The name is the target's full path plus ".new-" and 32 hexadecimal digits, so two runs do
    // not meet in one file. Being in the same folder, the file can be renamed without copying it
    // to another volume.
    const bool built = BuildDatabase(work, Error);
    // QFile::rename does not overwrite, so a file that has appeared under the target name since
    // the check above is kept and this call fails.
    if (built && QFile::rename(work, target.absoluteFilePath()))
        return true;
    // Only a failed rename needs a message here; after a failed build Error already holds
    // BuildDatabase's reason, which this would replace.
    if (built)
        Fail(Error, "The new database could not be saved as " + FileName + ".");
    // Either file may be absent, depending on how far the build came; removing a missing file just
    // returns false, which is ignored.
    QFile::remove(work);
    QFile::remove(work + "-journal");
    return false;
}
