/*
 * Drives the audit log window over a test database and checks its two outputs: the cells of the
 * grid and the exact bytes of the exported text file. The fixture builds the window on the open
 * database, rows go straight into the Audit table, and an export starts with a click on the
 * window's button. Dialogs take their answers from those registered beforehand, so a test must
 * register them before the click and in the order the dialogs appear: the save dialog, then the
 * question about replacing a file, then the closing message.
 */
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "maintenance/uAuditLog.h"
#include "TabSeparatedReadBack.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

// The audit log window: its grid, and the export of the table to a tab-separated file.
namespace {

const char Exported[] = "The Audit Log has been successfully exported.";
const char Failed[] = "An error occurred while exporting the Audit Log.";
// The titles are parted by commas although the rows below them use tabs, so a tab-separated reader
// sees each of these two lines as a single field.
const QByteArray Header = "Tarnwell Audit Log Export\r\nAuditID, AuditDate, Name, Information\r\n";

class AuditLogTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The default locale belongs to the whole process, so the old one is kept here and put
        // back in TearDown. The British one gives the day-first dates that the tests expect, such
        // as 14/03/2026.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        window_ = std::make_unique<TfrmAuditLog>(Db());
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }
    void TearDown() override
    {
        // The window was built on Db(), so it has to go before the base class takes the database
        // down.
        window_.reset();
        QLocale::setDefault(saved_);
        DatabaseTest::TearDown();
    }

    // Returns the key of the new row, which the export tests expect as the first field of its
    // line.
    static int AddRow(TDateTime Date, const QString& Name, const QString& Detail)
    {
        return InsertRow("Audit", {{"AuditDate", Date}, {"Name", Name}, {"Detail", Detail}});
    }
    // Rows whose keys run against their dates, two of them at the same moment.
    static void AddRows()
    {
        // In an empty table with fresh keys these rows get 1, 2 and 3, so oldest first means 2, 3,
        // 1. Neither rising nor falling key order gives that sequence, and the tie between 2 and 3
        // is settled by the lower key.
        AddRow(EncodeDate(2026, 3, 15) + EncodeTime(10, 30, 0, 0), "Bob", "Options");
        AddRow(EncodeDate(2026, 3, 14) + EncodeTime(9, 5, 7, 0), "Alice", "Add an Order");
        AddRow(EncodeDate(2026, 3, 14) + EncodeTime(9, 5, 7, 0), "Bob", "Manage Products");
    }

    // Joins the cells of each row with '|', so that a whole row compares as one string. Every cell
    // must hold an item, because text() is called on it directly.
    QStringList GridRows() const
    {
        const QTableWidget& grid = *window_->dbgrdAuditLog;
        QStringList rows;
        for (int row = 0; row < grid.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < grid.columnCount(); ++column)
                cells << grid.item(row, column)->text();
            rows << cells.join('|');
        }
        return rows;
    }

    // The save dialog is answered with Path; what it offered is kept in offered_.
    void AnswerSaveDialog(const QString& Path)
    {
        // The answer runs later, when the dialog opens, so Path is captured by value and outlives
        // this call.
        answerer_.AnswerWith([this, Path](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            if (!files) {
                // ASSERT_ macros return without a value and cannot be used in a lambda that
                // returns int, so the failure is recorded and the dialog rejected by hand.
                ADD_FAILURE() << "not a file dialog";
                return int(QDialog::Rejected);
            }
            // What the dialog offers must be read before selectFile below, which replaces the
            // proposed file name.
            offered_ = {files->objectName(), files->windowTitle(),
                        QFileInfo(files->selectedFiles().value(0)).fileName(),
                        files->nameFilters().join(';'), files->defaultSuffix()};
            files->selectFile(Path);
            return int(QDialog::Accepted);
        });
    }

    QString Folder() const { return TempPath("export/"); }
    QString Target() const { return Folder() + "AuditLogExport.txt"; }

    std::unique_ptr<TfrmAuditLog> window_;
    QStringList offered_;
    QLocale saved_;
};

} // namespace

