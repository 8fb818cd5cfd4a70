/*
 * Upgrades a 2.1.1 database to version 3.1.0 through the real window and checks the tables, the
 * settings and the files left behind. A test shapes the old file with Exec or changes the settings
 * and service hooks, calls Upgrade, and reads the result back with RowsInFile, Value and
 * HasColumn. services_ reaches the fixture's settings_, localeSymbol_ and actLinkVersions_, so a
 * change made before Upgrade counts in the run and the run's effects can be read afterwards. Tests
 * that upgrade several times rebuild the file for each case, because an upgraded file is no longer
 * a 2.1.1 one.
 */
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "data/uSchemaChange.h"
#include "DateTimeUtils.h"
#include "maintenance/uDBUpgrade211to300.h"
#include "OldDatabases.h"
#include "QuillmarkTest.h"

#include <functional>
#include <iterator>
#include <QColor>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Gives the first row, its columns joined by |. No row at all gives an empty string, just like a
// row holding an empty one.
QString Value(const QString& File, const QString& Sql)
{
    return RowsInFile(File, Sql).value(0);
}

// False for a missing table as well as a missing column. The comparison is case-sensitive, so the
// name must be spelt as it was declared.
bool HasColumn(const QString& File, const QString& Table, const QString& Column)
{
    return Value(File, QString("select count(*) from pragma_table_info('%1') where name='%2'")
                           .arg(Table, Column)) == "1";
}

// What the window showed once the chain had run.
struct TOutcome {
    QStringList Log;
    QColor Step5Colour;
};

class DBUpgrade211to300Test : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // Lies in the data folder, where the work copy newconvert.mdb is looked for too.
        path_ = DataFolder + "TarnwellQuillmark.mdb";
        CreateOldDatabase(path_, TOldVersion::V211);
        AddOldSampleRows(path_, TOldVersion::V211);

        settings_.YourName = "Zoe Quill";
        settings_.AddAuthorisersSellersAndPurchaseMethods = false;
        // The upgrade writes to this object through the pointer, so a test can read the flags from
        // settings_ afterwards.
        services_.Settings = &settings_;
        services_.DataFolder = DataFolder;
        // Reads the member when called, so a test can change the symbol between runs.
        services_.LocaleCurrencySymbol = [this] {
            return localeSymbol_;
        };
        services_.AdoVersion = [] {
            return 34000;
        };
        // The version the work copy holds when the link is registered.
        services_.RegisterActLink = [this](QWidget*) {
            // Each call adds an entry, so the list shows how often the link was registered as well
            // as the version.
            actLinkVersions_ << Value(DataFolder + "newconvert.mdb",
                                      "select VersionStr from Version");
        };
    }

    // Shows the upgrade as its callers do and presses Start; each message box is answered
    // OK. Failed: the chain stops with one logged failure.
    TOutcome Upgrade(bool ArchiveDatabase = false, bool Failed = false)
    {
        // Filled by the queued function while the window is open; the reference holds because that
        // function runs inside UpgradeDatabase211to300, before this method returns.
        TOutcome outcome;
        answerer_.AnswerWith([&outcome](QDialog& window) {
            window.findChild<QPushButton*>("btnStartConversion")->click();
            EXPECT_EQ(window.findChild<QLabel*>("lblLogCaption")->text(), "Error Log");
            const auto* log = window.findChild<QListWidget*>("lbLog");
            for (int row = 0; row < log->count(); ++row)
                outcome.Log << log->item(row)->text();
            outcome.Step5Colour =
                window.findChild<QLabel*>("lblStep5")->palette().color(QPalette::WindowText);
            return window.result();
        });
        answerer_.Answer(mrOK);
        UpgradeDatabase211to300(path_, ArchiveDatabase, services_);
        EXPECT_EQ(answerer_.Unanswered(), 0);
        if (!Failed) {
            EXPECT_EQ(answerer_.Shown().last(), "The Database Conversion is complete!");
        }
        return outcome;
    }

    // For statements that yield no rows; a select that finds something fails here.
    void Exec(const QString& Sql) { EXPECT_EQ(RowsInFile(path_, Sql), QStringList()); }

    QString path_;
    TSettings settings_;
    TUpgradeServices services_;
    QString localeSymbol_ = QStringLiteral("\u00A3");
    QStringList actLinkVersions_;
};

