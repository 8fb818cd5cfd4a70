/*
 * Runs the backup and restore routines on real files in a temporary data folder, and judges them
 * by the files left behind, the messages shown and the settings changed. The fixture ties the
 * settings and the database together in one link, whose hooks count caption updates and reloads.
 * Content is traced through the Categories table: a test takes a copy, adds a category, and then
 * looks for that name in the copy or in the restored database. New backups are expected under the
 * date 2026-03-15, so the current date has to be held at that day. Answers to dialogs are
 * registered before the call that shows them.
 */
#include "core/uAudit.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "IniFile.h"
#include "maintenance/uBackupDB.h"
#include "OrderBuilders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
class BackupTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The link works on the fixture's own settings, so a test can change settings_ before a
        // call and read LastAutoBackup from it afterwards.
        link_ = std::make_unique<TDatabaseLink>(settings_);
        link_->LockIDFile = TempPath("id.ini");
        link_->Hooks.UpdateRestoreMenuCaptions = [this] {
            ++captions_;
        };
        link_->Hooks.ReloadOrders = [this] {
            ++reloads_;
        };
        // Tests compare the full list of categories in a copy, so the table has to start with
        // "Before" as its only row.
        Exec("delete from Categories"); // the starter rows
        AddTestCategory("Before");
    }
    void TearDown() override
    {
        // The link's hooks point into this fixture and its work needs the database, so it is
        // released before the base class tears down.
        link_.reset();
        DatabaseTest::TearDown();
    }

    QString AutoFolder() const { return DataFolder + "BackupDatabases/"; }
    QString Today() const { return "TarnwellQuillmark-AutoBackup-2026-03-15.mdb"; }
    // Hidden files are included, so that a leftover partial copy is noticed. Sorting respects
    // case, which puts names starting with "T" ahead of "copy.mdb.bak" in the expected lists.
    static QStringList FilesIn(const QString& Folder)
    {
        return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Empty files standing for the backups of earlier days.
    void MakeAutoBackups(const QString& Folder, const QString& Prefix, int Count)
    {
        // Day 1 gives "2026-02-01", padded to two digits because the date is read from fixed
        // places. Count must stay within 28, or the later names would no longer hold a valid date.
        for (int day = 1; day <= Count; ++day)
            WriteFile(Folder + Prefix + QString("2026-02-%1.mdb").arg(day, 2, 10, QChar('0')),
                      "old");
    }

    TSettings settings_;
    std::unique_ptr<TDatabaseLink> link_;
    // Counts every caption update, also after a backup that was skipped or failed.
    int captions_ = 0;
    int reloads_ = 0;
};
} // namespace

