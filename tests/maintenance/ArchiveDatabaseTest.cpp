/*
 * Runs the archive dialog against real SQLite files and compares what each file holds before and
 * after. The fixture stores five orders, each marked with where the rule should send it; Expected
 * turns those marks into a one-line summary, and Contents reads the same summary from a file. The
 * tests cover the plain run, refused input, failures at single steps, failing deletes and runs cut
 * short. Answers to message windows are queued before the click that brings them up, and database
 * state is read from the file, not from the window's order list.
 */
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "maintenance/uArchiveDatabase.h"
#include "maintenance/uBackupDB.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

// The archive run on real database files: the rule, what moves with an order, the files
// and each way a run stops with both databases whole.
namespace {

// The fixed clock's today is 15 March 2026; the archive date is 10 February.
const TDateTime ArchiveDay = EncodeDate(2026, 2, 10);

// The orders of the fixture, each with its chart, two items with charts, a memo and a mail.
struct TOrderCase {
    // Also used as the entry key of the order's own chart, and in the delete trigger to pick one
    // order.
    const char* Number;
    TDateTime Created;
    bool Completed;
    bool Cancelled;
    bool Quote;
    bool Archived; // where the rule sends it
};
// The rule takes orders created up to the end of the archive day that are completed or cancelled.
// LAST-MINUTE at 23:59 on 10 February goes, while NEXT-MIDNIGHT, one minute later, stays. OPEN-OLD
// stays in spite of its 400 days because it is unfinished, and CANCELLED-QUOTE shows that
// cancelled is enough and that quotations count too.
const TOrderCase OrderCases[] = {
    {"LAST-MINUTE", ArchiveDay + EncodeTime(23, 59, 0, 0), true, false, false, true},
    {"NEXT-MIDNIGHT", ArchiveDay + 1, true, false, false, false},
    {"OPEN-OLD", ArchiveDay - 400, false, false, false, false},
    {"CANCELLED-QUOTE", ArchiveDay - 20, false, true, true, true},
    {"RECENT-OPEN", EncodeDate(2026, 3, 1), false, false, false, false},
};

// What a database file holds of orders: their numbers and the rows hanging on them, and the
// rows that never move.
QString Contents(const QString& File)
{
    // Qt keeps connections by name for the whole process, so a fresh name keeps this one apart
    // from the program's connection and from other calls.
    const QString name = "archive-test-" + QUuid::createUuid().toString(QUuid::Id128);
    QString text;
    {
        // The connection and its query live in this inner block because removeDatabase may be
        // called only once no object uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(File);
        // Read-only, so that looking at a missing file fails and gives "unreadable" instead of
        // creating an empty database there.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db.open())
            return "unreadable";
        QSqlQuery query(db);
        // The inner select sorts the numbers so that the text can be compared. With no orders
        // group_concat gives null, which becomes an empty string, and the summary then starts with
        // the space before OrderItems.
        query.exec("select group_concat(InternalOrderNo, ',') from (select InternalOrderNo from "
                   "Quillmark order by InternalOrderNo)");
        query.next();
        text = query.value(0).toString();
        for (const char* table :
             {"OrderItems", "States", "Tasks", "EmailStore", "Customers", "Products"}) {
            query.exec(QString("select count(*) from ") + table);
            query.next();
            text += QString(" %1=%2").arg(table).arg(query.value(0).toInt());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return text;
}

// Each test starts with the main window open on a database that holds the five orders, one
// customer and one product.
class ArchiveDatabaseTest : public MainWindowFixture {
protected:
    // The base class goes first, as the rows are added to the database it sets up. The order list
    // is loaded last so that the window knows the new orders.
    void StartWindow() override
    {
        MainWindowFixture::StartWindow();
        customer_ = AddTestCustomer("Ann Oak", "Oak Ltd");
        product_ = AddTestProduct("P-1");
        for (const TOrderCase& order : OrderCases)
            AddOrder(order);
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    void AddOrder(const TOrderCase& Case)
    {
        // Each order gets three States rows: one as its master chart here and one for each of its
        // two items below. With one task and one mail, this is what the factors in Expected count.
        const int order = AddTestOrder(
            customer_, {{"InternalOrderNo", Case.Number},
                        {"OrderCreationDate", Case.Created},
                        {"OrderCompleted", int(Case.Completed)},
                        {"OrderCancelled", int(Case.Cancelled)},
                        {"Quote", int(Case.Quote)},
                        {"MasterStatesID", InsertRow("States", {{"EntryKey", Case.Number}})}});
        for (int n = 0; n < 2; ++n)
            AddTestItem(order, product_, {{"StatesID", InsertRow("States", {{"EntryKey", "i"}})}});
        InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "memo"}});
        InsertRow("EmailStore", {{"OrderID", order}, {"Title", "mail"}});
    }

    // The summary Contents should give for the archive (true) or for the working database (false)
    // after a full run. For true it is "CANCELLED-QUOTE,LAST-MINUTE OrderItems=4 States=6 Tasks=2
    // EmailStore=2 Customers=1 Products=1"; for false there are three orders, with 6 items and 9
    // states.
    static QString Expected(bool Archived)
    {
        QStringList numbers;
        for (const TOrderCase& order : OrderCases) {
            if (order.Archived == Archived)
                numbers << order.Number;
        }
        // Puts the numbers in the order in which Contents selects them, since the table above is
        // not sorted.
        numbers.sort();
        const auto n = numbers.size();
        // Each arg fills every place with the lowest number left, so the last one sets both Tasks
        // and EmailStore. Customers and Products stay at 1 on both sides because those rows never
        // move.
        return numbers.join(',') +
               QString(" OrderItems=%1 States=%2 Tasks=%3 EmailStore=%3 Customers=1 Products=1")
                   .arg(2 * n)
                   .arg(3 * n)
                   .arg(n);
    }

    // Makes a dialog that is ready to run, dated 10 February. A test can pass its own Load to fail
    // or interfere at the moment the order list is read; an empty one gets the window's real
    // loader.
    std::unique_ptr<TfrmArchiveDatabase>
    NewDialog(std::function<bool(std::vector<std::unique_ptr<TOrder>>&)> Load = {})
    {
        if (!Load)
            Load = [this](std::vector<std::unique_ptr<TOrder>>& List) {
                return window_->LoadAllOrdersInto(List);
            };
        auto dialog =
            std::make_unique<TfrmArchiveDatabase>(TArchiveServices{*window_, Load}, nullptr);
        dialog->FormShow();
        // Set after FormShow, which fills in the defaults. The archive's file name therefore keeps
        // 13 February, 30 days before the fixed today, and not the date set here.
        dialog->dtpArchiveDate->setDate(QDate(2026, 2, 10));
        return dialog;
    }

    // Reads through a second connection, so it sees only what has been committed to the file.
    QString Working() const { return Contents(DatabasePath()); }

    int customer_ = 0;
    int product_ = 0;
};

// The full run: the finished orders are in the archive alone, the others in the working database
// alone, and the safety copy still holds all five.
TEST_F(ArchiveDatabaseTest, TheRuleMovesFinishedOrdersWithEverythingOnThem)
{
    // Taken before the run, as the safety copy has to match the database from before any delete.
    const QString before = Working();
    auto dialog = NewDialog();
    const QString archive = dialog->txtArchiveDatabaseLocation->text();
    EXPECT_EQ(archive, DataFolder + "ArchivedDatabases/Archive_Database_Feb_13_2026.mdb");
    answerer_.Answer(mrOK);

    EXPECT_TRUE(dialog->btnArchiveClick());

    EXPECT_EQ(answerer_.Shown().last(), "The Archive Database procedure is now complete!\r\n\r\n"
                                        "Customer Orders/Quotations archived: 2");
    EXPECT_EQ(dialog->ArchivedCount, 2);
    EXPECT_EQ(Contents(archive), Expected(true));
    EXPECT_EQ(Working(), Expected(false));
    EXPECT_EQ(Contents(ArchiveSafetyCopy()), before);
}

// The date lies before the oldest order, which is from January 2025. The archive is still made,
// with the customer and product but no orders, and the working database is unchanged.
TEST_F(ArchiveDatabaseTest, NoQualifyingOrderStillMakesAnEmptyArchive)
{
    auto dialog = NewDialog();
    dialog->dtpArchiveDate->setDate(QDate(2024, 1, 1));
    const QString before = Working();
    answerer_.Answer(mrOK);
    EXPECT_TRUE(dialog->btnArchiveClick());
    EXPECT_TRUE(answerer_.Shown().last().endsWith("archived: 0"));
    EXPECT_EQ(Contents(dialog->txtArchiveDatabaseLocation->text()),
              " OrderItems=0 States=0 Tasks=0 EmailStore=0 Customers=1 Products=1");
    EXPECT_EQ(Working(), before);
}

// Every refusal has to come before the first file is written, so neither a safety copy nor an
// archive may appear.
TEST_F(ArchiveDatabaseTest, RefusalsCopyAndDeleteNothing)
{
    const QString before = Working();
    const QString database = DatabasePath();
    // A second name for the database file: comparing paths as text would not see that both lead to
    // the same file.
    QFile::link(database, TempPath("link.mdb"));
    // An empty date or location keeps what NewDialog set, so each case has just one thing wrong.
    // The future date is one day after the fixed today.
    const struct {
        const char* name;
        QString date;
        QString location;
        QString shown;
    } cases[] = {
        {"a future date",
         "2026-03-16",
         {},
         "Please select an Archive Date which is equal to or before the Current Date."},
        {"the database", {}, database, "The Archive Database cannot be stored at:"},
        {"another spelling",
         {},
         DataFolder + "./ArchivedDatabases/../TarnwellQuillmark.mdb",
         "The Archive Database cannot be stored at:"},
        {"a link to it", {}, TempPath("link.mdb"), "The Archive Database cannot be stored at:"},
        {"the safety copy", {}, ArchiveSafetyCopy(), "The Archive Database cannot be stored at:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = NewDialog();
        if (!c.date.isEmpty())
            dialog->dtpArchiveDate->setDate(QDate::fromString(c.date, Qt::ISODate));
        if (!c.location.isEmpty())
            dialog->txtArchiveDatabaseLocation->setText(c.location);
        // One answer per case, for the refusal itself.
        answerer_.Answer(mrOK);
        EXPECT_FALSE(dialog->btnArchiveClick());
        EXPECT_TRUE(answerer_.Shown().last().startsWith(c.shown))
            << answerer_.Shown().last().toStdString();
        EXPECT_EQ(dialog->result(), 0); // the dialog stays open
        EXPECT_FALSE(QFileInfo::exists(ArchiveSafetyCopy()));
        EXPECT_EQ(Working(), before);
    }
    EXPECT_TRUE(QDir(DataFolder + "ArchivedDatabases").isEmpty());
}

// No leaves the old file as it was, byte for byte; Yes on the same dialog goes on to a full run.
TEST_F(ArchiveDatabaseTest, AnExistingArchiveIsReplacedOnlyAfterYes)
{
    auto dialog = NewDialog();
    const QString archive = dialog->txtArchiveDatabaseLocation->text();
    // Plain text and not a database, which is enough to tell whether the file was touched.
    WriteFile(archive, "old archive");
    const QString question = "There is already an Archive Database at:\r\n\r\n" + archive +
                             "\r\n\r\nAre you sure you wish to overwrite this Archive Database "
                             "and lose its contents?";
    answerer_.Answer(mrNo);
    EXPECT_FALSE(dialog->btnArchiveClick());
    EXPECT_EQ(answerer_.Shown().last(), question);
    EXPECT_EQ(ReadFile(archive), "old archive");

    // Two answers in the order they are needed: Yes to the question, then OK to the message at the
    // end.
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    EXPECT_TRUE(dialog->btnArchiveClick());
    EXPECT_EQ(Contents(archive), Expected(true));
}

// With shared backups on, the archive folder lies under the backup location instead of the data
// folder, and showing the dialog creates it.
TEST_F(ArchiveDatabaseTest, TheDefaultFolderFollowsSharedBackups)
{
    window_->SharedDatabaseBackup = true;
    DatabaseBackupLocation = TempPath("server/backups/");
    ASSERT_TRUE(QDir().mkpath(DatabaseBackupLocation));
    EXPECT_EQ(NewDialog()->txtArchiveDatabaseLocation->text(),
              TempPath("server/backups/ArchivedDatabases/Archive_Database_Feb_13_2026.mdb"));

    // A file in the folder's place: the message, and no location.
    ASSERT_TRUE(QDir(TempPath("server/backups/ArchivedDatabases")).removeRecursively());
    // The folder made by the first dialog has just been removed; a file with its name now keeps it
    // from being created again.
    WriteFile(TempPath("server/backups/ArchivedDatabases"), "");
    // Queued before NewDialog because the message already comes up in FormShow.
    answerer_.Answer(mrOK);
    EXPECT_TRUE(NewDialog()->txtArchiveDatabaseLocation->text().isEmpty());
    EXPECT_EQ(answerer_.Shown().last(),
              "Quillmark was unable to create the default folder below for the Database "
              "Archive:\r\n\r\n" +
                  TempPath("server/backups/ArchivedDatabases/"));
    // This is a global that outlives the fixture, so it is cleared for the tests that follow.
    DatabaseBackupLocation.clear();
}

// Each failure is told, and the working database keeps every order.
TEST_F(ArchiveDatabaseTest, EachFailureLeavesTheWorkingDatabaseWhole)
{
    const QString before = Working();
    const auto loadFails = [](std::vector<std::unique_ptr<TOrder>>&) {
        return false;
    };
    // A case breaks its step either through arrange, before the click, or through load, in the
    // middle of the run. The cases follow the order of the steps: safety copy, archive copy, order
    // list, archive connection.
    const struct {
        const char* name;
        std::function<void(TfrmArchiveDatabase&)> arrange;
        std::function<bool(std::vector<std::unique_ptr<TOrder>>&)> load;
        QString shown;
    } cases[] = {
        {"safety copy",
         [this](TfrmArchiveDatabase&) { ASSERT_TRUE(QDir().mkpath(ArchiveSafetyCopy() + "/x")); },
         {},
         "An error occurred while creating the backup of the Current Database.  The Archive "
         "Database procedure will be aborted.  Please contact Support for more information."},
        {"archive copy",
         [this](TfrmArchiveDatabase& Dialog) {
             // The parent folder does not exist, so the copy has nowhere to go.
             Dialog.txtArchiveDatabaseLocation->setText(TempPath("missing/archive.mdb"));
         },
         {},
         "An error occurred while copying the Database Archive.  The Archive Database procedure "
         "will be aborted.  Please contact Support for more information."},
        {"order list",
         {},
         loadFails,
         "An error occurred while creating the Orders List.  The Archive Database procedure "
         "will be aborted."},
        {"archive connection",
         {},
         [this](std::vector<std::unique_ptr<TOrder>>& List) {
             // The archive's work copy is swapped for a folder once it has been copied.
             const QString archive =
                 DataFolder + "ArchivedDatabases/.Archive_Database_Feb_13_2026.mdb.archiving";
             // The remove succeeds only if the work copy is already there, so this also relies on
             // the copy being made before the orders are loaded. If it were not, load would return
             // false and the order list message would appear instead of the connection one.
             return QFile::remove(archive) && QDir().mkpath(archive) &&
                    window_->LoadAllOrdersInto(List);
         },
         "An error occurred while opening the connection to the Archive Database.  The Archive "
         "Database procedure will be aborted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = NewDialog(c.load);
        // Calling an empty std::function throws, so cases that work through load alone skip this.
        if (c.arrange)
            c.arrange(*dialog);
        answerer_.Answer(mrOK);
        EXPECT_FALSE(dialog->btnArchiveClick());
        EXPECT_TRUE(answerer_.Shown().last().startsWith(c.shown))
            << answerer_.Shown().last().toStdString();
        EXPECT_EQ(dialog->ArchivedCount, 0);
        EXPECT_EQ(Working(), before);
        // The first case leaves a folder at the safety copy's path, which would stop the later
        // cases at that same step. The archive folder goes too, so that each case starts without
        // an archive.
        QDir(ArchiveSafetyCopy()).removeRecursively();
        QDir(DataFolder + "ArchivedDatabases").removeRecursively();
    }
}

// A delete that fails in the archive, or in the working database after the archive has been
// committed: rolled back and told, and every order is still in the working database.
TEST_F(ArchiveDatabaseTest, AFailingTransactionRollsBackAndLosesNoOrder)
{
    const QString before = Working();
    const struct {
        // The archive starts as a copy of the working database, trigger included, so the order
        // named here decides which side fails. RECENT-OPEN stays in the working database and is
        // deleted only from the archive; LAST-MINUTE is archived and deleted only from the working
        // database.
        const char* failingOrder; // its delete is refused by a trigger
        QString shown;
        QString archive;
    } cases[] = {
        {"RECENT-OPEN",
         "An error occurred while removing the other Customer Orders/Quotations from the Archive "
         "Database.  No Order has been removed from the Current Database.",
         "unreadable"}, // no archive is left

        // Its items, charts, memos and mails have gone within the transaction by then.
        {"LAST-MINUTE",
         "An error occurred while removing the archived Customer Orders/Quotations from the "
         "Current Database, which is unchanged; the Archive Database holds a copy of them.",
         Expected(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingOrder);
        // Abort undoes the failing delete statement but leaves the transaction open, so the run
        // itself has to roll back what it deleted earlier.
        Exec(QString("create trigger Refuse before delete on Quillmark when "
                     "old.InternalOrderNo='%1' begin select raise(abort, 'refused'); end")
                 .arg(c.failingOrder));
        auto dialog = NewDialog();
        const QString archive = dialog->txtArchiveDatabaseLocation->text();
        // Without an old archive no overwrite question comes up, and "unreadable" afterwards
        // really means that this run left none.
        QFile::remove(archive);
        answerer_.Answer(mrOK);
        EXPECT_FALSE(dialog->btnArchiveClick());
        EXPECT_TRUE(answerer_.Shown().last().startsWith(c.shown))
            << answerer_.Shown().last().toStdString();
        // The trigger's own text has to reach the user, not just the general message.
        EXPECT_TRUE(answerer_.Shown().last().contains("refused"));
        EXPECT_EQ(dialog->ArchivedCount, 0);
        EXPECT_EQ(Contents(archive), c.archive);
        EXPECT_EQ(Working(), before);
        // Dropped so that the next case can create its trigger under the same name and fail at its
        // own order alone.
        Exec("drop trigger Refuse");
    }
}

// Where a run stopped dead (an exception at a step takes the place of a kill) and what the
// next start leaves: every order whole in exactly one database, and none of the run's work
// files.
TEST_F(ArchiveDatabaseTest, TheNextStartFinishesOrUndoesARunCutShort)
{
    // Not derived from std::exception, so a handler for those would not catch it and it reaches
    // the test.
    struct TKilled {};
    const QString before = Working();
    const QString folder = DataFolder + "ArchivedDatabases/";
    // Names starting with a dot, which is how the run's work files are named. They are listed only
    // when Hidden is asked for.
    const auto hidden = [](const QString& Folder) {
        return QDir(Folder)
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .filter(QRegularExpression("^\\."));
    };
    // The data folder may hold dot files of its own, so the check at the end compares with this
    // list instead of expecting none.
    const QStringList hiddenBefore = hidden(DataFolder);
    const QString whole = TempPath("whole.mdb");
    ASSERT_TRUE(BackupDatabaseFile(DatabasePath(), whole));
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        QString archive;
        {
            // Serves only to learn the default archive path. The dialog that is killed is built by
            // hand, since NewDialog passes no step callback.
            auto dialog = NewDialog();
            archive = dialog->txtArchiveDatabaseLocation->text();
            const auto load = [this](std::vector<std::unique_ptr<TOrder>>& List) {
                return window_->LoadAllOrdersInto(List);
            };
            TfrmArchiveDatabase killed(
                TArchiveServices{
                    *window_, load,
                    [&](int Reached) {
                        // A kill inside a copy leaves its work files too.
                        if (Reached == 1) {
                            // The names are listed before the first write, so the files added here
                            // are not picked up in turn. Step 1 is reached in every round, so each
                            // round has such leftovers, wherever it is stopped.
                            for (const QString& file :
                                 QDir(folder).entryList(QDir::Files | QDir::Hidden))
                                WriteFile(folder + "." + file + ".1f3a9c.partial-journal", "");
                            WriteFile(DataFolder + ".ArchiveDatabaseBackup.mdb.1f3a9c.partial", "");
                        }
                        // Comes after the leftovers are written, so that a run stopped at step 1
                        // has them too.
                        if (Reached == step)
                            throw TKilled{};
                    }},
                nullptr);
            killed.FormShow();
            killed.dtpArchiveDate->setDate(QDate(2026, 2, 10));
            // Fails if the run ends without reaching the step, so a step that no longer exists
            // cannot pass unnoticed. Both dialogs are gone at the end of this block, before the
            // window they refer to is destroyed.
            EXPECT_THROW(killed.btnArchiveClick(), TKilled);
        }
        // The old window is closed first and a new one then started on the same files, which
        // stands for the program's next start.
        window_.reset();
        CreateAndShow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());

        const QString working = Working();
        // Either outcome is accepted at any step: undone, with all five orders in the working
        // database and no archive, or finished, with the orders split exactly as after a full run.
        // An order in both files or in neither fails.
        if (working == before)
            EXPECT_FALSE(QFileInfo::exists(archive));
        else {
            EXPECT_EQ(working, Expected(false));
            EXPECT_EQ(Contents(archive), Expected(true));
        }
        EXPECT_EQ(hidden(DataFolder), hiddenBefore);
        EXPECT_EQ(hidden(folder), QStringList());
        // The next kill starts from the whole working database.
        QDir(folder).removeRecursively();
        QFile::remove(ArchiveSafetyCopy());
        // The connection is closed while the file beneath it is replaced and opened again on the
        // restored one, ready for the next round.
        dmOrders->Disconnect();
        ASSERT_TRUE(RestoreDatabaseFile(whole, DatabasePath()));
        ASSERT_TRUE(dmOrders->Connect(DatabasePath()));
    }
}

} // namespace
