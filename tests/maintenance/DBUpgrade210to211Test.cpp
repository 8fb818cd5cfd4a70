/*
 * Upgrades a 2.1.0 SQLite database through the real window and checks the file, the step labels
 * and the message boxes. The fixture builds an old database with sample rows in its own folder;
 * RunUpgrade queues the answers, presses Start, lets the test look at the finished window and
 * returns the message box texts. The tests then read the file back by path. folder_ and path_ name
 * the current database, so calling NewDatabase again moves the helpers to the new one.
 */
#include "core/uTarnwellShow.h"
#include "maintenance/uDBUpgrade210to211.h"
#include "OldDatabases.h"
#include "QuillmarkTest.h"

#include <functional>
#include <QColor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

QStringList Columns(const QString& File, const QString& Table)
{
    return RowsInFile(File, "select name from pragma_table_info('" + Table + "')");
}

// What a step label shows once the window has run.
struct TLabelLook {
    bool Bold;
    QColor Colour;
};

// Finds the label by object name, with steps counted from 1. A missing label is recorded as a
// failure and gives the default look, not bold and with an invalid colour, so the checks after it
// go on without a null pointer.
TLabelLook LookOf(const QDialog& Window, int Step)
{
    const auto* label = Window.findChild<QLabel*>(QString("lblStep%1").arg(Step));
    EXPECT_NE(label, nullptr);
    return label ? TLabelLook{label->font().bold(), label->palette().color(QPalette::WindowText)}
                 : TLabelLook{};
}

class DBUpgrade210to211Test : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // A fixed driver version, so the result does not hang on the machine; with 34000 the tests
        // expect no driver warning among the message boxes.
        services_.AdoVersion = [] {
            return 34000;
        };
        NewDatabase("db");
    }

    // A 2.1.0 database with sample rows, alone in Folder (of the test's temporary folder).
    void NewDatabase(const QString& Folder)
    {
        folder_ = TempPath(Folder);
        ASSERT_TRUE(QDir().mkpath(folder_));
        path_ = folder_ + "/TarnwellQuillmark.mdb";
        CreateOldDatabase(path_, TOldVersion::V210);
        AddOldSampleRows(path_, TOldVersion::V210);
    }

    // Shows the upgrade as the caller does and presses Start; Inspect sees the window after
    // the chain, whose message boxes are answered OK.
    // The texts of the message boxes it showed.
    QStringList RunUpgrade(const std::function<void(QDialog&)>& Inspect)
    {
        // The answerer's list grows over the whole test, so the count before the run marks where
        // this run's entries begin.
        const qsizetype shown = answerer_.Shown().size();
        // Queued first because the upgrade window opens first. click() runs the whole chain before
        // it returns, so Inspect sees the end state, and the result the chain set is handed back
        // as the window's answer.
        answerer_.AnswerWith([&](QDialog& window) {
            window.findChild<QPushButton*>("btnStartConversion")->click();
            Inspect(window);
            return window.result();
        });
        answerer_.Answer(mrOK);
        UpgradeDatabase210to211(path_, false, services_);
        EXPECT_EQ(answerer_.Unanswered(), 0);
        // Skips the upgrade window's own entry: with 2 entries before the run, the window is entry
        // 2 and the box entry 3, so mid(3) returns the box alone.
        return answerer_.Shown().mid(shown + 1);
    }

    QString folder_;
    QString path_;
    TUpgradeServices services_;
};

