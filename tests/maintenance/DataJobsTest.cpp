/*
 * These tests cover the one-time jobs that complete attachment memos and fill the reference lists
 * with starter rows. A job is guarded by a flag in the user's settings file, while its rows go
 * into a database that several users may share, so much of the testing is about running a job
 * again when flag and rows disagree. The tests set up rows and settings, run the jobs or the
 * seeding functions directly, then compare row counts, default entries and the flags read back
 * from the file. Default flags already chosen by a user and currencies already on products are
 * checked to survive.
 */
#include "catalogue/uCsvImport.h"
#include "catalogue/uLookups.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "data/uSchema.h"
#include "DatabaseTest.h"
#include "maintenance/uDataJobs.h"

#include <functional>
#include <ostream>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <vector>

namespace {

// Rows of each reference list.
struct TCounts {
    int Carriers, Prices, Currencies, Codes, Templates, Sellers, Authorisers, Methods;
    // Lets a whole set of counts be compared in one expectation, so a failure shows all the lists
    // together.
    bool operator==(const TCounts&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it in failure messages. A
// freshly seeded database prints as 6/4/20/6/3/1/1/8, in the order of the fields.
void PrintTo(const TCounts& c, std::ostream* os)
{
    *os << c.Carriers << "/" << c.Prices << "/" << c.Currencies << "/" << c.Codes << "/"
        << c.Templates << "/" << c.Sellers << "/" << c.Authorisers << "/" << c.Methods;
}

class DataJobsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it prepares the database and the settings that the
        // lines after it adjust.
        DatabaseTest::SetUp();
        // A new user: every one-time job still to do.
        settings_.AddAuthorisersSellersAndPurchaseMethods = false;
        // The name turns up again as the default authoriser once the jobs have run.
        settings_.YourName = "Ann Smith";
    }

    // Collects the first column of the result as text. The rows come in whatever order the
    // statement gives, so a test expecting several values has to sort them in the SQL. A NULL
    // becomes an empty string.
    static QStringList Column(const QString& Sql)
    {
        QStringList values;
        QSqlQuery query = Exec(Sql);
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    // The flags as the next start reads them.
    static TSettings Saved()
    {
        // Starts from a fresh object and not from settings_, so a flag set in memory but not
        // written to the file shows up as missing.
        TSettings saved;
        LoadSettings(saved);
        return saved;
    }

    static TCounts Counts()
    {
        // The values are assigned by position and must follow the order of the fields in TCounts.
        // As all are integers, a swap would compile without complaint.
        return {RowCount("Carriers"),       RowCount("DeliveryPrices"), RowCount("Currencies"),
                RowCount("DepartmentCode"), RowCount("OrderTemplates"), RowCount("Sellers"),
                RowCount("Authorisers"),    RowCount("PaymentMethod")};
    }

    // The settings handed to the jobs. The jobs set their flags here as well as in the file, which
    // is why a second run with the same object does nothing.
    TSettings settings_;
};

TEST_F(DataJobsTest, AttachmentMemosAreCompletedOnce)
{
    struct TMemo {
        const char* TaskShort;
        bool Completed;
        double CompletedDate;
        bool CompletedAfter;
        double DateAfter;
    };
    const double now = 46096.4375; // the test clock
    // The match respects letter case, so "file attached" in lower case stays open. A memo that was
    // already complete keeps its old date instead of receiving the current one.
    const std::vector<TMemo> memos = {
        {"File attached, Quote Q-12.pdf", false, 0, true, now},
        {"Sent: File Attachment - Invoice.pdf", false, 0, true, now},
        {"file attached, lower case.pdf", false, 0, false, 0},
        {"File attached, old.pdf", true, 45000.5, true, 45000.5},
        {"Call the customer", false, 0, false, 0},
    };
    for (const TMemo& memo : memos)
        InsertRow("Tasks", {{"TaskShort", memo.TaskShort},
                            {"Completed", memo.Completed ? 1 : 0},
                            {"CompletedDate", memo.CompletedDate}});

    RunAttachmentMemosJob(settings_);

    // Sorting by the key returns the tasks in the order they were inserted, so each row lines up
    // with its entry in memos.
    QSqlQuery query = Exec("select Completed, CompletedDate from Tasks order by TaskID");
    for (const TMemo& memo : memos) {
        SCOPED_TRACE(memo.TaskShort);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toBool(), memo.CompletedAfter);
        EXPECT_DOUBLE_EQ(query.value(1).toDouble(), memo.DateAfter);
    }
    EXPECT_TRUE(Saved().SetAttachmentMemosToComplete);

