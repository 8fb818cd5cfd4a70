/*
 * Checks the lock file and the update notice through which users of one shared database folder
 * take turns. A granted request leaves a lock file whose identifier is also kept in the user's own
 * ini file; comparing the two tells a user's own lock from another's. Locks nest, and the
 * outermost release deletes the file and, after a change, writes a notice that makes other users
 * reload. Expected times rest on a fixed clock. The last test covers connecting to a database and
 * labelling its place.
 */
#include "Clock.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "IniFile.h"
#include "SharedFolderTest.h"

#include <climits>
#include <memory>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <QVariant>

namespace {

using FileLockTest = SharedFolderTest;

// The fixed time of the tests as a day count: day 46096, and 10:30 is 10.5 / 24 = 0.4375, so
// 46096.4375.
TDateTime FixedDays()
{
    return DateTimeToDays(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
}
} // namespace

TEST_F(FileLockTest, TwoHoldersTakeTurnsAndTheRefusedOneSeesTheHolder)
{
    ASSERT_TRUE(alice->link.LockDatabase(true, "Edit an Order", false, false));
    // Read from Alice's ini file because the lock file must carry the same identifier. The default
    // of -1 stands for a missing entry and fails the next check.
    const int id = IniFile(TempPath("alice.ini")).readInteger("Lock", "LockID", -1);
    ASSERT_GE(id, 0);
    EXPECT_EQ(ReadFile(LockFile()), "[Lock]\r\nSignature=Quillmark Database Lock\r\n"
                                    "Version=180904/27\r\nUsername=Alice\r\nLockID=" +
                                        QByteArray::number(id) + "\r\nAction=Edit an Order\r\n");
    // Nothing but the lock itself is left in the folder.
    EXPECT_EQ(QDir(SharedFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"TarnwellQuillmark.lck"});

    EXPECT_FALSE(bob->link.LockDatabase(true, "Options", false, true));
    EXPECT_FALSE(bob->link.LockDatabase(true, "Automated Database Backup", true, false));
    EXPECT_FALSE(bob->link.LockDatabase(false, "Options", false, false));
    // Three refusals but two entries: the request with false as its first argument reports nothing
    // to the user.
    ASSERT_EQ(bob->inUse.size(), 2u);
    EXPECT_EQ(bob->inUse[0].user, "Alice");
    EXPECT_EQ(bob->inUse[0].action, "Edit an Order");
    EXPECT_TRUE(bob->inUse[0].shown);
    EXPECT_FALSE(bob->inUse[1].shown); // the quiet request only fills the window
    EXPECT_EQ(bob->link.LockDepth(), 0);

    EXPECT_EQ(alice->link.UnlockDatabase(false), rrReleased);
    EXPECT_FALSE(QFile::exists(LockFile()));
    EXPECT_FALSE(QFile::exists(NoticeFile())); // nothing changed, nothing to notice
    ASSERT_TRUE(bob->link.LockDatabase(true, "Options", false, false));
    EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Username"), "Bob");
    EXPECT_EQ(bob->link.UnlockDatabase(false), rrReleased);
}

TEST_F(FileLockTest, HolderWithoutNameIsShownAsAnotherUser)
{
    // A valid lock of another holder that lacks a Username line; the refusal must still name
    // somebody.
    WriteFile(LockFile(), "[Lock]\r\nSignature=Quillmark Database Lock\r\nLockID=77\r\n"
                          "Action=Sample Orders\r\n");
    EXPECT_FALSE(bob->link.LockDatabase(true, "Options", false, false));
    ASSERT_EQ(bob->inUse.size(), 1u);
    EXPECT_EQ(bob->inUse[0].user, "Another User");
    EXPECT_EQ(bob->inUse[0].action, "Sample Orders");
}

TEST_F(FileLockTest, InUseWindowShowsTheHolderWhenNoWindowHookIsInstalled)
{
    ASSERT_TRUE(alice->link.LockDatabase(true, "Edit an Order", false, false));
    // Without the hook the link falls back to a message window of its own, which the test answers.
    bob->link.Hooks.DatabaseInUse = nullptr;
    answerer_.Answer(mrOK);
    EXPECT_FALSE(bob->link.LockDatabase(true, "Options", false, false));
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("Alice\nEdit an Order"));
    alice->link.UnlockDatabase(false);
}