// The locale's symbol is added to the starter symbols if it is missing and becomes the default; a
// configured symbol missing from the list is added and takes over as default. With the euro from
// the locale and kr configured, only kr is added to the 20, which makes 21, and kr is the default.
TEST_F(DBUpgrade211to300Test, CurrenciesComeFromTheLocaleAndTheConfiguredSymbol)
{
    const struct {
        const char* locale;
        const char* configured;
        QStringList defaults;
        int count;
        // Every order's, price's and delivery charge's currency.
        const char* currency;
    } cases[] = {
        {"\u00A3", "$", {"\u00A3"}, 20, "\u00A3"}, // both among the starter symbols
        {"R", "$", {"R"}, 21, "R"},
        {"$", "$", {"$"}, 20, "$"},
        {"\u20AC", "kr", {"kr"}, 21, "kr"}, // a configured symbol not yet there: the default
        {"", "$", {}, 20, ""},              // no locale symbol: no default at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured + std::string(" with the locale's ") + c.locale);
        QFile::remove(path_);
        CreateOldDatabase(path_, TOldVersion::V211);
        AddOldSampleRows(path_, TOldVersion::V211);
        localeSymbol_ = QString::fromUtf8(c.locale);
        settings_.CurrencySymbol = QString::fromUtf8(c.configured);
        Upgrade();

        EXPECT_EQ(
            RowsInFile(path_, "select CurrencySymbol from Currencies where CurrencyDefault<>0"),
            c.defaults);
        EXPECT_EQ(Value(path_, "select count(*) from Currencies"), QString::number(c.count));
        const QString currency = QString::fromUtf8(c.currency);
        // A distinct query that returns a single row shows that all orders have the same currency.
        EXPECT_EQ(RowsInFile(path_, "select distinct OrderCurrency from Quillmark"),
                  QStringList{currency});
        // In SQL, joining with NULL gives NULL, so this also shows that no price currency is NULL:
        // with no locale symbol the row is //.
        EXPECT_EQ(RowsInFile(path_,
                             "select distinct PriceCurrency1 || '/' || PriceCurrency2 || '/' || "
                             "PriceCurrency3 from Products"),
                  QStringList{currency + "/" + currency + "/" + currency});
        EXPECT_EQ(RowsInFile(path_, "select distinct DeliveryPriceCurrency from DeliveryPrices"),
                  QStringList{currency});
        // A new order takes the default currency of the time of the upgrade.
        Exec("insert into Quillmark (CustomerID) values (1)");
        EXPECT_EQ(Value(path_, "select OrderCurrency from Quillmark order by OrderID desc"),
                  currency);
        // Loaded from disk into a fresh object, so it proves that the flag was saved and not
        // merely set in memory.
        TSettings saved;
        LoadSettings(saved);
        EXPECT_TRUE(saved.CurrenciesInserted);
    }
}