TEST_F(DBUpgrade210to211Test, ConvertsAVersion210DatabaseKeepingItsRows)
{
    // Read before the upgrade, since ProductModel and ProductCategory are gone afterwards.
    const QStringList products = RowsInFile(
        path_, "select ProductID, ProductModel, ProductCategory from Products order by 1");
    ASSERT_FALSE(products.isEmpty());

    const QStringList shown = RunUpgrade([](QDialog& window) {
        for (int step = 1; step <= 6; ++step)
            EXPECT_EQ(LookOf(window, step).Colour, Green) << "step " << step;
    });
    EXPECT_EQ(shown, QStringList{"The Database Conversion is complete!"});

    const struct {
        const char* table;
        QStringList columns;
    } newTables[] = {
        {"Carriers", {"CarrierID", "AccountNumber", "Address1",    "Address2",  "Address3",
                      "City",      "CompanyName",   "ContactName", "Country",   "CreationDate",
                      "EditDate",  "EmailAddress",  "FaxNumber",   "HomePhone", "MobilePhone",
                      "Notes",     "PostalCode",    "Region",      "Valid",     "VATNumber",
                      "WebSite",   "WorkExtension", "WorkPhone"}},
        {"Categories", {"CategoryID", "CategoryName"}},
        {"DeliveryPrices", {"DeliveryPriceID", "DeliveryPrice", "DeliveryPriceDescription"}},
        {"DeliveryLabels", {"DeliveryLabelID", "DeliveryLabelName"}},
    };
    for (const auto& table : newTables) {
        EXPECT_EQ(Columns(path_, table.table), table.columns) << table.table;
        // pk is a column's place in the primary key counted from 1, and 0 outside it, so a count
        // of 1 shows that the first expected column leads the key.
        EXPECT_EQ(
            RowsInFile(path_, QString("select count(*) from pragma_table_info('%1') where pk = 1 "
                                      "and name = '%2'")
                                  .arg(table.table, table.columns.first())),
            QStringList{"1"})
            << table.table;
    }

    // Existing rows: the added columns empty, Yes/No columns false; none dropped is left.
    const struct {
        const char* table;
        // Old rows hold NULL here even where the next test expects a default of 0, as with
        // DeliveryCost: the defaults reach only rows added later.
        QStringList empty;
        QStringList no;
        QStringList dropped;
    } altered[] = {
        {"Version", {"UpgradeDate", "ChangeLog"}, {}, {}},
        {"Products",
         {"Thumbnail", "AltPrice1", "AltPrice2", "StockLevel"},
         {"TrackStock"},
         {"ProductModel", "ProductCategory"}},
        {"Customers", {"AccountNumber", "VATNumber"}, {}, {}},
        {"Quillmark",
         {"OrderCancelledDate", "CarrierID", "OrderName", "OrderCancelEmailDate", "DeliveryTax1",
          "DeliveryTax2", "DeliveryLabelID", "DeliveryCost", "DeliveryPriceDescription"},
         {"OrderCancelEmailSent", "CompoundTax", "DeliveryTax1Used", "DeliveryTax2Used",
          "OrderCancelled"},
         {"PackingAndCarriage"}},
        {"OrderItems", {"Tax1Rate", "Tax2Rate"}, {"Tax1Used", "Tax2Used", "StockDecremented"}, {}},
    };
    for (const auto& table : altered) {
        SCOPED_TRACE(table.table);
        const QStringList columns = Columns(path_, table.table);
        const QString rows = QString("select count(*) from %1").arg(table.table);
        // With no rows, the counts below would be 0 on both sides and prove nothing.
        ASSERT_NE(RowsInFile(path_, rows), QStringList{"0"});
        // Equal counts with and without the condition mean that it holds for every row.
        for (const QString& column : table.empty)
            EXPECT_EQ(RowsInFile(path_, rows + " where " + column + " is null"),
                      RowsInFile(path_, rows))
                << column.toStdString();
        for (const QString& column : table.no)
            EXPECT_EQ(RowsInFile(path_, rows + " where " + column + " = 0"),
                      RowsInFile(path_, rows))
                << column.toStdString();
        for (const QString& column : table.dropped)
            EXPECT_FALSE(columns.contains(column)) << column.toStdString();
    }

    // Model and category move to OrderCode and Description, and each product goes into category 1:
    // a row 7|QM-1|Ink is expected as 7|QM-1|Ink|1.
    QStringList moved;
    for (const QString& row : products)
        moved << row.section('|', 0, 0) + "|" + row.section('|', 1) + "|1";
    EXPECT_EQ(RowsInFile(path_,
                         "select ProductID, OrderCode, Description, CategoryID from Products "
                         "order by 1"),
              moved);
    EXPECT_EQ(RowsInFile(path_, "select CategoryID, CategoryName from Categories"),
              QStringList{"1|No Category"});
    EXPECT_EQ(RowsInFile(path_, "select VersionStr from Version"), QStringList{"2.1.1"});

    EXPECT_EQ(QDir(folder_).entryList(QDir::Files, QDir::Name),
              (QStringList{"TarnwellQuillmark.mdb",
                           "TarnwellQuillmarkDatabaseUpgradeBackup_TarnwellQuillmarkLite.mdb"}));
}