TEST_F(FileLockTest, OwnLockLeftBehindIsTakenOverAndReleased)
{
    const QByteArray left = "[Lock]\r\nSignature=Quillmark Database Lock\r\nVersion=180904/27\r\n"
                            "Username=Alice\r\nLockID=12345\r\nAction=Crashed\r\n";
    WriteFile(LockFile(), left);
    // The same identifier in both files marks the lock as Alice's, as it would be after a crash
    // between taking and releasing it.
    WriteFile(TempPath("alice.ini"), "[Lock]\r\nLockID=12345\r\n");

    ASSERT_TRUE(alice->link.LockDatabase(true, "Edit an Order", false, false));
    EXPECT_EQ(ReadFile(LockFile()), left); // taken as it is, not rewritten
    EXPECT_FALSE(bob->link.LockDatabase(true, "Options", false, false));
    EXPECT_EQ(alice->link.UnlockDatabase(false), rrReleased);
    EXPECT_FALSE(QFile::exists(LockFile()));
}

TEST_F(FileLockTest, CorruptedLockIsRefusedAndLeftAlone)
{
    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"empty file", ""},
        {"other signature", "[Lock]\r\nSignature=Something Else\r\nLockID=5\r\n"},
        {"no identifier", "[Lock]\r\nSignature=Quillmark Database Lock\r\nUsername=Bob\r\n"},
        {"unparsable identifier", "[Lock]\r\nSignature=Quillmark Database Lock\r\nLockID=x\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(LockFile(), c.contents);
        answerer_.Answer(mrOK);
        EXPECT_FALSE(alice->link.LockDatabase(true, "Edit an Order", false, false));
        ASSERT_FALSE(answerer_.Shown().isEmpty());
        EXPECT_TRUE(answerer_.Shown().last().contains("lockfile appears to be corrupted"));
        // A damaged file is reported as such and not as somebody's lock. It also stays on disk
        // byte for byte, so a later request is refused as well.
        EXPECT_TRUE(alice->inUse.empty());
        EXPECT_EQ(ReadFile(LockFile()), c.contents);
    }
    // Refused without a word when messages are off.
    EXPECT_FALSE(alice->link.LockDatabase(false, "Edit an Order", false, false));
    EXPECT_EQ(answerer_.Shown().size(), 4);
}