TEST_F(DBUpgrade211to300Test, ExistingRowsReceiveTheirValues)
{
    Exec("insert into EmailStore (OrderID, Title) values (1, 'Your order')");
    Upgrade();

    // One set of values shared by every row of each table.
    const struct {
        const char* sql;
        // One row, with the values in the order of the selected columns: in the 0|||0 after the
        // first name, CustomerOrderDate is 0, CustomerReference and DepartmentCode are empty and
        // OrderDiscount is 0.
        const char* values;
    } cases[] = {
        {"select distinct AdvancePayment, AuthorisedBy, CustomerOrderDate, CustomerReference, "
         "DepartmentCode, OrderDiscount, OrderNoteEntry, OrderOnHold, OrderOnHoldDate, "
         "PaymentMethod, PaymentMethodID, Quote, QuoteNumber, QuoteDate, QuoteProbability, "
         "SellerID, SellerName, HideReminder from Quillmark",
         "0|Zoe Quill|0|||0||0|0|Unknown|1|0||0|0|1|Zoe Quill|0"},
        {"select distinct Price2, Price3, PriceLabel1, PriceLabel2, PriceLabel3, HideProduct "
         "from Products",
         "0|0||||0"},
        {"select distinct Discount from Customers", "0"},
        {"select distinct FileAttachments from EmailStore", ""},
        // The keys 1 the orders name.
        {"select SellerName from Sellers where SellerID=1", "Zoe Quill"},
        {"select PaymentMethodDescription from PaymentMethod where PaymentMethodID=1", "Unknown"},
        // The starter defaults.
        {"select PaymentMethodDescription from PaymentMethod where PaymentMethodDefault<>0",
         "Account"},
        {"select AuthoriserName from Authorisers where AuthoriserDefault<>0", "Zoe Quill"},
        {"select VersionStr from Version", "3.1.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowsInFile(path_, c.sql), QStringList{c.values}) << c.sql;
    // With a single order, the distinct queries could not show that the values are shared.
    EXPECT_GT(Value(path_, "select count(*) from Quillmark").toInt(), 1);
    EXPECT_EQ(Value(path_, "select count(*) from DepartmentCode"), "6");

    // Registered again once, after the converted work copy was committed.
    EXPECT_EQ(actLinkVersions_, QStringList{"3.1.0"});
    EXPECT_FALSE(QFile::exists(DataFolder + "newconvert.mdb"));
}

TEST_F(DBUpgrade211to300Test, TheFirstByNameBecomesTheDefaultWhateverItsLetterCase)
{
    // Capitals have lower codes than small letters, so a binary sort would put this name after any
    // that starts with a capital.
    Exec("insert into Carriers (CompanyName) values ('aardvark couriers')");
    // Rows in the new lists before the starter rows go in: a binary sort would put the
    // capitals first.
    services_.SetDefaults = [](const QSqlDatabase& Database, const QString& Table,
                               const std::vector<SchemaChange::TColumnDefault>& Defaults) {
        // Acting on one table name keeps these rows from being added again for the other tables;
        // the new lists already exist by then.
        if (Table == "Sellers") {
            QSqlQuery query(Database);
            EXPECT_TRUE(query.exec("insert into PaymentMethod (PaymentMethodDescription, "
                                   "PaymentMethodDefault) values ('aardvark', 0)"));
            EXPECT_TRUE(query.exec("insert into Authorisers (AuthoriserName) values ('adam')"));
        }
        // Hands on to the real function, without which the new columns would get no defaults.
        return SchemaChange::SetDefaults(Database, Table, Defaults);
    };
    Upgrade();

    EXPECT_EQ(RowsInFile(path_, "select CompanyName from Carriers where CarrierDefault<>0"),
              QStringList{"aardvark couriers"});
    // Ignoring case, aardvark comes before the starter row Account, which is the default when no
    // such row exists.
    EXPECT_EQ(RowsInFile(path_, "select PaymentMethodDescription from PaymentMethod "
                                "where PaymentMethodDefault<>0"),
              QStringList{"aardvark"});
    EXPECT_EQ(
        RowsInFile(path_, "select AuthoriserName from Authorisers where AuthoriserDefault<>0"),
        QStringList{"adam"});
}

TEST_F(DBUpgrade211to300Test, TheOrderWideCompoundTaxMovesToDeliveryAndItems)
{
    // Both lists are read first because the upgrade drops CompoundTax, the column they depend on.
    const QStringList taxed =
        RowsInFile(path_, "select OrderID from Quillmark where CompoundTax<>0");
    ASSERT_FALSE(taxed.isEmpty());
    const QStringList taxedItems =
        RowsInFile(path_, "select OrderItemsID from OrderItems where QuillmarkID in "
                          "(select OrderID from Quillmark where CompoundTax<>0) order by 1");
    ASSERT_FALSE(taxedItems.isEmpty());
    Upgrade();

    // Equal lists also show that no untaxed order was marked.
    EXPECT_EQ(RowsInFile(path_, "select OrderID from Quillmark where DeliveryCompoundTax<>0"),
              taxed);
    EXPECT_EQ(RowsInFile(path_,
                         "select OrderItemsID from OrderItems where ItemCompoundTax<>0 order by 1"),
              taxedItems);
    EXPECT_FALSE(HasColumn(path_, "Quillmark", "CompoundTax"));
}

TEST_F(DBUpgrade211to300Test, OldNotesBecomeOneMemoPerLine)
{
    const QStringList orders = RowsInFile(path_, "select OrderID from Quillmark order by 1");
    const struct {
        const char* notes; // nullptr: NULL
        QStringList memos;
    } cases[] = {
        {"Call back\r\n\r\nSent \u00ACsamples", {"Call back", "", "Sent  samples"}},
        {"Paid by cheque\r\n", {"Paid by cheque"}},
        {"\r\n", {""}},
        {"", {}},
        {nullptr, {}},
    };
    ASSERT_GE(orders.size(), 4);
    // Separates the new memos from tasks already there; coalesce gives 0 for an empty table, which
    // keeps the later condition valid.
    const QString lastTask = Value(path_, "select coalesce(max(TaskID), 0) from Tasks");
    QStringList ids;
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        // The fixture has an order fewer than cases: the last case on a new order.
        const QString id =
            i < orders.size() ? orders[i] : QString::number(orders.last().toInt() + 1);
        // The id is free, being one above the highest: orders is sorted by OrderID.
        if (i >= orders.size())
            Exec("insert into Quillmark (OrderID, CustomerID) values (" + id + ", 1)");
        // NULL must stay unquoted; as a text literal it would be a note of four letters.
        Exec("update Quillmark set OrderNotes=" +
             (cases[i].notes ? SchemaChange::TextLiteral(QString::fromUtf8(cases[i].notes))
                             : QString("NULL")) +
             " where OrderID=" + id);
        ids << id;
    }
    Upgrade();

    // 17 significant digits carry a double through text and back unchanged, so the equality test
    // in SQL can be exact.
    const QString now = QString::number(DateTimeToDays(FixedNow()), 'g', 17);
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        EXPECT_EQ(RowsInFile(path_, "select TaskShort from Tasks where TaskID>" + lastTask +
                                        " and OrderID=" + ids[i] + " order by TaskID"),
                  cases[i].memos)
            << (cases[i].notes ? cases[i].notes : "NULL");
    }
    // A single 1 means every new memo has the fixed time; no memos at all would give an empty list
    // and fail.
    EXPECT_EQ(RowsInFile(path_, "select distinct CreatedDate=" + now + " from Tasks where TaskID>" +
                                    lastTask),
              QStringList{"1"});
    EXPECT_FALSE(HasColumn(path_, "Quillmark", "OrderNotes"));
}

