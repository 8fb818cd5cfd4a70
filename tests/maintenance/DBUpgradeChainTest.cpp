/*
 * Drives the shared upgrade window TfrmDBUpgrade with a test upgrade whose steps 2 to 5 only leave
 * marks, and checks labels, log, message boxes and files for success and for a failure at each of
 * the six steps. The chain works on a copy, newconvert.mdb, keeps a backup, and replaces the
 * database at the end; steps 1 and 6, which make the copies and copy the result back, come from
 * the base class. The fixture keeps the old file's bytes and rows for comparison. Answers must be
 * queued before Start is clicked, because the click returns only when the chain has ended.
 */
#include "core/uTarnwellShow.h"
#include "maintenance/uDBUpgrade.h"
#include "OldDatabases.h"
#include "QuillmarkTest.h"

#include <functional>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>
#include <vector>

namespace {

const QString Complete = "The Database Conversion is complete!";
const QString WarningTitle = "Database Upgrade Warning";
const QString NoDrivers =
    "Quillmark was unable to detect the Microsoft MDAC Database Drivers on your PC, which "
    "might cause problems with Quillmark.\r\n\r\nIf any problems occur, please contact Support for "
    "more information.";
const QString OldDrivers =
    "Quillmark has detected that you are using v2.70 of the Microsoft MDAC Database Drivers.  "
    "This is an outdated version of MDAC, which might cause problems to occur with the Database "
    "Upgrade.\r\n\r\nIf any problems occur, you will be given the location of where to download "
    "updated MDAC Database Drivers from Microsoft to correct this problem.";

// Kind is Database for a reported database error and Program for an exception that leaves a step.
QString Unexpected(const QString& Kind, const QString& Message)
{
    return Kind + " error occured while upgrading the Database, with message : " + Message +
           ".  Please contact Support for further information.";
}

// Logged and Red differ in whether the step is marked red first. Defaults does not act in Finish:
// the test replaces the SetDefaults service so that step 4 is refused. None also serves the cases
// where copying fails in step 1 or 6.
enum class TFailure { None, Logged, Red, Unexpected, Thrown, Defaults };

// An upgrade whose steps leave marks in the work copy: step 2 makes the table UpgradeMarks,
// steps 3 to 5 add a row each, step 4 sets a default and step 5 writes the version. The
// step FailAt fails after its work, in the way Failure says.
class TTestUpgrade : public TfrmDBUpgrade {
public:
    explicit TTestUpgrade(const TUpgradeServices& Services)
        : TfrmDBUpgrade("Performing Database Upgrade: test", "DatabaseUpgradeBackup_Test.mdb",
                        Services, nullptr)
    {
    }

