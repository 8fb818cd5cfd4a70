/*
 * Checks when a granted database lock writes a row to the Audit table, and how the oldest rows
 * move to text files once the table grows too long. AddRows fills the table directly, so nothing
 * is archived until AddAuditEntry or ArchiveAuditLog runs. At 1100 rows nothing moves; one more
 * cuts the table back to the newest 1000. The failure test blocks the delete, the folder and the
 * file in turn and expects the rows to stay.
 */
#include "core/uAudit.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "data/uTransaction.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>

namespace {
class AuditTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // QLocale() copies the current default, so it has to be taken before the next line
        // replaces it. TearDown puts it back because the default is shared by the whole process.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        settings_.YourName = "Alice";
    }
    void TearDown() override
    {
        QLocale::setDefault(saved_);
        DatabaseTest::TearDown();
    }

    // Count rows dated from 2026-01-01 00:00 one minute apart, inserted newest first so
    // that date order and key order differ.
    void AddRows(int Count)
    {
        TTransaction transaction;
        ASSERT_TRUE(transaction.Active());
        // Counting down gives the newest row the lowest key: with Count 1099, minute 1098 becomes
        // key 1 and minute 0 becomes key 1099.
        for (int i = Count - 1; i >= 0; --i)
            InsertRow("Audit", {{"AuditDate", Minute(i)},
                                {"Name", "User" + QString::number(i)},
                                {"Detail", "Action " + QString::number(i)}});
        ASSERT_TRUE(transaction.Commit());
    }
    // Dates are counted in days, so a minute is 1/1440: Minute(100) lies 100/1440 of a day after
    // midnight, at 01:40.
    static TDateTime Minute(int i) { return EncodeDate(2026, 1, 1) + i / 1440.0; }

    QString ArchiveFolder() const { return DataFolder + "AuditLogArchive/"; }
    QStringList ArchiveFiles() const { return QDir(ArchiveFolder()).entryList(QDir::Files); }

    TSettings settings_;
    QLocale saved_;
};
} // namespace

TEST_F(AuditTest, GrantedSharedLocksThatAskForItLeaveOneRow)
{
    settings_.SharedDatabase = true;
    settings_.YourName = QString(300, u'n');
    TDatabaseLink link(settings_);
    link.LockIDFile = TempPath("id.ini");

    ASSERT_TRUE(link.LockDatabase(true, "Edit an Order 'W-00001'", false, true));
    ASSERT_TRUE(link.LockDatabase(true, "Order Note", false, false)); // no audit asked
    link.UnlockDatabase(false);
    link.UnlockDatabase(false);
    settings_.SharedDatabase = false;
    ASSERT_TRUE(link.LockDatabase(true, "Options", false, true)); // not shared: no audit
    link.UnlockDatabase(false);

    ASSERT_EQ(RowCount("Audit"), 1);
    QSqlQuery row = Exec("select AuditDate, Name, Detail from Audit");
    ASSERT_TRUE(row.next());
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), DateTimeToDays(FixedNow()));
    EXPECT_EQ(row.value(1).toString(), QString(255, u'n'));
    EXPECT_EQ(row.value(2).toString(), "Edit an Order 'W-00001'");
}

TEST_F(AuditTest, OldestRowsGoToTheArchiveFileBeyondElevenHundred)
{
    AddRows(1099);
    AddAuditEntry(settings_, "Options");
    EXPECT_EQ(RowCount("Audit"), 1100);
    EXPECT_TRUE(ArchiveFiles().isEmpty());

    AddAuditEntry(settings_, "Add an Order");
    EXPECT_EQ(RowCount("Audit"), 1000);
    // 1101 rows less the 1000 kept leaves 101 to move, minutes 0 to 100. The file name carries the
    // dates of the first and the last of them.
    ASSERT_EQ(ArchiveFiles(), QStringList{"AuditLog_2026Jan01_000000_to_2026Jan01_014000.log"});

    const QList<QByteArray> lines = ReadFile(ArchiveFolder() + ArchiveFiles()[0]).split('\n');
    ASSERT_EQ(lines.size(), 2 + 101 + 1); // ends with a line break
    EXPECT_EQ(lines[0], "Tarnwell Audit Log Archive\r");
    EXPECT_EQ(lines[1], "AuditID, AuditDate, Name, Information\r");
    // The oldest first: minute 0 was inserted last, as key 1099.
    EXPECT_EQ(lines[2], "1099\t01/01/2026\tUser0\tAction 0\t\r");
    // The last archived row is minute 100, with key 1099 - 100 = 999. Its time is written out,
    // while minute 0, at midnight, has the date alone.
    EXPECT_EQ(lines[102], "999\t01/01/2026 01:40:00\tUser100\tAction 100\t\r");
    EXPECT_TRUE(lines[103].isEmpty());

    // What is left: the newest thousand, the added rows among them.
    EXPECT_DOUBLE_EQ(Scalar("select min(AuditDate) from Audit").toDouble(), Minute(101));
    EXPECT_EQ(
        Scalar("select count(*) from Audit where Detail in ('Options', 'Add an Order')").toInt(),
        2);
}