TEST(BackupNameDateTest, DateSitsAtFixedPlacesAfterThePrefix)
{
    // Only the digits count, not the separators: "2024_02x29" is a date, as 2024 is a leap year,
    // while 2025-02-29 is none. In "2026-3-1" the missing zeros shift the digits, so the two
    // places for the month hold "3-" and the name is refused.
    const struct {
        const char* name;
        bool dated;
        TDateTime date;
    } cases[] = {
        {"TarnwellQuillmark-AutoBackup-2026-03-14.mdb", true, EncodeDate(2026, 3, 14)},
        {"TarnwellQuillmark-AutoBackup-2024_02x29.mdb", true, EncodeDate(2024, 2, 29)},
        {"TarnwellQuillmark-AutoBackup-2026-13-01.mdb", false, 0},
        {"TarnwellQuillmark-AutoBackup-2025-02-29.mdb", false, 0},
        {"TarnwellQuillmark-AutoBackup-20a6-03-14.mdb", false, 0},
        {"TarnwellQuillmark-AutoBackup-2026-3-1.mdb", false, 0},
        {"TarnwellQuillmark-Backup.mdb", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No valid case expects -1, so a call that returned true without setting the date would be
        // caught. For undated names the value is not checked.
        TDateTime date = -1;
        EXPECT_EQ(BackupNameDate(c.name, AutoBackupPrefix, date), c.dated);
        if (c.dated) {
            EXPECT_EQ(date, c.date);
        }
    }
}

TEST_F(BackupTest, DailyBackupIsAConsistentCopyUnderTodaysName)
{
    AutoBackupDatabase(*link_);
    EXPECT_EQ(FilesIn(AutoFolder()), QStringList{Today()}); // no partial file beside it
    EXPECT_EQ(CategoriesIn(AutoFolder() + Today()), QStringList{"Before"});
    EXPECT_EQ(settings_.LastAutoBackup, Today());
    EXPECT_EQ(captions_, 1);

    // A second start on the same day copies nothing.
    AddTestCategory("Later");
    // The captions are refreshed although nothing is copied; "Later" is missing from the file
    // because today's backup already exists.
    AutoBackupDatabase(*link_);
    EXPECT_EQ(CategoriesIn(AutoFolder() + Today()), QStringList{"Before"});
    EXPECT_EQ(captions_, 2);

    // The local backup has its own folder and prefix. Today's automatic copy does not hold it
    // back, so it is made now and includes "Later".
    AutoBackupDatabaseLocally(*link_);
    const QString local = DataFolder + "LocalBackupDatabases/";
    EXPECT_EQ(FilesIn(local), QStringList{"TarnwellQuillmark-LocalAutoBackup-2026-03-15.mdb"});
    EXPECT_EQ(CategoriesIn(local + FilesIn(local)[0]), (QStringList{"Before", "Later"}));
    EXPECT_EQ(settings_.LastAutoBackup, Today()); // names automatic backups only
}

TEST_F(BackupTest, OtherFilesAreRenamedOutOfTheAutomaticSet)
{
    // The four files meet three fates. The Lite backup takes the automatic prefix and keeps its
    // date, the other two .mdb files get ".bak" added, and the text file is left alone.
    WriteFile(AutoFolder() + "TarnwellQuillmarkLite-AutoBackup-2026-03-01.mdb", "lite");
    WriteFile(AutoFolder() + "copy.mdb", "copy");
    WriteFile(AutoFolder() + "TarnwellQuillmark-PreRestoral.mdb", "pre");
    WriteFile(AutoFolder() + "notes.txt", "kept");
    AutoBackupDatabase(*link_);
    EXPECT_EQ(FilesIn(AutoFolder()),
              (QStringList{"TarnwellQuillmark-AutoBackup-2026-03-01.mdb",
                           "TarnwellQuillmark-AutoBackup-2026-03-15.mdb",
                           "TarnwellQuillmark-PreRestoral.mdb.bak", "copy.mdb.bak", "notes.txt"}));
    // The content proves that this is the renamed Lite file and not a new copy of the database.
    EXPECT_EQ(ReadFile(AutoFolder() + "TarnwellQuillmark-AutoBackup-2026-03-01.mdb"), "lite");
}

TEST_F(BackupTest, OneOldestBackupGoesWhenTheFolderHoldsMoreThanTen)
{
    // Today's copy comes on top of the older files. Ten make 11 and none goes; fifteen make 16 and
    // just one goes, leaving 15. Nine with two extra names make 12 and one goes, leaving 11, so
    // the extras count towards the limit although they are never deleted.
    const struct {
        const char* name;
        int older;
        QStringList extra;
        int expected;
        bool oldestKept;
    } cases[] = {
        {"ten older: none deleted", 10, {}, 11, true},
        {"fifteen older: the folder keeps fifteen", 15, {}, 15, false},
        {"undated names are never chosen",
         9,
         {"TarnwellQuillmark-AutoBackup-2019-13-01.mdb", "TarnwellQuillmark-AutoBackup-19xx.mdb"},
         11,
         false},
        {"a user's copies of backups are never chosen",
         9,
         {"Copy of TarnwellQuillmark-AutoBackup-2020-01-01.mdb",
          "TarnwellQuillmark-AutoBackup-2020-01-01 keep.mdb"},
         11,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of today left by the previous case would keep the next call from making one, and
        // its other files would spoil the count.
        ASSERT_TRUE(QDir(AutoFolder()).removeRecursively());
        MakeAutoBackups(AutoFolder(), AutoBackupPrefix, c.older);
        // The extra names bear earlier years than the February files, so a choice by the order of
        // names alone would take one of them first.
        for (const QString& name : c.extra)
            WriteFile(AutoFolder() + name, "undated");
        AutoBackupDatabase(*link_);
        const QStringList files = FilesIn(AutoFolder());
        EXPECT_EQ(files.size(), c.expected);
        EXPECT_EQ(files.contains("TarnwellQuillmark-AutoBackup-2026-02-01.mdb"), c.oldestKept);
        EXPECT_TRUE(files.contains(Today()));
        for (const QString& name : c.extra)
            EXPECT_TRUE(files.contains(name));
    }

    // The local folder counts every file but renames none.
    const QString local = DataFolder + "LocalBackupDatabases/";
    // Ten dated files and copy.mdb make 11, and today's copy makes 12. The oldest dated one goes,
    // which leaves 11, and copy.mdb keeps its name.
    MakeAutoBackups(local, LocalAutoBackupPrefix, 10);
    WriteFile(local + "copy.mdb", "copy");
    AutoBackupDatabaseLocally(*link_);
    const QStringList files = FilesIn(local);
    EXPECT_EQ(files.size(), 11);
    EXPECT_TRUE(files.contains("copy.mdb"));
    EXPECT_FALSE(files.contains("TarnwellQuillmark-LocalAutoBackup-2026-02-01.mdb"));
}

TEST_F(BackupTest, FailedCopyLeavesNoFileBehind)
{
    // A database file that is no database: the copy fails part way.
    const QString broken = TempPath("broken/TarnwellQuillmark.mdb");
    WriteFile(broken, QByteArray(8192, 'x'));
    QString error;
    EXPECT_FALSE(BackupDatabaseFile(broken, TempPath("out/copy.mdb"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The first attempt ran without this folder. It is created before the second, so that the
    // empty listing afterwards speaks of a folder that really exists.
    ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    EXPECT_FALSE(BackupDatabaseFile(broken, TempPath("out/copy.mdb"), &error));
    EXPECT_TRUE(FilesIn(TempPath("out")).isEmpty());

    // The automatic backup takes its source from this global, so from here on every daily backup
    // in this test fails.
    DatabaseLocation = broken;
    answerer_.Answer(mrOK);
    AutoBackupDatabase(*link_);
    EXPECT_TRUE(answerer_.Shown().last().contains("unable to automatically back up"));
    EXPECT_TRUE(FilesIn(AutoFolder()).isEmpty());
    // A failed backup must not be recorded as the last one, though the captions are still
    // refreshed.
    EXPECT_TRUE(settings_.LastAutoBackup.isEmpty());
    EXPECT_EQ(captions_, 1);

    // A full folder keeps its oldest backup when no new one takes its place.
    MakeAutoBackups(AutoFolder(), AutoBackupPrefix, AutoBackupLimit + 1);
    answerer_.Answer(mrOK);
    AutoBackupDatabase(*link_);
    const QStringList files = FilesIn(AutoFolder());
    EXPECT_EQ(files.size(), AutoBackupLimit + 1);
    EXPECT_TRUE(files.contains("TarnwellQuillmark-AutoBackup-2026-02-01.mdb"));
}

TEST_F(BackupTest, SharedBackupsGoBesideTheSharedDatabase)
{
    settings_.SharedDatabaseBackup = true;
    DatabaseBackupLocation = DataFolder + "BackupDatabases/"; // the trailing "/" is dropped
    AutoBackupDatabase(*link_);
    EXPECT_EQ(DatabaseBackupLocation, DataFolder + "BackupDatabases");
    EXPECT_EQ(FilesIn(AutoFolder()), QStringList{Today()});
    // With a shared database, manual and automatic backups use the same folder.
    EXPECT_EQ(ManualBackupFolder(settings_), AutoFolder());
}

// Shared manual backups lie in the automatic folder; the next day's backup must leave them
// restorable.
TEST_F(BackupTest, SharedManualBackupsKeepTheirNamesThroughTheNextDailyBackup)
{
    settings_.SharedDatabaseBackup = true;
    DatabaseBackupLocation = DataFolder + "BackupDatabases";
    const QString folder = ManualBackupFolder(settings_);
    ASSERT_TRUE(QDir().mkpath(folder));
    // The second round moves the first copy to the previous name, which is the "deleted.mdb" in
    // the list below, so both manual files are there when the daily backup runs.
    for (int copy = 0; copy < 2; ++copy)
        ASSERT_TRUE(BackupDatabaseFileKeepingPrevious(BackedUpDatabase(), folder + ManualBackupName,
                                                      folder + PreviousManualBackupName));
    WriteFile(folder + PreRestoralName, "pre");
    WriteFile(folder + "copy.mdb", "copy");

    AutoBackupDatabase(*link_);

    // The manual backup, the one before it and the pre-restoral copy keep their names here, while
    // the unknown copy.mdb still gets ".bak".
    EXPECT_EQ(
        FilesIn(folder),
        (QStringList{"TarnwellQuillmark-AutoBackup-2026-03-15.mdb", "TarnwellQuillmark-Backup.mdb",
                     "TarnwellQuillmark-PreRestoral.mdb", "copy.mdb.bak", "deleted.mdb"}));
    // This is the caption used when no manual backup is found; any other text means that the file
    // was still found under its own name.
    EXPECT_NE(RestoreMenuCaptions(settings_).DatabaseRestore,
              "Restore your last Manual Database Backup...");
}

// The networking wizard stores the backup folder without a trailing "/", and every
// routine takes the folder that contains it; so must the session that loads it from the
// settings, from its first use on.
TEST_F(BackupTest, TheStoredBackupLocationNamesTheFoldersBesideTheSharedDatabase)
{
    const QString shared = TempPath("share/");
    WriteFile(SettingsFolder + "TarnwellQuillmark.ini",
              "[Database]\r\nSharedDatabaseBackup=1\r\nDatabaseBackupLocation=" +
                  (shared + "BackupDatabases").toUtf8() + "\r\n");
    ASSERT_TRUE(LoadSettings(settings_));
    // No backup has run yet that could have tidied the location, so these folders come straight
    // from the loaded text. The archive folder lies beside BackupDatabases, not inside it.
    EXPECT_EQ(AutoBackupFolder(settings_), shared + "BackupDatabases/");
    EXPECT_EQ(ManualBackupFolder(settings_), shared + "BackupDatabases/");
    EXPECT_EQ(AuditArchiveFolder(settings_), shared + "AuditLogArchive/");
}

TEST_F(BackupTest, NewestBackupAndRestoreCaptions)
{
    // There are no backup files yet, so both captions lack a date.
    TRestoreMenuCaptions captions = RestoreMenuCaptions(settings_);
    EXPECT_EQ(captions.DatabaseRestore, "Restore your last Manual Database Backup...");
    EXPECT_EQ(captions.RestoreLastDatabaseBackup, "Restore your last Automatic Database Backup...");

    settings_.LastAutoBackup = "kept.mdb";
    // The newest date stands neither first nor last in this list. "2026-99-99" would win by name
    // order, but it is no date, so 2026-03-09 is chosen and replaces the stored "kept.mdb".
    for (const char* name : {"TarnwellQuillmark-AutoBackup-2026-03-02.mdb",
                             "TarnwellQuillmark-AutoBackup-2026-03-09.mdb",
                             "TarnwellQuillmark-AutoBackup-2026-99-99.mdb",
                             "TarnwellQuillmark-AutoBackup-2026-03-05.mdb"})
        WriteFile(AutoFolder() + name, "old");
    FindNewestAutoBackup(settings_);
    EXPECT_EQ(settings_.LastAutoBackup, "TarnwellQuillmark-AutoBackup-2026-03-09.mdb");

    WriteFile(DataFolder + ManualBackupName, "manual");
    QFile manual(DataFolder + ManualBackupName);
    ASSERT_TRUE(manual.open(QIODevice::ReadWrite));
    // The caption shows the file's modification time, so it is fixed here to give a known text. Qt
    // can set the time only while the file is open.
    ASSERT_TRUE(manual.setFileTime(QDateTime(QDate(2026, 12, 10), QTime(9, 0)),
                                   QFileDevice::FileModificationTime));
    manual.close();
    captions = RestoreMenuCaptions(settings_);
    EXPECT_EQ(captions.DatabaseRestore,
              "Restore your last Manual Database Backup (10 Dec 2026)...");
    // No file time is set for the automatic backup, so its caption is checked only up to the
    // opening bracket.
    EXPECT_TRUE(captions.RestoreLastDatabaseBackup.startsWith(
        "Restore your last Automatic Database Backup ("));

    WriteFile(AutoFolder() + Today(), "today");
    FindNewestAutoBackup(settings_);
    EXPECT_EQ(settings_.LastAutoBackup, Today());
}

TEST_F(BackupTest, RestoreGivesBackTheDataOfTheBackup)
{
    // The shared mode with a user name brings in the lock file and the notice to other users that
    // are checked at the end.
    settings_.SharedDatabase = true;
    settings_.YourName = "Alice";
    AutoBackupDatabase(*link_);
    AddTestCategory("After the backup");

    answerer_.Answer(mrOK);  // close the other copies
    answerer_.Answer(mrYes); // replace the database
    answerer_.Answer(mrOK);  // completed
    ASSERT_TRUE(RestoreLastDatabaseBackup(*link_));
    EXPECT_TRUE(answerer_.Shown().last().contains("Restoral Completed"));

    // The database file has been replaced, so the connection must be open again before any query
    // below.
    ASSERT_TRUE(dmOrders->Connected());
    EXPECT_EQ(
        Scalar("select count(*) from Categories where CategoryName='After the backup'").toInt(), 0);
    EXPECT_EQ(RowCount("Categories"), 1);
    // The state from just before the restore is kept in a copy of its own, including the row that
    // the restore took away.
    EXPECT_EQ(CategoriesIn(DataFolder + PreRestoralName),
              (QStringList{"Before", "After the backup"}));
    EXPECT_EQ(reloads_, 1);
    // Released with a notice, so that the other users reload.
    EXPECT_FALSE(QFile::exists(DataFolder + "TarnwellQuillmark.lck"));
    EXPECT_EQ(IniFile(DataFolder + "TarnwellQuillmark.dbu").readString("Update", "Action"),
              "Restore Automatic Database Backup");
}

TEST_F(BackupTest, FailedRestoreKeepsTheDatabaseAndNeverSaysCompleted)
{
    // The three cases fail at different points: the backup cannot be read at all, the hook refuses
    // the restored version, or, with no hook set, the default check refuses it.
    const struct {
        const char* name;
        QByteArray backup; // empty: a real backup of the database
        bool versionAccepted;
        const char* message;
    } cases[] = {
        {"backup is no database", QByteArray(4096, 'x'), true, "restoring the Automatic"},
        {"restored version refused", {}, false, "restoring the Automatic"},
        {"restored version unknown to the default check", {}, true, "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(AutoFolder()).removeRecursively());
        if (c.backup.isEmpty()) {
            AutoBackupDatabase(*link_);
        } else {
            WriteFile(AutoFolder() + Today(), c.backup);
            // No backup was run in this case, so the name that the restore looks for is set by
            // hand.
            settings_.LastAutoBackup = Today();
        }
        // The branch hangs on the word "default" in the case's name, which only the third one
        // contains. Renaming a case can change what it tests.
        const bool defaultCheck = QString(c.name).contains("default");
        if (defaultCheck) {
            link_->Hooks.CheckDatabaseVersion = nullptr;
            // The version is lowered only while the copy is made and then raised again, so the
            // backup says 2.1.0 and the live database 3.1.0.
            Exec("update Version set VersionStr='2.1.0'"); // the backup holds an older database
            ASSERT_TRUE(BackupDatabaseFile(DatabasePath(), AutoFolder() + Today()));
            Exec("update Version set VersionStr='3.1.0'");
        } else {
            link_->Hooks.CheckDatabaseVersion = [&c] {
                return c.versionAccepted;
            };
        }
        // Added after the backup was made, this row exists only in the live database. Finding it
        // after the failed restore proves that the original data came back.
        AddTestCategory(c.name);

        // The list of shown messages grows over all the cases, so only those from this position on
        // belong to the current one.
        const qsizetype before = answerer_.Shown().size();
        answerer_.Answer(mrOK);
        answerer_.Answer(mrYes);
        answerer_.Answer(mrOK); // the version message or the error
        // The default check leads to one message more than the other cases.
        if (defaultCheck)
            answerer_.Answer(mrOK);
        EXPECT_FALSE(RestoreLastDatabaseBackup(*link_));
        const QString shown = answerer_.Shown().mid(before).join("\n");
        EXPECT_TRUE(shown.contains(c.message));
        EXPECT_FALSE(shown.contains("Restoral Completed"));

        // A failed restore must leave the application usable: connected, with its own rows and
        // version, and without a reload of the orders.
        ASSERT_TRUE(dmOrders->Connected());
        EXPECT_EQ(Scalar("select count(*) from Categories where CategoryName=:p_Name",
                         {{"p_Name", c.name}})
                      .toInt(),
                  1);
        EXPECT_EQ(Scalar("select VersionStr from Version").toString(), "3.1.0");
        EXPECT_EQ(reloads_, 0);
    }
}

TEST_F(BackupTest, RestoreWithoutBackupOrWithoutConsentChangesNothing)
{
    // With no backup there is just one message and no question.
    answerer_.Answer(mrOK);
    EXPECT_FALSE(RestoreLastDatabaseBackup(*link_));
    EXPECT_TRUE(answerer_.Shown().last().contains("There is no Automatic Database Backup file"));

    AutoBackupDatabase(*link_);
    AddTestCategory("Kept");
    answerer_.Answer(mrOK);
    answerer_.Answer(mrNo);
    EXPECT_FALSE(RestoreLastDatabaseBackup(*link_));
    EXPECT_EQ(RowCount("Categories"), 2);
    // The pre-restoral copy is made only after the user agrees, so a No leaves no such file.
    EXPECT_FALSE(QFile::exists(DataFolder + PreRestoralName));
}

TEST_F(BackupTest, CopyOfADatabaseLeftMidWriteByACrashHoldsItsLastCommit)
{
    // The database and its journal as a writer that died mid-transaction leaves them: the
    // file holds uncommitted pages that only the journal can take back.
    const QString crashed = TempPath("crashed/") + "TarnwellQuillmark.mdb";
    ASSERT_TRUE(QDir().mkpath(TempPath("crashed")));
    {
        // The inner block matters: the query and the connection object must be gone before
        // removeDatabase is called, or Qt reports the connection as still in use.
        QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "writer");
        writer.setDatabaseName(DatabasePath());
        ASSERT_TRUE(writer.open());
        QSqlQuery query(writer);
        // With almost no page cache, SQLite has to write changed pages to the file before the
        // commit. The 200 names of 400 characters, some 80,000 in all, far exceed it, so the
        // copied file really holds uncommitted data.
        ASSERT_TRUE(query.exec("pragma cache_size=1"));
        ASSERT_TRUE(query.exec("begin immediate"));
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(query.exec("insert into Categories (CategoryName) values ('" +
                                   QString(400, QChar('a' + i % 26)) + "')"));
        ASSERT_TRUE(QFileInfo::exists(DatabasePath() + "-journal"));
        ASSERT_TRUE(QFile::copy(DatabasePath(), crashed));
        // SQLite looks for a journal under the database's name with "-journal" added, so the copy
        // has to follow the new name. Without it, the half-written pages could not be undone.
        ASSERT_TRUE(QFile::copy(DatabasePath() + "-journal", crashed + "-journal"));
        // Only the copied pair stays in the crashed state; the test's own database is put back in
        // order.
        ASSERT_TRUE(query.exec("rollback"));
    }
    QSqlDatabase::removeDatabase("writer");

    QString error;
    EXPECT_TRUE(BackupDatabaseFile(crashed, TempPath("copy.mdb"), &error)) << error.toStdString();
    // Opening the crashed file rolls its journal back, so none of the 200 uncommitted names
    // reaches the backup.
    EXPECT_EQ(CategoriesIn(TempPath("copy.mdb")), QStringList{"Before"});
}

TEST_F(BackupTest, RestoreAnsweredNoStillTellsColleaguesToReload)
{
    settings_.SharedDatabase = true;
    settings_.YourName = "Alice";
    AutoBackupDatabase(*link_);
    AddTestCategory("Kept");

    answerer_.Answer(mrOK);
    answerer_.Answer(mrNo);
    EXPECT_FALSE(RestoreLastDatabaseBackup(*link_));

    EXPECT_EQ(RowCount("Categories"), 2);
    // The lock is released, with the same notice as after a completed restore, although the
    // database was not replaced.
    EXPECT_FALSE(QFile::exists(DataFolder + "TarnwellQuillmark.lck"));
    EXPECT_EQ(IniFile(DataFolder + "TarnwellQuillmark.dbu").readString("Update", "Action"),
              "Restore Automatic Database Backup");
}