    // 0 matches no step. Finish is called for steps 2 to 5 only, so 1 and 6 change nothing here
    // and merely tell the failure test which obstacle to set up.
    int FailAt = 0;
    TFailure Failure = TFailure::None;
    std::function<void()> DuringStep3;

protected:
    // Step 2. The && stops at the first failure, so Finish, which may fail on purpose, comes only
    // after the work.
    bool AddNewTables() override
    {
        return Run("CREATE TABLE UpgradeMarks (MarkID INTEGER PRIMARY KEY, Step INTEGER)") &&
               Finish(2);
    }
    bool AlterTables() override
    {
        if (DuringStep3)
            DuringStep3();
        return Mark(3) && Finish(3);
    }
    // The mark comes before the default, so a refused default leaves a row that has to be undone;
    // the test expects to find only 3 in the work copy.
    bool SetFieldProperties() override
    {
        if (!Mark(4))
            return false;
        const TStoreResult result = SetDefaults("UpgradeMarks", {{"Step", "0"}});
        if (!result.Ok())
            return ReportUnexpectedError("Database", result.Error);
        return Finish(4);
    }
    bool CopyColumnData() override
    {
        // The version is written in the last step before the copy back, so a work copy from a
        // chain that failed earlier still says 2.1.0.
        return Mark(5) && Run("UPDATE Version SET VersionStr = '2.1.1'") && Finish(5);
    }

private:
    bool Run(const QString& Sql)
    {
        QSqlQuery query(WorkDatabase());
        return query.exec(Sql) || ReportUnexpectedError("Database", query.lastError().text());
    }
    bool Mark(int Step)
    {
        return Run(QString("INSERT INTO UpgradeMarks (Step) VALUES (%1)").arg(Step));
    }
    // Ends a step after its work is done, so a failure here shows whether that work is undone.
    bool Finish(int Step)
    {
        if (Step != FailAt)
            return true;
        const QString text = QString("Step %1 failed.").arg(Step);
        switch (Failure) {
        case TFailure::Logged:
            LogFailure(text);
            return false;
        case TFailure::Red:
            FailRunningStep();
            LogFailure(text);
            return false;
        case TFailure::Unexpected:
            return ReportUnexpectedError("Database", "no such table");
        case TFailure::Thrown:
            // Escapes the step; the chain is expected to catch it and report it as a Program error
            // with this text.
            throw std::runtime_error("bad step");
        default:
            return true;
        }
    }
};

// "plain", "bold", "grey", "green", "red", joined: "bold red".
QString Look(const QLabel* Label)
{
    // Colour and weight are read separately, and a colour outside the three gives no name: bold
    // alone is a step that started and was not coloured.
    const QColor colour = Label->palette().color(QPalette::WindowText);
    QString name;
    if (colour == QColor(0, 128, 0))
        name = "green";
    else if (colour == QColor(255, 0, 0))
        name = "red";
    else if (colour == QColor(128, 128, 128))
        name = "grey";
    if (Label->font().bold())
        return name.isEmpty() ? "bold" : "bold " + name;
    return name.isEmpty() ? "plain" : name;
}

class DBUpgradeChainTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        database_ = TempPath("data/TarnwellQuillmark.mdb");
        QDir().mkpath(QFileInfo(database_).path());
        CreateOldDatabase(database_, TOldVersion::V210);
        AddOldSampleRows(database_, TOldVersion::V210);
        // Kept as bytes both to restore the file before each failure case and to show that a run
        // did not touch it.
        original_ = ReadFile(database_);
        originalContent_ = Content(database_);
        // Reads adoVersion_ when called, so a test can change it after SetUp, and copies of
        // services_ follow it too.
        services_.AdoVersion = [this] {
            return adoVersion_;
        };
    }

    QString WorkCopy() const { return TempPath("data/newconvert.mdb"); }
    QString BackupCopy() const
    {
        return TempPath("data/TarnwellQuillmarkDatabaseUpgradeBackup_Test.mdb");
    }

    // Runs the chain, answering its first Answers windows with OK.
    void RunChain(TTestUpgrade& Window, int Answers)
    {
        Window.DatabasePath = database_;
        Window.show();
        // One answer per expected window, queued first because the windows open during the click.
        for (int i = 0; i < Answers; ++i)
            answerer_.Answer(mrOK);
        Window.btnStartConversion->click();
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }

    static QStringList Looks(const TTestUpgrade& Window)
    {
        QStringList looks;
        for (const QLabel* label : Window.lblStep)
            looks << Look(label);
        return looks;
    }

    static QStringList LogLines(const TTestUpgrade& Window)
    {
        QStringList lines;
        for (int i = 0; i < Window.lbLog->count(); ++i)
            lines << Window.lbLog->item(i)->text();
        return lines;
    }

    // Runs Read on a connection of its own to File.
    static void ReadDatabase(const QString& File, const std::function<void(QSqlDatabase&)>& Read)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
            db.setDatabaseName(File);
            EXPECT_TRUE(db.open());
            Read(db);
        }
        // Qt wants no connection object or query left when a connection is removed; the inner
        // block destroys db, and the queries made in Read end with it.
        QSqlDatabase::removeDatabase("reader");
    }

    // The steps marked in File's UpgradeMarks, and its version; "no table" without it.
    static QString MarksIn(const QString& File)
    {
        // Stays as it is when the query fails, which is how a missing UpgradeMarks shows.
        QString marks = "no table";
        ReadDatabase(File, [&](QSqlDatabase& Db) {
            QSqlQuery query(Db);
            if (!query.exec("SELECT Step FROM UpgradeMarks ORDER BY MarkID"))
                return;
            QStringList steps;
            while (query.next())
                steps << query.value(0).toString();
            query.exec("SELECT VersionStr FROM Version");
            query.next();
            // Steps, a space, then the version, as in 3,4 2.1.0. A table without rows gives a
            // string that begins with the space.
            marks = steps.join(',') + " " + query.value(0).toString();
        });
        return marks;
    }

    // Every table's rows in File, in order: a copy made by SQLite's backup keeps the rows,
    // not the bytes of the file header.
    static QStringList Content(const QString& File)
    {
        QStringList rows;
        ReadDatabase(File, [&](QSqlDatabase& Db) {
            QSqlQuery tables(Db);
            tables.exec("SELECT name, sql FROM sqlite_master ORDER BY name");
            while (tables.next()) {
                // Including the SQL makes changes of schema count as differences too.
                rows << tables.value(1).toString();
                QSqlQuery query(Db);
                // sqlite_master lists indexes and triggers as well, which cannot be selected from;
                // their SQL is already in rows.
                if (!query.exec("SELECT * FROM \"" + tables.value(0).toString() + "\""))
                    continue;
                while (query.next()) {
                    QStringList cells;
                    for (int i = 0; i < query.record().count(); ++i)
                        cells << query.value(i).toString();
                    rows << cells.join('|');
                }
            }
        });
        return rows;
    }

    QString database_;
    QByteArray original_;
    QStringList originalContent_;
    TUpgradeServices services_;
    int adoVersion_ = 60000;
};