TEST_F(DBUpgrade211to300Test, TheOlderStageFileBecomesTheDefaultOrderTemplate)
{
    const struct {
        // The case without the file comes first, since the test does not remove it between cases.
        bool stageFile;
        QStringList templates;
        const char* defaultTemplate;
    } cases[] = {
        {false,
         {"Customer Order Template", "Goods Returned Template", "Quotation Template"},
         "Customer Order Template"},
        {true,
         {"Customer Order Template", "Default Order Template", "Goods Returned Template",
          "Quotation Template"},
         "Default Order Template"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stageFile ? "with the stage file" : "without it");
        QFile::remove(path_);
        CreateOldDatabase(path_, TOldVersion::V211);
        // Two stages are written, which the last check expects as State1Text and State2Text, with
        // State3Text left empty.
        if (c.stageFile)
            WriteFile(DataFolder + "tarnwell_states.ini",
                      "[Stage 1]\nStageText=Booked in\n[Stage 2]\nStageText=Shipped\n");
        Upgrade();

        EXPECT_EQ(RowsInFile(path_, "select OrderTemplateName from OrderTemplates order by 1"),
                  c.templates);
        EXPECT_EQ(RowsInFile(path_, "select OrderTemplateName from OrderTemplates "
                                    "where OrderTemplateDefault<>0"),
                  QStringList{c.defaultTemplate});
    }
    EXPECT_EQ(RowsInFile(path_, "select State1Text, State2Text, State3Text from OrderTemplates "
                                "where OrderTemplateName='Default Order Template'"),
              QStringList{"Booked in|Shipped|"});
}