TEST_F(FileLockTest, LockThatCannotBeWrittenIsRefusedWithTheLockError)
{
    const struct {
        const char* name;
        QString database;
        QString idFile;
    } cases[] = {
        {"database folder gone", TempPath("gone/Orders.mdb"), TempPath("alice.ini")},
        {"identifier cannot be kept", TempPath("shared/Orders.mdb"), TempPath("gone/alice.ini")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name of the lock file follows from this global path, so a missing folder makes
        // creating the lock fail.
        DatabaseLocation = c.database;
        alice->link.LockIDFile = c.idFile;
        answerer_.Answer(mrOK);
        EXPECT_FALSE(alice->link.LockDatabase(true, "Edit an Order", false, false));
        EXPECT_TRUE(answerer_.Shown().last().contains("Database Lock Error has occurred."));
        EXPECT_EQ(alice->link.LockDepth(), 0);
        EXPECT_TRUE(alice->inUse.empty());
        // In the second case the shared folder is fine, yet no lock file may stay: without a kept
        // identifier Alice could not recognise it as hers, and it would shut everybody out.
        EXPECT_FALSE(QFile::exists(LockFileName(c.database)));
    }
}

TEST_F(FileLockTest, InnerReleaseKeepsTheOuterLockAndItsChangeIsNoticedAtTheEnd)
{
    ASSERT_TRUE(alice->link.LockDatabase(true, "Add an Order", false, false));
    ASSERT_TRUE(alice->link.LockDatabase(true, "Order Note", false, false));
    EXPECT_EQ(alice->link.LockDepth(), 2);

    // The inner release passes true and the outer one false. The change is remembered until the
    // outermost release, because others should not reload while the command is still at work.
    EXPECT_EQ(alice->link.UnlockDatabase(true), rrReleased);
    EXPECT_TRUE(QFile::exists(LockFile()));
    EXPECT_FALSE(QFile::exists(NoticeFile()));
    EXPECT_EQ(alice->link.LockAction, "Add an Order");
    EXPECT_FALSE(alice->link.tmrDBUpdateCheck->isActive()); // the outer command still runs
    EXPECT_FALSE(bob->link.LockDatabase(true, "Options", false, false));

    EXPECT_EQ(alice->link.UnlockDatabase(false), rrReleased);
    EXPECT_FALSE(QFile::exists(LockFile()));
    EXPECT_EQ(alice->link.LockDepth(), 0);
    const IniFile notice(NoticeFile());
    EXPECT_EQ(notice.readString("Update", "Username"), "Alice");
    // The notice names the action that made the change, not the outer one whose release wrote it.
    EXPECT_EQ(notice.readString("Update", "Action"), "Order Note");
    EXPECT_TRUE(alice->link.tmrDBUpdateCheck->isActive());
}

TEST_F(FileLockTest, ReleaseDeletesOnlyItsOwnLock)
{
    const struct {
        const char* name;
        bool retakenByBob;
    } cases[] = {{"lock vanished", false}, {"lock removed and taken by another", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(alice->link.LockDatabase(true, "Edit an Order", false, false));
        ASSERT_EQ(RemoveDatabaseLockFile(LockFile()), rrReleased); // "Remove Database Lock"
        if (c.retakenByBob) {
            ASSERT_TRUE(bob->link.LockDatabase(true, "Options", false, false));
        }

        answerer_.Answer(mrOK);
        // The release deletes a file that holds its own identifier. Here the file is gone or
        // carries Bob's, so the result is rrMissing and Bob's lock survives.
        EXPECT_EQ(alice->link.UnlockDatabase(false), rrMissing);
        EXPECT_TRUE(answerer_.Shown().last().contains("attempting to check the Database Lock"));
        EXPECT_EQ(QFile::exists(LockFile()), c.retakenByBob);
        if (c.retakenByBob) {
            EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Username"), "Bob");
            EXPECT_EQ(bob->link.UnlockDatabase(false), rrReleased);
        }
    }
}

TEST_F(FileLockTest, UpdateNoticeIsSeenByTheOtherUserButNotByItsWriter)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // writes "," for decimals
    ASSERT_TRUE(alice->link.LockDatabase(true, "Edit an Order", false, false));
    // The clock moves between lock and release, so the load time of 10:31 expected below, 10:30
    // plus 1/1440 day, must come from the release.
    Clock::SetFixed(FixedNow().addSecs(60));
    EXPECT_EQ(alice->link.UnlockDatabase(true), rrReleased);
    QLocale::setDefault(saved);

    const IniFile notice(NoticeFile());
    EXPECT_EQ(notice.readString("Update", "Signature"), "Quillmark Update File");
    EXPECT_EQ(notice.readString("Update", "Version"), "180904/27");
    EXPECT_EQ(notice.readString("Update", "Action"), "Edit an Order");
    // Day 46096 followed by a point: the notice is read on computers with other locales, so the
    // German comma must not get into it.
    EXPECT_TRUE(notice.readString("Update", "Date").startsWith(QString::number(46096) + "."));
    EXPECT_DOUBLE_EQ(alice->link.LastOrdersLoadTime, FixedDays() + 1.0 / 1440);

    // One minute after the notice, so its date lies in the past and does not look like a wrong
    // clock.
    Clock::SetFixed(FixedNow().addSecs(120));
    EXPECT_FALSE(alice->link.CheckDatabaseUpdatedByOtherUser());
    EXPECT_FALSE(alice->link.tmrDBUpdateCheck->isActive()); // off until the command's unlock
    answerer_.Answer(mrOK);
    EXPECT_TRUE(bob->link.CheckDatabaseUpdatedByOtherUser());
    EXPECT_TRUE(answerer_.Shown().last().contains("updated by another User"));
    EXPECT_EQ(bob->reloads, 1);
    // The reload puts Bob's check back on at once, while Alice's, which found nothing, waits for
    // an unlock.
    EXPECT_TRUE(bob->link.tmrDBUpdateCheck->isActive());
    // Reloaded: the same notice does not count twice.
    EXPECT_FALSE(bob->link.CheckDatabaseUpdatedByOtherUser());
    EXPECT_EQ(bob->reloads, 1);
}

TEST_F(FileLockTest, NoticeDatesAreReadWithEitherSeparator)
{
    const TDateTime now = FixedDays();
    // 0.01 day is 14.4 minutes: 46096.4375 becomes the text 46096.427500. QString::number writes a
    // point whatever the locale, so the comma form has to be made by replacing it.
    const QString earlier = QString::number(now - 0.01, 'f', 6);
    const QString comma = QString(earlier).replace('.', ',');
    const struct {
        const char* name;
        QString user;
        QString date;
        TDateTime lastLoad;
        bool seen;
        bool clockMessage;
    } cases[] = {
        {"point", "Bob", earlier, now - 1, true, false},
        {"comma", "Bob", comma, now - 1, true, false},
        {"older than the last load", "Bob", earlier, now, false, false},
        {"same user name from another computer", "Alice", earlier, now - 1, false, false},
        {"unreadable date", "Bob", "15.03.2026 10:00", now - 1, false, false},
        {"no date", "Bob", QString(), now - 1, false, false},
        {"an hour ahead", "Bob", QString::number(now + 1.0 / 24, 'f', 6), now - 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteNotice(c.user, c.date);
        if (c.clockMessage)
            answerer_.Answer(mrOK);
        // Windows are counted from here because answerer_ keeps its list across the cases. The
        // notice an hour ahead adds one, the others none.
        const qsizetype shown = answerer_.Shown().size();
        // Calls the reading step alone with a given load time, so no reload carries over from one
        // case to the next.
        EXPECT_EQ(CheckUpdateNotice(LockFile(), "Alice", c.lastLoad), c.seen);
        EXPECT_EQ(answerer_.Shown().size(), shown + (c.clockMessage ? 1 : 0));
    }
    EXPECT_TRUE(answerer_.Shown().last().contains("Date and Time set correctly"));
}

TEST_F(FileLockTest, OutsideSharedModeNothingIsWritten)
{
    alice->settings.SharedDatabase = false;
    ASSERT_TRUE(alice->link.LockDatabase(true, "Edit an Order", false, true));
    EXPECT_EQ(alice->link.UnlockDatabase(true), rrReleased);
    // Neither a lock nor a notice, although the release reported a change.
    EXPECT_TRUE(QDir(SharedFolder()).isEmpty());
    EXPECT_TRUE(alice->link.tmrDBUpdateCheck->isActive());
    EXPECT_FALSE(alice->link.CheckDatabaseUpdatedByOtherUser());

    // An open archive: granted at once, and the release does nothing at all.
    alice->link.DisableUpdateCheck();
    // Sharing is on again, so the archive flag alone decides. The timer was stopped just before,
    // and an ordinary release would start it; finding it stopped at the end shows that this
    // release left it alone.
    alice->settings.SharedDatabase = true;
    alice->settings.ArchivedDatabaseOpen = true;
    ASSERT_TRUE(alice->link.LockDatabase(true, "Edit an Order", false, true));
    EXPECT_EQ(alice->link.UnlockDatabase(true), rrReleased);
    EXPECT_TRUE(QDir(SharedFolder()).isEmpty());
    EXPECT_FALSE(alice->link.tmrDBUpdateCheck->isActive());
}

TEST_F(FileLockTest, LockTakenBeforeSharedModeWasSwitchedOffIsStillReleased)
{
    ASSERT_TRUE(alice->link.LockDatabase(true, "Options", false, false));
    alice->settings.SharedDatabase = false; // the command turned sharing off
    // The release must go by the lock actually held and not by the setting, which has changed
    // since. Otherwise the file would stay and shut the others out.
    EXPECT_EQ(alice->link.UnlockDatabase(false), rrReleased);
    EXPECT_FALSE(QFile::exists(LockFile()));
    EXPECT_EQ(alice->link.LockDepth(), 0);

    // Sharing on again: the next command's lock ends with it.
    alice->settings.SharedDatabase = true;
    ASSERT_TRUE(alice->link.LockDatabase(true, "Options", false, false));
    EXPECT_EQ(alice->link.UnlockDatabase(false), rrReleased);
    EXPECT_FALSE(QFile::exists(LockFile()));
    ASSERT_TRUE(bob->link.LockDatabase(true, "Edit an Order", false, false));
    bob->link.UnlockDatabase(false);
}

TEST_F(FileLockTest, UpdateCheckTimerIntervalAndSwitch)
{
    const struct {
        bool autoRefresh;
        int minutes;
        bool active;
        int interval;
    } cases[] = {
        {true, 15, true, 900000}, {true, 0, false, 0},           {true, -5, false, 0},
        {false, 15, false, 0},    {true, 100000, true, INT_MAX},
    };
    // Minutes times 60000 give the interval: 15 makes 900000. 100000 minutes would be 6000000000
    // ms, more than an int holds, so INT_MAX is expected. Zero and negative minutes switch the
    // timer off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        alice->settings.AutoRefreshSharedDB = c.autoRefresh;
        alice->settings.DatabaseUpdateTime = c.minutes;
        alice->link.EnableUpdateCheck();
        EXPECT_EQ(alice->link.tmrDBUpdateCheck->isActive(), c.active);
        // The zero intervals in the table belong to stopped timers and are not compared.
        if (c.active) {
            EXPECT_EQ(alice->link.tmrDBUpdateCheck->interval(), c.interval);
        }
    }
}

TEST_F(FileLockTest, UpdateCheckTickWaitsForOpenWindowsAndRunningCommands)
{
    int captions = 0;
    alice->link.Hooks.UpdateRestoreMenuCaptions = [&] {
        ++captions;
    };
    WriteNotice("Bob", QString::number(FixedDays() - 0.01, 'f', 6));
    // Bob's notice is newer than this load, so a tick that nothing holds back would reload.
    alice->link.LastOrdersLoadTime = FixedDays() - 1;

    {
        TModalFormScope modal;
        alice->link.tmrDBUpdateCheckTimer();
    }
    EXPECT_EQ(alice->reloads, 0);
    EXPECT_TRUE(alice->link.tmrDBUpdateCheck->isActive()); // tries again at the next tick

    ASSERT_TRUE(alice->link.LockDatabase(true, "Options", false, false));
    // Alice's own command is running now, and a reload would replace the data under it.
    alice->link.tmrDBUpdateCheckTimer();
    EXPECT_EQ(alice->reloads, 0);
    alice->link.UnlockDatabase(false);

    alice->link.tmrDBUpdateCheckTimer(); // quietly: no message window
    EXPECT_EQ(alice->reloads, 1);
    // Three ticks so far but one call: the captions are refreshed with the reload, not by the
    // ticks that had to wait.
    EXPECT_EQ(captions, 1);
    EXPECT_TRUE(alice->link.tmrDBUpdateCheck->isActive());
    alice->link.tmrDBUpdateCheckTimer();
    EXPECT_EQ(alice->reloads, 1);
}

using DatabaseConnectionTest = DatabaseTest;

TEST_F(DatabaseConnectionTest, ReconnectsAndLabelsThePlace)
{
    TSettings settings;
    TDatabaseLink link(settings);
    QStringList labels;
    // Collects the labels the link reports, so that the failed connection can be checked by the
    // last entry.
    link.Hooks.ShowDatabaseConnection = [&](const QString& Caption, const QString& Hint) {
        labels << Caption + " | " + Hint;
    };

    link.SetDatabaseConnection(DatabasePath());
    EXPECT_TRUE(dmOrders->Connected());
    EXPECT_TRUE(link.DatabaseConnectionCaption.startsWith("Database on /"));
    EXPECT_EQ(link.DatabaseConnectionHint, DatabasePath());

    const QString missing = TempPath("gone/TarnwellQuillmark.mdb");
    answerer_.Answer(mrOK);
    // A failed change does not fall back to the earlier database: the connection ends up closed,
    // and ConnectionPath keeps the path that failed.
    link.SetDatabaseConnection(missing);
    EXPECT_FALSE(dmOrders->Connected());
    EXPECT_TRUE(answerer_.Shown().last().contains(
        "An error occurred while updating the ADO Database Connection."));
    EXPECT_EQ(labels.last(), "Database not Connected | Database not Connected - " + missing);
    EXPECT_EQ(link.ConnectionPath, missing);
}