TEST_F(AuditLogTest, GridListsTheTableOldestFirstUnderItsTitlesAndRereadsItAtEveryShowing)
{
    window_->show();
    EXPECT_EQ(window_->windowTitle(), "Audit Log");
    EXPECT_EQ(window_->dbgrdAuditLog->rowCount(), 0);
    QStringList titles;
    for (int column = 0; column < window_->dbgrdAuditLog->columnCount(); ++column)
        titles << window_->dbgrdAuditLog->horizontalHeaderItem(column)->text();
    EXPECT_EQ(titles, QStringList({"Date/Time", "Name", "Information"}));
    EXPECT_EQ(window_->dbgrdAuditLog->verticalHeader()->defaultSectionSize(), 17);

    AddRows();
    // The grid was filled while the table was still empty; hiding and showing the window again is
    // what makes it read the new rows.
    window_->hide();
    window_->show();

    EXPECT_EQ(GridRows(), QStringList({"14/03/2026 09:05:07|Alice|Add an Order",
                                       "14/03/2026 09:05:07|Bob|Manage Products",
                                       "15/03/2026 10:30:00|Bob|Options"}));
}

TEST_F(AuditLogTest, ExportWritesTheHeaderAndOneLinePerRowOldestFirst)
{
    // Each expected line has a tab after its last column too, before the line end. The keys 2, 3,
    // 1 show the order by date.
    const struct {
        const char* name;
        bool rows;
        QByteArray expected;
    } cases[] = {
        {"empty table", false, Header},
        {"rows", true,
         Header + "2\t14/03/2026 09:05:07\tAlice\tAdd an Order\t\r\n"
                  "3\t14/03/2026 09:05:07\tBob\tManage Products\t\r\n"
                  "1\t15/03/2026 10:30:00\tBob\tOptions\t\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("delete from Audit");
        if (c.rows)
            AddRows();
        // With the previous case's file gone there is no question about replacing it, so two
        // answers are enough.
        QFile::remove(Target());
        AnswerSaveDialog(Target());
        answerer_.Answer(mrOK);

        window_->btnExportAuditLog->click();

        EXPECT_EQ(ReadFile(Target()), c.expected);
        EXPECT_EQ(answerer_.Shown().last(), Exported);
        EXPECT_EQ(offered_,
                  QStringList({"sdlgExportAuditLog", "Export Audit Log", "AuditLogExport.txt",
                               "Tab Separated Values (*.txt)", "txt"}));
    }
}

TEST_F(AuditLogTest, ExportKeepsEachRowOnOneLineWithItsColumns)
{
    // A tab inside a text becomes a space, and the pair "\r\n" becomes one space, not two.
    // Otherwise the row would gain a column or break into two lines.
    const int id = AddRow(EncodeDate(2026, 3, 1), "Ann\tLee", "Edit an Order\r\n'W-1'\tnow");
    AnswerSaveDialog(Target());
    answerer_.Answer(mrOK);

    window_->btnExportAuditLog->click();

    EXPECT_EQ(ReadFile(Target()), Header + QByteArray::number(id) +
                                      "\t01/03/2026\tAnn Lee\tEdit an Order 'W-1' now\t\r\n");
}

// As the database's text export writes a date: the time only when it is not midnight.
TEST_F(AuditLogTest, ExportWritesAMidnightDateAsTheDateAlone)
{
    // The two rows lie one second apart, on either side of the rule: 00:00:00 is left out and
    // 00:00:01 is written.
    const int midnight = AddRow(EncodeDate(2026, 3, 1), "Ann", "Options");
    const int afterMidnight =
        AddRow(EncodeDate(2026, 3, 1) + EncodeTime(0, 0, 1, 0), "Ann", "Options");
    AnswerSaveDialog(Target());
    answerer_.Answer(mrOK);

    window_->btnExportAuditLog->click();

    EXPECT_EQ(ReadFile(Target()),
              Header + QByteArray::number(midnight) + "\t01/03/2026\tAnn\tOptions\t\r\n" +
                  QByteArray::number(afterMidnight) + "\t01/03/2026 00:00:01\tAnn\tOptions\t\r\n");
}

// A reader that honours quotes, as spreadsheets do, gets every text back in its own column.
TEST_F(AuditLogTest, ExportedTextsWithDoubleQuotesReadBackWhole)
{
    const QStringList texts = DoubleQuoteTexts();
    // Text i is dated on day 1 + i, so the export by date keeps the order of the list and record 2
    // + i belongs to texts[i]. March allows at most 31 texts.
    for (qsizetype i = 0; i < texts.size(); ++i)
        AddRow(EncodeDate(2026, 3, 1 + int(i)) + EncodeTime(9, 0, 0, 0), texts[i], texts[i]);
    AnswerSaveDialog(Target());
    answerer_.Answer(mrOK);

    window_->btnExportAuditLog->click();

    const QList<QStringList> records = PythonTabSeparatedRecords(Target(), "utf-8");
    // A wrong count must stop the test here, since the lines below index into the records.
    ASSERT_EQ(records.size(), 2 + texts.size());
    EXPECT_EQ(records[0], QStringList("Tarnwell Audit Log Export"));
    EXPECT_EQ(records[1], QStringList("AuditID, AuditDate, Name, Information"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QStringList& row = records[2 + i];
        SCOPED_TRACE(texts[i].toStdString());
        // The four columns and the empty field after the line's closing TAB.
        ASSERT_EQ(row.size(), 5);
        EXPECT_EQ(row[2], texts[i]);
        EXPECT_EQ(row[3], texts[i]);
        EXPECT_EQ(row[4], "");
    }
}

TEST_F(AuditLogTest, ExportAsksBeforeReplacingAndCancelWritesNothing)
{
    AddRows();
    WriteFile(Target(), "earlier");

    answerer_.Answer(QDialog::Rejected); // the save dialog cancelled
    window_->btnExportAuditLog->click();
    AnswerSaveDialog(Target());
    answerer_.Answer(mrNo); // not replaced
    window_->btnExportAuditLog->click();
    // One check covers both clicks: neither the cancelled dialog nor the refused replacement
    // touched the file.
    EXPECT_EQ(ReadFile(Target()), "earlier");

    AnswerSaveDialog(Target());
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    window_->btnExportAuditLog->click();
    // The old content is gone and the first row is the one with key 2, the oldest.
    EXPECT_TRUE(ReadFile(Target()).startsWith(Header + "2\t"));
    EXPECT_EQ(answerer_.Shown().last(), Exported);
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(AuditLogTest, AFailedReadOrWriteIsToldAndLeavesNoPartialFile)
{
    AddRows();
    // Dropping the table has to be the last case, because nothing recreates it for a later one.
    const struct {
        const char* name;
        bool directoryInTheWay;
        const char* sql;
    } cases[] = {
        {"a folder in the file's place", true, nullptr},
        {"the table cannot be read", false, "drop table Audit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the folder that the first case left at the target path; WriteFile could not
        // create a file of that name while it stood there.
        QDir(Target()).removeRecursively();
        if (c.directoryInTheWay)
            ASSERT_TRUE(QDir().mkpath(Target()));
        else
            WriteFile(Target(), "earlier");
        if (c.sql)
            Exec(c.sql);
        AnswerSaveDialog(Target());
        answerer_.Answer(mrYes);
        answerer_.Answer(mrOK);

        window_->btnExportAuditLog->click();

        EXPECT_EQ(answerer_.Shown().last(), Failed);
        EXPECT_EQ(QFileInfo(Target()).isDir(), c.directoryInTheWay);
        if (!c.directoryInTheWay) {
            EXPECT_EQ(ReadFile(Target()), "earlier");
        }
        // Hidden files are listed too, so a leftover partial file would show up even under a
        // hidden name. In the folder case the list is empty, because the folder itself is not a
        // file.
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden),
                  c.directoryInTheWay ? QStringList() : QStringList{"AuditLogExport.txt"});
    }
}