TEST_F(DBUpgrade211to300Test, AnArchiveLeavesTheSettingsAloneAndGetsNoStarterLookups)
{
    const struct {
        bool archive;
        bool flags;         // the seeding flags set, and saved where they are saved
        const char* people; // sellers, authorisers, payment methods
    } cases[] = {
        {false, true, "1|1|8"},
        {true, false, "0|0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive ? "an archive" : "the database in use");
        QFile::remove(path_);
        CreateOldDatabase(path_, TOldVersion::V211);
        AddOldSampleRows(path_, TOldVersion::V211);
        // Assigned in place, because services_ holds the address of settings_. It also clears the
        // flags that the previous case set.
        settings_ = TSettings();
        settings_.YourName = "Zoe Quill";
        settings_.AddAuthorisersSellersAndPurchaseMethods = false;
        // Saved first so that there is a file whose bytes can be compared after the run.
        ASSERT_TRUE(SaveSettings(settings_));
        const QByteArray before = ReadFile(SettingsFileName());
        Upgrade(c.archive);

        EXPECT_EQ(settings_.CurrenciesInserted, c.flags);
        EXPECT_EQ(settings_.DepartmentCodesInserted, c.flags);
        EXPECT_EQ(settings_.OrderTemplatesInserted, c.flags);
        EXPECT_EQ(settings_.AddAuthorisersSellersAndPurchaseMethods, c.flags);
        // Unchanged for an archive; for the database in use the file must differ, since the flags
        // are saved.
        EXPECT_EQ(ReadFile(SettingsFileName()) == before, c.archive);
        EXPECT_EQ(Value(path_, "select (select count(*) from Sellers) || '|' || "
                               "(select count(*) from Authorisers) || '|' || "
                               "(select count(*) from PaymentMethod)"),
                  c.people);
        // Seeded either way, and the orders name keys 1 either way.
        EXPECT_EQ(Value(path_, "select count(*) from DepartmentCode"), "6");
        EXPECT_EQ(Value(path_, "select count(*) from OrderTemplates"), "3");
        // Keys 1 are written even in an archive, where the count above finds no seller or payment
        // method rows.
        EXPECT_EQ(
            RowsInFile(path_, "select distinct PaymentMethodID || '|' || SellerID from Quillmark"),
            QStringList{"1|1"});
        EXPECT_EQ(Value(path_, "select VersionStr from Version"), "3.1.0");
    }
}

TEST_F(DBUpgrade211to300Test, AMemoThatCannotBeWrittenKeepsTheOldNotes)
{
    // The work copy is made from this file and brings the trigger along, so the first memo insert
    // in step 5 fails.
    Exec("create trigger NoMemos before insert on Tasks "
         "begin select raise(abort, 'memos refused'); end");
    ASSERT_FALSE(
        RowsInFile(path_, "select OrderID from Quillmark where coalesce(OrderNotes, '')<>''")
            .isEmpty());
    const QByteArray before = ReadFile(path_);

    const TOutcome outcome = Upgrade(false, true);

    EXPECT_EQ(outcome.Log, QStringList{"Failed to copy the OrderNotes to Memos"});
    EXPECT_EQ(answerer_.Shown().last(), "Failed to copy the OrderNotes to Memos");
    EXPECT_EQ(outcome.Step5Colour, QColor(255, 0, 0));
    EXPECT_EQ(ReadFile(path_), before);
    // The work copy as step 4 left it: the notes still there, nothing of step 5 written.
    const QString work = DataFolder + "newconvert.mdb";
    EXPECT_TRUE(HasColumn(work, "Quillmark", "OrderNotes"));
    EXPECT_EQ(Value(work, "select count(*) from DepartmentCode"), "0");
    EXPECT_EQ(Value(work, "select VersionStr from Version"), "2.1.1");
    // The link is registered only for a conversion that got through step 5, so this run makes no
    // call.
    EXPECT_TRUE(actLinkVersions_.isEmpty());
}

} // namespace