    // Not again, even for a memo that would match.
    InsertRow("Tasks", {{"TaskShort", "File attached, new.pdf"}});
    RunAttachmentMemosJob(settings_);
    // Three remain open: the lower-case memo and the customer call from the first run, and the new
    // memo that the second run left alone.
    EXPECT_EQ(Scalar("select count(*) from Tasks where Completed=0").toInt(), 3);
}

TEST_F(DataJobsTest, TheStarterRowsAreWrittenOnceWithOneDefaultPerList)
{
    // The result is the number of jobs that failed, not the number that ran.
    EXPECT_EQ(RunStartupDataJobs(settings_), 0);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    const TCounts seeded = Counts();
    EXPECT_EQ(seeded, (TCounts{6, 4, 20, 6, 3, 1, 1, 8}));

    struct TList {
        const char* Sql;
        QStringList Defaults;
    };
    // Comparing whole lists also catches a second default in the same table. Order templates carry
    // two separate flags, one for orders and one for quotations, and each has its own row.
    const std::vector<TList> lists = {
        {"select CompanyName from Carriers where CarrierDefault", {"Normal Delivery"}},
        {"select DeliveryPriceDescription from DeliveryPrices where DeliveryPriceDefault",
         {"Normal Delivery"}},
        {"select CurrencySymbol from Currencies where CurrencyDefault", {"$"}},
        {"select DepartmentCode from DepartmentCode where DepartmentCodeDefault", {"Office"}},
        {"select AuthoriserName from Authorisers where AuthoriserDefault", {"Ann Smith"}},
        {"select PaymentMethodDescription from PaymentMethod where PaymentMethodDefault",
         {"Account"}},
        {"select OrderTemplateName from OrderTemplates where OrderTemplateDefault",
         {"Customer Order Template"}},
        {"select OrderTemplateName from OrderTemplates where QuoteTemplateDefault",
         {"Quotation Template"}},
    };
    for (const TList& list : lists)
        EXPECT_EQ(Column(list.Sql), list.Defaults) << list.Sql;

    const TSettings saved = Saved();
    EXPECT_TRUE(saved.CarriersPricesInserted);
    EXPECT_TRUE(saved.CurrenciesInserted);
    EXPECT_TRUE(saved.DepartmentCodesInserted);
    EXPECT_TRUE(saved.OrderTemplatesInserted);
    EXPECT_TRUE(saved.AddAuthorisersSellersAndPurchaseMethods);

    // A second start, or another database under the same settings, gets nothing.
    EXPECT_EQ(RunStartupDataJobs(settings_), 0);
    EXPECT_EQ(Counts(), seeded);
}

// A job whose flag cannot be recorded would run again at every start, adding its rows
// again and taking the default from the user's own rows each time.
TEST_F(DataJobsTest, NoJobRunsWhileTheSettingsCannotRecordIt)
{
    // A default of the user's own, which a job that ran in spite of the missing record could take
    // away.
    InsertRow("DepartmentCode", {{"DepartmentCode", "Mine"}, {"DepartmentCodeDefault", 1}});
    const TCounts before = Counts();
    const struct {
        const char* Case;
        std::function<void()> Break;
        int Messages; // "Unable to write to": once, or at each job that could not run
    } cases[] = {
        {"settings file unreadable at the start",
         [] { ASSERT_TRUE(QDir().mkpath(SettingsFolder + "TarnwellQuillmark.ini")); }, 1},
        {"settings folder unwritable",
         [this] {
             // A plain file stands where a parent folder is needed, so the settings folder below
             // it cannot be created.
             WriteFile(TempPath("plain-file"), "x");
             SettingsFolder = TempPath("plain-file/settings/");
         },
         9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        c.Break();
        // New settings for each case, so that no flag held in memory from the case before keeps a
        // job from being attempted.
        TSettings settings;
        LoadSettings(settings);
        for (int message = 0; message < c.Messages; ++message)
            answerer_.Answer(mrOK);
        RunAttachmentMemosJob(settings);
        RunStartupDataJobs(settings);
        // The second run stands for the next start: the jobs must still be held back, not just the
        // first time.
        RunStartupDataJobs(settings);
        EXPECT_EQ(Counts(), before);
        EXPECT_EQ(Column("select DepartmentCode from DepartmentCode where DepartmentCodeDefault"),
                  QStringList{"Mine"});
        // With no answer left over, at least the expected number of messages was shown; a missing
        // one would leave its answer in the queue.
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
    for (const QString& shown : answerer_.Shown())
        EXPECT_TRUE(shown.startsWith("Unable to write to ")) << shown.toStdString();
}

TEST_F(DataJobsTest, TheLocaleSymbolIsTheDefaultCurrencyUnlessEmpty)
{
    struct TCase {
        QString Locale;
        int Rows;
        QStringList Defaults;
    };
    // The starter list has 20 symbols. "$" and the euro sign are among them and only receive the
    // default flag, "kr" is added as the 21st, and an empty symbol adds nothing and leaves the
    // list without a default.
    const std::vector<TCase> cases = {
        {"$", 20, {"$"}},
        {QString::fromUtf8("\u20AC"), 20, {QString::fromUtf8("\u20AC")}},
        {"kr", 21, {"kr"}},
        {"", 20, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Locale.toStdString());
        // Seeding adds to what it finds, so the table is emptied to make the count belong to this
        // case alone.
        Exec("delete from Currencies");
        ASSERT_TRUE(SeedCurrencies(c.Locale, Db()));
        EXPECT_EQ(RowCount("Currencies"), c.Rows);
        EXPECT_EQ(Column("select CurrencySymbol from Currencies where CurrencyDefault"),
                  c.Defaults);
    }
    // These are the rows of the last case, the one with the empty symbol, so the order seen is
    // that of the starter list itself.
    EXPECT_EQ(Column("select CurrencySymbol from Currencies order by CurrencyID").mid(0, 4),
              (QStringList{"$", QString::fromUtf8("\u00A3"), QString::fromUtf8("\u20AC"),
                           QString::fromUtf8("\u00A5")}));
}

// A colleague's first start on the firm's shared database seeds with the colleague's own
// locale: the firm's default stands, and products without a currency take the firm's.
TEST_F(DataJobsTest, TheLocaleSymbolIsTheDefaultOnlyWhereNoCurrencyIsTheDefaultYet)
{
    const struct {
        const char* Case;
        std::vector<std::pair<QString, bool>> Listed; // symbol and default flag
        QString Default;
    } cases[] = {
        {"an empty table", {}, "kr"},
        {"the firm's default", {{"$", true}}, "$"},
        {"the firm's default among others", {{"CHF", false}, {"GBP", true}}, "GBP"},
        {"symbols listed, none the default", {{"$", false}}, "kr"},
    };
    // With "$" already the default, "kr" is still added but without the flag, and the product gets
    // "$" three times. With "$" listed but not the default, "kr" takes both the flag and the
    // product.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Exec("delete from Currencies");
        Exec("delete from Products");
        for (const auto& [symbol, isDefault] : c.Listed)
            InsertRow("Currencies", {{"CurrencySymbol", symbol}, {"CurrencyDefault", isDefault}});
        // Only the order code is given, so the product has no currency until the seeding fills it
        // in.
        InsertRow("Products", {{"OrderCode", "IMPORTED"}});

        ASSERT_TRUE(SeedCurrencies("kr", Db()));

        EXPECT_EQ(Column("select CurrencySymbol from Currencies where CurrencyDefault"),
                  QStringList{c.Default});
        EXPECT_EQ(Scalar("select count(*) from Currencies where CurrencySymbol='kr'").toInt(), 1);
        // In SQL, joining text with a NULL gives NULL, so a single price left without a currency
        // would make the whole value come back empty.
        EXPECT_EQ(Column("select PriceCurrency1 || PriceCurrency2 || PriceCurrency3 from Products"),
                  QStringList{c.Default + c.Default + c.Default});
    }
}

// A new firm's default currency is its locale's; one the settings file names stands.
TEST_F(DataJobsTest, ANewDatabaseTakesTheLocalesCurrencyUnlessTheSettingsNameOne)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const char* Case;
        QLocale System;
        const char* Named; // by the settings file; none when null
        const char* Default;
    } cases[] = {
        {"German", german, nullptr, "\u20AC"},
        {"French", QLocale(QLocale::French, QLocale::France), nullptr, "\u20AC"},
        {"American", QLocale(QLocale::English, QLocale::UnitedStates), nullptr, "$"},
        {"a locale without a symbol", QLocale::c(), nullptr, "$"},
        {"named by the settings", german, "$", "$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The flags go with the file. Otherwise the currencies would count as inserted after the
        // first case and the emptied table would stay empty.
        QFile::remove(SettingsFileName());
        Exec("delete from Currencies");
        // The file names "$" while the system locale is German, so the result tells which of the
        // two wins.
        if (c.Named) {
            TSettings named;
            named.CurrencySymbol = QString::fromUtf8(c.Named);
            ASSERT_TRUE(SaveSettings(named));
        }
        TSettings settings;
        // The locale is passed in, so the outcome does not depend on the machine that runs the
        // tests.
        LoadSettings(settings, c.System);
        RunStartupDataJobs(settings);

        const QString symbol = QString::fromUtf8(c.Default);
        EXPECT_EQ(Column("select CurrencySymbol from Currencies where CurrencyDefault"),
                  QStringList{symbol});
        // The symbol must be in the file too, so that settings and database agree at the next
        // start.
        EXPECT_EQ(Saved().CurrencySymbol, symbol);
    }
}

// The first-run wizard imports products before the currencies exist; an earlier version's
// import stored no currency at all (NULL).
TEST_F(DataJobsTest, ProductsWithoutACurrencyTakeTheSeededDefault)
{
    Exec("delete from Currencies");
    // One record with one value, whose column 0 is mapped to OrderCode. The currency columns are
    // not mapped, so the import itself decides what they hold.
    ASSERT_EQ(ImportCsvRecords(Db(), TCsvImportTable::Products, {{{"IMPORTED"}, 1}},
                               {{"OrderCode", 0}}, TCsvValueFormat{})
                  .Imported,
              1);
    Exec("insert into Products (OrderCode, PriceCurrency1, PriceCurrency2, PriceCurrency3) "
         "values ('NULL', null, null, null)");
    // A product that has its currencies already, to show that seeding fills gaps and does not
    // overwrite.
    InsertRow("Products", {{"OrderCode", "PRICED"},
                           {"PriceCurrency1", "CHF"},
                           {"PriceCurrency2", "CHF"},
                           {"PriceCurrency3", "CHF"}});
    // The table was empty, so "kr" becomes the default and goes into the first two products, while
    // the third keeps CHF in all three places.
    ASSERT_TRUE(SeedCurrencies("kr", Db()));
    EXPECT_EQ(Column("select OrderCode || PriceCurrency1 || PriceCurrency2 || PriceCurrency3 "
                     "from Products order by ProductID"),
              (QStringList{"IMPORTEDkrkrkr", "NULLkrkrkr", "PRICEDCHFCHFCHF"}));
}

// The flags live in each user's settings file, the rows in the shared database: a crash
// after the commit, a settings file lost or a second user starts the jobs again.
TEST_F(DataJobsTest, RunningTheJobsAgainAddsNoStarterRowTwiceAndKeepsTheUsersDefaults)
{
    InsertRow("Carriers", {{"CompanyName", "dhl"}}); // the user's own, in another letter case
    InsertRow("OrderTemplates", {{"OrderTemplateName", "Mine"}, {"OrderTemplateDefault", 1}});
    EXPECT_EQ(RunStartupDataJobs(settings_), 0);
    const TCounts seeded = Counts();
    // The carriers stay at 6 because the user's "dhl" counts as the starter row despite its letter
    // case. The templates come to 4, the user's own plus three starters.
    EXPECT_EQ(seeded, (TCounts{6, 4, 20, 6, 4, 1, 1, 8}));
    // Chosen by the user since: the starter defaults are there, but no longer the defaults.
    Exec("update DepartmentCode set DepartmentCodeDefault=(DepartmentCode='Sales')");
    // The comparison yields 1 for the matching row and 0 for the others, so the statement sets the
    // new default and clears the old one together.
    Exec("update OrderTemplates set OrderTemplateDefault=(OrderTemplateName='Mine')");

    const struct {
        const char* Case;
        std::function<void()> Prepare;
    } cases[] = {
        {"the flags were never saved",
         [] {
             ASSERT_TRUE(QFile::remove(SettingsFileName()));
         }},
        {"another user of the shared database",
         [] {
             // An empty folder of its own gives the second user no flags, while the database stays
             // the same.
             SettingsFolder = SettingsFolder + "second-user/";
             ASSERT_TRUE(QDir().mkpath(SettingsFolder));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        c.Prepare();
        TSettings again;
        LoadSettings(again);
        // The same name as before, so the seller and authoriser it stands for are already in the
        // lists and their counts must stay at 1.
        again.YourName = settings_.YourName;
        again.AddAuthorisersSellersAndPurchaseMethods = false;
        // All the starter rows are present by now, so the jobs succeed without adding any and
        // without moving a default back.
        EXPECT_EQ(RunStartupDataJobs(again), 0);
        EXPECT_EQ(Counts(), seeded);
        EXPECT_EQ(Column("select DepartmentCode from DepartmentCode where DepartmentCodeDefault"),
                  QStringList{"Sales"});
        EXPECT_EQ(Column("select OrderTemplateName from OrderTemplates where OrderTemplateDefault"),
                  QStringList{"Mine"});
        // A run that finds its rows already there still records the flag; otherwise the job would
        // start again every time.
        EXPECT_TRUE(Saved().OrderTemplatesInserted);
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // The user's template was inserted first and has the key 1, so the starters are 2 to 4: order,
    // quotation and goods returned. The quotation has no fourth stage, hence nothing after the
    // bar.
    EXPECT_EQ(Column("select State1Text || '|' || State4Text from OrderTemplates "
                     "where OrderTemplatesID>=2 order by OrderTemplatesID"),
              (QStringList{"Acknowledge|Dispatch", "Quotation Sent|", "Acknowledge|Dispatch"}));
    // The quotation asks for an e-mail on its first stage only, goods returned on all four.
    EXPECT_EQ(Column("select State1EmailPrompt || State2EmailPrompt || State3EmailPrompt || "
                     "State4EmailPrompt from OrderTemplates where OrderTemplatesID>=3 "
                     "order by OrderTemplatesID"),
              (QStringList{"1000", "1111"}));
}

TEST_F(DataJobsTest, AFailingJobIsReportedAndTheOthersStillRun)
{
    // A template of the user's that holds the default, to show whether a half-finished job has
    // altered anything.
    InsertRow("OrderTemplates", {{"OrderTemplateName", "Mine"}, {"OrderTemplateDefault", 1}});
    // The third template cannot be written.
    Exec("create trigger refuse before insert on OrderTemplates when "
         "new.OrderTemplateName='Goods Returned Template' begin select raise(abort, 'refused'); "
         "end");
    answerer_.Answer(mrOK);

    // One job failed and was counted; the run went on to the end.
    EXPECT_EQ(RunStartupDataJobs(settings_), 1);

    // Has to stop the test on a mismatch, since the next line reads the first entry.
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith(
        "An error occurred while adding the default Progress Chart Templates."));
    // The templates went in together or not at all: the old default stands.
    EXPECT_EQ(Column("select OrderTemplateName from OrderTemplates"), QStringList{"Mine"});
    EXPECT_EQ(Column("select OrderTemplateName from OrderTemplates where OrderTemplateDefault"),
              QStringList{"Mine"});
    // The job after it ran.
    EXPECT_EQ(RowCount("PaymentMethod"), 8);
    // The failed job is not tried again.
    EXPECT_TRUE(settings_.OrderTemplatesInserted);
    // The flag stays set although the rows were rolled back, so a permanent fault does not bring
    // up the message at every start.
    EXPECT_TRUE(Saved().OrderTemplatesInserted);
    EXPECT_TRUE(Saved().AddAuthorisersSellersAndPurchaseMethods);
}

// The seeding functions work on the connection they are given. Here it is a second file next to
// the fixture's database, as during a conversion.
TEST_F(DataJobsTest, TheUpgradeSeedsTheDatabaseItConverts)
{
    const QString work = DataFolder + "newconvert.mdb";
    ASSERT_TRUE(CreateStarterDatabase(work));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "convert");
        db.setDatabaseName(work);
        ASSERT_TRUE(db.open());
        // The connection is looked up by name for each call, and these temporary handles are gone
        // before it is removed below.
        EXPECT_TRUE(SeedCurrencies("kr", QSqlDatabase::database("convert")));
        EXPECT_TRUE(SeedDepartmentCodes(QSqlDatabase::database("convert")));
        EXPECT_TRUE(SeedOrderTemplates(QSqlDatabase::database("convert")));
        EXPECT_EQ(GetDefaultCurrencySymbol(true, QSqlDatabase::database("convert")), "kr");

        QSqlQuery query(db);
        // Counted through the second connection, because the fixture's helpers read the shared
        // database. The result 21/6/3 is the 20 starter currencies plus "kr", six department codes
        // and three templates.
        ASSERT_TRUE(query.exec("select (select count(*) from Currencies) || '/' || (select "
                               "count(*) from DepartmentCode) || '/' || (select count(*) from "
                               "OrderTemplates)"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), "21/6/3");
    }
    // Placed after the block so that the query and the handle have been destroyed first.
    QSqlDatabase::removeDatabase("convert");
    // Counts cannot be negative, so a sum of 0 means that all three tables of the fixture's own
    // database are still empty.
    EXPECT_EQ(RowCount("Currencies") + RowCount("DepartmentCode") + RowCount("OrderTemplates"), 0);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

} // namespace