TEST_F(AuditTest, ArchiveKeepsOneLinePerRowAndNeverReplacesAnOlderFile)
{
    AddRows(1002); // key 1002 is minute 0
    Exec("update Audit set Name='Bob\tSmith', Detail='Line one\r\nLine two\nthree' "
         "where AuditID=1002");
    const QString older = "AuditLog_2026Jan01_000000_to_2026Jan01_000100.log";
    WriteFile(ArchiveFolder() + older, "older");

    // 1002 rows are two above the thousand kept, so keys 1002 and 1001 move. Their dates give a
    // name that is already taken, and the new file gets _2 before its extension.
    ArchiveAuditLog(settings_, 1002);
    EXPECT_EQ(ReadFile(ArchiveFolder() + older), "older");
    ASSERT_EQ(ArchiveFiles(),
              (QStringList{older, "AuditLog_2026Jan01_000000_to_2026Jan01_000100_2.log"}));
    const QList<QByteArray> lines = ReadFile(ArchiveFolder() + ArchiveFiles()[1]).split('\n');
    ASSERT_EQ(lines.size(), 2 + 2 + 1);
    // The tab and each line break become one space, with CR LF counting as a single break, so a
    // value can neither split its line nor add a column.
    EXPECT_EQ(lines[2], "1002\t01/01/2026\tBob Smith\tLine one Line two three\t\r");
    EXPECT_EQ(lines[3], "1001\t01/01/2026 00:01:00\tUser1\tAction 1\t\r");
}

TEST_F(AuditTest, FailedArchiveKeepsEveryRowAndLeavesNoFile)
{
    AddRows(1101);

    // The rows cannot be deleted: the archive file written first is taken back.
    Exec("create trigger KeepAudit before delete on Audit "
         "begin select raise(abort, 'kept'); end");
    ArchiveAuditLog(settings_, 1101);
    EXPECT_EQ(RowCount("Audit"), 1101);
    EXPECT_TRUE(ArchiveFiles().isEmpty());
    Exec("drop trigger KeepAudit");

    // The folder cannot be made: the user is told, and nothing moves.
    ASSERT_TRUE(QDir().rmdir(ArchiveFolder()));
    // Without the trailing slash this names a plain file, which keeps a folder of the same name
    // from being made.
    WriteFile(DataFolder + "AuditLogArchive", "in the way");
    answerer_.Answer(mrOK);
    ArchiveAuditLog(settings_, 1101);
    EXPECT_TRUE(answerer_.Shown().last().contains("The Audit Log Archive has been aborted."));
    EXPECT_EQ(RowCount("Audit"), 1101);

    // The file cannot be written (a folder nobody can write in, not even root): the rows
    // stay, silently.
    ASSERT_TRUE(QFile::remove(DataFolder + "AuditLogArchive"));
    // The link leads to a folder that exists, so the folder step passes and the failure comes from
    // creating the file in it.
    ASSERT_TRUE(QFile::link("/proc/self", DataFolder + "AuditLogArchive"));
    const qsizetype shown = answerer_.Shown().size();
    ArchiveAuditLog(settings_, 1101);
    EXPECT_EQ(RowCount("Audit"), 1101);
    EXPECT_EQ(answerer_.Shown().size(), shown);
}