TEST_F(DBUpgradeChainTest, AFailureStopsTheChainAndLeavesTheDatabaseAsItWas)
{
    struct TCase {
        const char* Name;
        int FailAt;
        TFailure Failure;
        int AdoVersion;
        QStringList Looks;
        QStringList Log;
        // In the order the windows open; its length also sets how many answers are queued.
        QStringList Shown;
        QString WorkMarks; // what the work copy holds; empty: no work copy is checked
    };
    const QString backupFailed = "Failed to create the backup database for conversion.";
    const QString workFailed = "Failed to create the new database for conversion.";
    const QString copyBackFailed =
        "Failed to copy the newly converted database back to the original.";
    const QString plain = "plain";
    // A driver message comes first for -10000 and 27000. With those versions a failure in step 2,
    // 3 or 4 ends with the warning window as well, but one in step 1 or 6 does not. Unexpected
    // errors are shown without being logged.
    const std::vector<TCase> cases = {
        {"backup copy blocked",
         1,
         TFailure::None,
         27000,
         {"bold red", plain, plain, plain, plain, plain},
         {backupFailed},
         {OldDrivers, backupFailed},
         ""},
        {"work copy blocked",
         1,
         TFailure::None,
         60000,
         {"bold red", plain, plain, plain, plain, plain},
         {workFailed},
         {workFailed},
         ""},
        {"step 2 logged, red",
         2,
         TFailure::Red,
         -10000,
         {"green", "bold red", plain, plain, plain, plain},
         {"Step 2 failed."},
         {NoDrivers, "Step 2 failed.", WarningTitle},
         "no table"},
        {"step 3 logged, stays bold",
         3,
         TFailure::Logged,
         27000,
         {"green", "green", "bold", plain, plain, plain},
         {"Step 3 failed."},
         {OldDrivers, "Step 3 failed.", WarningTitle},
         " 2.1.0"},
        {"step 3 with new drivers",
         3,
         TFailure::Logged,
         60000,
         {"green", "green", "bold", plain, plain, plain},
         {"Step 3 failed."},
         {"Step 3 failed."},
         " 2.1.0"},
        {"step 4 unexpected",
         4,
         TFailure::Unexpected,
         28000,
         {"green", "green", "green", "bold red", plain, plain},
         {},
         {Unexpected("Database", "no such table")},
         "3 2.1.0"},
        {"step 4 default refused",
         4,
         TFailure::Defaults,
         27000,
         {"green", "green", "green", "bold red", plain, plain},
         {},
         {OldDrivers, Unexpected("Database", "table locked"), WarningTitle},
         "3 2.1.0"},
        {"step 5 throws",
         5,
         TFailure::Thrown,
         60000,
         {"green", "green", "green", "green", "bold red", plain},
         {},
         {Unexpected("Program", "bad step")},
         "3,4 2.1.0"},
        {"step 6 copy back fails",
         6,
         TFailure::None,
         27000,
         {"green", "green", "green", "green", "green", "bold red"},
         {copyBackFailed},
         {OldDrivers, copyBackFailed},
         "3,4,5 2.1.1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(TempPath("data")).removeRecursively();
        QDir().mkpath(TempPath("data"));
        WriteFile(database_, original_);
        // A folder holding a file stands where a copy goes: it can be neither removed nor
        // replaced.
        if (c.FailAt == 1) {
            // Both cases with FailAt 1 come here; the expected message tells which copy to block.
            const QString blocked = c.Shown.contains(backupFailed) ? BackupCopy() : WorkCopy();
            WriteFile(blocked + "/keep.txt", "x");
        }
        adoVersion_ = c.AdoVersion;
        // A copy, so a replaced hook does not reach the next case.
        TUpgradeServices services = services_;
        if (c.Failure == TFailure::Defaults)
            services.SetDefaults = [](const QSqlDatabase&, const QString&,
                                      const std::vector<SchemaChange::TColumnDefault>&) {
                return TStoreResult{"table locked"};
            };
        // The hook's own error text is not expected in the log or in a message; both hold the
        // fixed sentence.
        if (c.FailAt == 6)
            services.CopyBack = [](const QString&, const QString&, QString* Error) {
                *Error = "disk full";
                return false;
            };
        const int shownBefore = int(answerer_.Shown().size());
        TTestUpgrade window(services);
        window.FailAt = c.FailAt;
        window.Failure = c.Failure;
        RunChain(window, int(c.Shown.size()));

        EXPECT_EQ(Looks(window), c.Looks);
        EXPECT_EQ(LogLines(window), c.Log);
        EXPECT_EQ(answerer_.Shown().mid(shownBefore), c.Shown);
        // After a failure the window stays open with its log: Close works, Start does not.
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.btnClose->isEnabled());
        EXPECT_FALSE(window.btnStartConversion->isEnabled());
        EXPECT_TRUE(window.lblFinished->isHidden());
        EXPECT_EQ(ReadFile(database_), original_) << "the database changed";
        // No marks are given for the step 1 cases, where one of the two copies could not be made.
        if (!c.WorkMarks.isEmpty()) {
            EXPECT_EQ(Content(BackupCopy()), originalContent_);
            // A failed step's own mark is missing while earlier ones stay: a failure in step 4
            // leaves 3 2.1.0, and one in step 5 leaves 3,4 2.1.0. After step 6 fails, the
            // converted copy is still there in full.
            EXPECT_EQ(MarksIn(WorkCopy()), c.WorkMarks);
        }
    }
}