TEST_F(DBUpgrade210to211Test, RowsAddedAfterwardsTakeTheNewDefaults)
{
    RunUpgrade([](QDialog&) {});

    const struct {
        const char* table;
        const char* columns;
        const char* values;
    } cases[] = {
        {"Carriers", "Valid", "1"},
        {"DeliveryPrices", "DeliveryPrice", "0"},
        {"OrderItems", "Tax1Rate, Tax2Rate", "0|0"},
        {"Products", "AltPrice1, AltPrice2, CategoryID, StockLevel, TrackStock", "0|0|0|0|0"},
        {"Quillmark", "CarrierID, DeliveryLabelID, DeliveryCost, DeliveryTax1, DeliveryTax2",
         "0|0|0|0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // No column is named, so SQLite fills each one from its declared default.
        RowsInFile(path_, QString("insert into %1 default values").arg(c.table));
        EXPECT_EQ(RowsInFile(path_, QString("select %1 from %2 order by rowid desc limit 1")
                                        .arg(c.columns, c.table)),
                  QStringList{c.values});
    }
}

// Each case breaks a different step, from 2 to 5, and expects the earlier ones green, the later
// ones untouched and the file unchanged. The last case works because SQLite refuses to drop a
// column that an index uses.
TEST_F(DBUpgrade210to211Test, AFailedStepStopsTheChainAndLeavesTheDatabaseAsItWas)
{
    const QString defaultsFail = "the rebuild of Quillmark failed";
    const struct {
        const char* name;
        const char* prepare; // a statement run on the 2.1.0 file first
        bool defaultsFail;
        int step;
        QString message;
        bool logged;
        // A failed step is bold in each case but not always red: the failure to add OrderCode
        // leaves the label uncoloured by red.
        bool red;
    } cases[] = {
        {"a new table already there", "create table Carriers (CarrierID integer)", false, 2,
         "Failed to create the Carriers Table", true, true},
        {"an added column already there", "alter table Products add column OrderCode text", false,
         3, "Failed to add OrderCode to contain ProductModel in Products", true, false},
        {"a default cannot be set", nullptr, true, 4,
         "Database error occured while upgrading the Database, with message : " + defaultsFail +
             ".  Please contact Support for further information.",
         false, true},
        {"an index blocks a drop", "create index ProductsByModel on Products (ProductModel)", false,
         5, "Failed to remove the ProductModel column", true, true},
    };
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, since a failed run leaves its copies beside the database.
        NewDatabase(QString("case%1").arg(++folder));
        if (c.prepare)
            RowsInFile(path_, c.prepare);
        // Undoes the previous case's replacement; an empty function lets the upgrade set the
        // defaults itself.
        services_.SetDefaults = nullptr;
        if (c.defaultsFail)
            services_.SetDefaults = [&](const QSqlDatabase&, const QString&,
                                        const std::vector<SchemaChange::TColumnDefault>&) {
                return TStoreResult{defaultsFail};
            };
        // Read after the prepared statement, which itself changes the file.
        const QByteArray before = ReadFile(path_);

        const QStringList shown = RunUpgrade([&](QDialog& window) {
            for (int step = 1; step < c.step; ++step)
                EXPECT_EQ(LookOf(window, step).Colour, Green) << "step " << step;
            const TLabelLook failed = LookOf(window, c.step);
            EXPECT_TRUE(failed.Bold);
            EXPECT_EQ(failed.Colour == Red, c.red);
            for (int step = c.step + 1; step <= 6; ++step)
                EXPECT_FALSE(LookOf(window, step).Bold) << "step " << step;
            const auto* log = window.findChild<QListWidget*>("lbLog");
            ASSERT_NE(log, nullptr);
            QStringList lines;
            for (int i = 0; i < log->count(); ++i)
                lines << log->item(i)->text();
            EXPECT_EQ(lines, c.logged ? QStringList{c.message} : QStringList{});
        });
        EXPECT_EQ(shown, QStringList{c.message});
        // Byte equality holds because the steps work on a copy, and the original is replaced only
        // at the end of a successful chain.
        EXPECT_EQ(ReadFile(path_), before);
    }
}

} // namespace