TEST_F(DBUpgradeChainTest, ASuccessfulRunReplacesTheDatabaseAndKeepsOnlyTheBackup)
{
    TTestUpgrade window(services_);
    RunChain(window, 1);

    EXPECT_EQ(Looks(window), QStringList(6, "green"));
    // isHidden looks at the label's own state; isVisible would be false here because the window
    // has closed.
    EXPECT_FALSE(window.lblFinished->isHidden());
    EXPECT_EQ(answerer_.Shown(), QStringList{Complete});
    EXPECT_TRUE(LogLines(window).isEmpty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), mrOK);
    EXPECT_EQ(MarksIn(database_), "3,4,5 2.1.1");
    EXPECT_FALSE(QFileInfo::exists(WorkCopy()));
    EXPECT_EQ(Content(BackupCopy()), originalContent_);
}

TEST_F(DBUpgradeChainTest, TheWindowCannotBeClosedWhileTheChainRuns)
{
    TTestUpgrade window(services_);
    bool stayedOpen = false;
    // Tries both ways out while step 3 runs; the answer is kept in a flag because the window
    // closes itself after a successful chain.
    window.DuringStep3 = [&] {
        window.close();
        window.reject();
        stayedOpen = window.isVisible();
    };
    RunChain(window, 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(MarksIn(database_), "3,4,5 2.1.1");
}

TEST_F(DBUpgradeChainTest, ASecondRunStartsFromFreshCopies)
{
    {
        // Leaves a work copy that already has UpgradeMarks, so a run that reused it would fail
        // when step 2 creates the table.
        TTestUpgrade failing(services_);
        failing.FailAt = 3;
        failing.Failure = TFailure::Red;
        RunChain(failing, 1);
    }
    ASSERT_TRUE(QFileInfo(WorkCopy()).isFile());
    // What an interrupted run may leave: a damaged backup, a changed work copy and its journal.
    WriteFile(BackupCopy(), "damaged");
    // SQLite looks for a rollback journal under this name beside the database, so a stale one must
    // not meet the fresh work copy.
    WriteFile(WorkCopy() + "-journal", QByteArray(4096, 'j'));

    TTestUpgrade window(services_);
    RunChain(window, 1);
    EXPECT_EQ(Looks(window), QStringList(6, "green"));
    EXPECT_EQ(MarksIn(database_), "3,4,5 2.1.1");
    EXPECT_EQ(Content(BackupCopy()), originalContent_);
    EXPECT_FALSE(QFileInfo::exists(WorkCopy()));
    EXPECT_FALSE(QFileInfo::exists(WorkCopy() + "-journal"));
}

TEST_F(DBUpgradeChainTest, TheDriverCheckWarnsOfMissingAndOutdatedDrivers)
{
    // 27000 and 28000 lie on either side of the limit for outdated drivers.
    const std::vector<std::pair<int, QStringList>> cases = {
        {-10000, {NoDrivers}}, {27000, {OldDrivers}}, {28000, {}}, {60000, {}}};
    for (const auto& [version, shown] : cases) {
        SCOPED_TRACE(version);
        const int before = int(answerer_.Shown().size());
        for (int i = 0; i < shown.size(); ++i)
            answerer_.Answer(mrOK);
        CheckMdacVersion(version);
        EXPECT_EQ(answerer_.Shown().mid(before), shown);
    }
}

TEST_F(DBUpgradeChainTest, TheWarningWindowNamesTheProgramAndTheDownloads)
{
    adoVersion_ = 27000;
    TTestUpgrade window(services_);
    window.FailAt = 2;
    window.Failure = TFailure::Logged;
    window.DatabasePath = database_;
    window.show();
    // Three windows open in turn: the driver message, the failure of step 2 and the warning, whose
    // labels are read while it is open.
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);
    QStringList texts;
    answerer_.AnswerWith([&](QDialog& Warning) {
        for (const QLabel* label : Warning.findChildren<QLabel*>())
            texts << label->text();
        return mrOK;
    });
    window.btnStartConversion->click();
    EXPECT_TRUE(texts.contains("Sorry for the inconvenience, Quillmark has encountered a "
                               "problem during the Database Upgrade!"));
    EXPECT_TRUE(texts.contains("Microsoft JET v4.0 Service Pack 8"));
    EXPECT_TRUE(texts.contains("For Windows 95 - MDAC v2.6:-"));
}

} // namespace
