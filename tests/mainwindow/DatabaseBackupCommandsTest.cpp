/*
 * Runs backup and restore from the menu and judges them by the files in the data folder and the
 * Categories rows inside each one. Tests add a category between steps as a marker, so the names
 * found in a copy tell when it was made. Three copies matter: the latest manual backup, the one
 * before it, and the copy of the live database made ahead of a restore. Windows take the queued
 * answers in the order they appear, so that order belongs to the steps of each test.
 */
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "IniFile.h"
#include "maintenance/uBackupDB.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/stat.h>

// The manual backup of the database and its restore, on the real database file of a shared
// database.
namespace {

class DatabaseBackupCommandsTest : public SharedMainWindowFixture {
protected:
    // The load timer's handler is called directly instead of waiting for the timer. The starter
    // rows are deleted so that a copy taken now holds exactly "First".
    void StartWindow() override
    {
        SharedMainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        ShareDatabase();
        Exec("delete from Categories"); // the starter rows
        AddTestCategory("First");
    }

    static QString Backup() { return DataFolder + ManualBackupName; }
    static QString Previous() { return DataFolder + PreviousManualBackupName; }
    static QString PreRestoral() { return DataFolder + PreRestoralName; }

    static QStringList Categories() { return CategoriesIn(DataFolder + "TarnwellQuillmark.mdb"); }

    // The data folder's database files other than the database and its journal: what a backup
    // or restore left there.
    static QStringList BackupFiles()
    {
        // Hidden files are included so that a partial copy under a dotted name is noticed. Folders
        // are not, which lets a test block a name with one.
        QStringList files = QDir(DataFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // Looks for ".mdb" anywhere in the name, so a copy with a further suffix still counts. The
        // database and its journal share a prefix and are both dropped by it.
        files.removeIf([](const QString& Name) {
            return !Name.contains(".mdb") || Name.startsWith("TarnwellQuillmark.mdb");
        });
        return files;
    }

    // Backs up with the completion answered; false when the backup failed.
    bool BackUp()
    {
        // A failed backup uses this one answer for its error window, so nothing is left in the
        // queue either way.
        answerer_.Answer(mrOK);
        Run("tbiDatabaseBackup");
        return answerer_.Shown().last() == "Database Backup Completed.";
    }

    QString RestoreCaption() const { return window_->MenuItem("tbiDatabaseRestore")->text(); }
};

// Follows the copies over three backups: the current one holds First, then First and Second; after
// the third, the previous copy holds First and Second, and the one with First alone is gone.
TEST_F(DatabaseBackupCommandsTest, FirstBackupThenSecondKeepsThePreviousAsDeleted)
{
    EXPECT_EQ(RestoreCaption(), "Restore your last Manual Database Backup...");
    ASSERT_TRUE(BackUp());
    EXPECT_EQ(BackupFiles(), QStringList{ManualBackupName});
    EXPECT_EQ(CategoriesIn(Backup()), QStringList{"First"});
    // The bracket appears only once there is a backup to restore; its contents are not checked.
    EXPECT_TRUE(RestoreCaption().startsWith("Restore your last Manual Database Backup ("));
    // Under the lock without an audit row, and nothing for colleagues to reload.
    ExpectReleased();
    EXPECT_EQ(RowCount("Audit"), 0);
    EXPECT_EQ(NoticedAction(), "");

    AddTestCategory("Second");
    ASSERT_TRUE(BackUp());
    EXPECT_EQ(BackupFiles(), (QStringList{ManualBackupName, PreviousManualBackupName}));
    EXPECT_EQ(CategoriesIn(Backup()), (QStringList{"First", "Second"}));
    EXPECT_EQ(CategoriesIn(Previous()), QStringList{"First"});

    // A third backup replaces the oldest.
    AddTestCategory("Third");
    ASSERT_TRUE(BackUp());
    EXPECT_EQ(CategoriesIn(Previous()), (QStringList{"First", "Second"}));
    ExpectReleased();
}

TEST_F(DatabaseBackupCommandsTest, FailedBackupKeepsThePreviousAndLeavesNoPartialFile)
{
    ASSERT_TRUE(BackUp());
    AddTestCategory("Second");
    // The previous backup's new name is taken by a folder: the finished copy cannot take
    // its place.
    ASSERT_TRUE(QDir().mkpath(Previous() + "/kept"));

    EXPECT_FALSE(BackUp());
    const QString shown = answerer_.Shown().last();
    EXPECT_TRUE(shown.startsWith("An Error occurred while Quillmark was backing up the Database."
                                 "\n\nThis may have occurred because another user is viewing the "
                                 "Database.  Please close all other copies of Quillmark that are "
                                 "using the Database before Backup."))
        << shown.toStdString();
    EXPECT_EQ(answerer_.Unanswered(), 0); // no completion message
    // The blocking folder is not listed, as only files are, so a second entry would be a leftover
    // of the failed copy.
    EXPECT_EQ(BackupFiles(), QStringList{ManualBackupName});
    EXPECT_EQ(CategoriesIn(Backup()), QStringList{"First"});
    // The failed backup must not have cleared the folder out of its way.
    EXPECT_TRUE(QFileInfo(Previous()).isDir());
    ExpectReleased();
}

TEST_F(DatabaseBackupCommandsTest, AColleaguesLockStopsBothCommands)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    for (const char* item : {"tbiDatabaseBackup", "tbiDatabaseRestore"}) {
        SCOPED_TRACE(item);
        answerer_.Answer(mrOK); // the in-use window
        Run(item);
        EXPECT_TRUE(answerer_.Shown().last().contains("Bob\nEdit an Order"))
            << answerer_.Shown().join("|").toStdString();
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
    // Neither command may write a copy before it has the lock.
    EXPECT_TRUE(BackupFiles().isEmpty());
    EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Username"), "Bob");
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

TEST_F(DatabaseBackupCommandsTest, RestoreWithoutBackupOrAnsweredNoChangesNothing)
{
    answerer_.Answer(mrOK);
    Run("tbiDatabaseRestore");
    EXPECT_EQ(answerer_.Shown().last(),
              "There is no Manual Database Backup file from which to restore.  Select the "
              "'Backup your Database...' option to create a Manual Database Backup.");
    ExpectReleased();
    // With no backup there is nothing to reload, so no notice is left, unlike after the answer No
    // below.
    EXPECT_EQ(NoticedAction(), "");

    ASSERT_TRUE(BackUp());
    AddTestCategory("Kept");
    // The first answer closes the reminder about other open copies, the second refuses the
    // replacement.
    answerer_.Answer(mrOK);
    answerer_.Answer(mrNo);
    Run("tbiDatabaseRestore");
    EXPECT_EQ(answerer_.Shown().last(),
              "Are you sure that you want to completely replace the current database with the "
              "most recent Manual Database Backup copy?");
    EXPECT_EQ(Categories(), (QStringList{"First", "Kept"}));
    // Refusing comes before any copying: no copy of the live database has been made.
    EXPECT_EQ(BackupFiles(), QStringList{ManualBackupName});
    // Colleagues reload all the same.
    ExpectReleased();
    EXPECT_EQ(NoticedAction(), "Restore Manual Database Backup");
}

TEST_F(DatabaseBackupCommandsTest, RestoreAnsweredYesWritesTheBackupIntoTheLiveFile)
{
    ASSERT_TRUE(BackUp());
    AddTestCategory("After the backup");
    // Added after the backup, so the restore has to take this order away again. The reload makes
    // the window know it first, or its absence later would prove nothing.
    const int order = AddTestOrder(AddTestCustomer("Ann Oak"));
    window_->ReloadOrders();
    ASSERT_NE(window_->OrderByID(order), nullptr);

    // A colleague's connection, open on the file throughout.
    QSqlDatabase peer = QSqlDatabase::addDatabase("QSQLITE", "peer");
    peer.setDatabaseName(DatabasePath());
    ASSERT_TRUE(peer.open());
    // The inode number identifies the file itself. A file put in its place under the same name
    // would have another one, and the colleague's open connection would go on reading the old
    // file.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(DatabasePath()).constData(), &before), 0);

    answerer_.Answer(mrOK);  // close the other copies
    answerer_.Answer(mrYes); // replace the database
    answerer_.Answer(mrOK);  // completed
    Run("tbiDatabaseRestore");
    // BackUp has already shown a window, so only the last three belong to the restore.
    const QStringList shown = answerer_.Shown().mid(answerer_.Shown().size() - 3);
    EXPECT_TRUE(shown[0].startsWith("When Restoring your Database, please ensure that all other "
                                    "copies of Quillmark"));
    EXPECT_EQ(shown[2], "Manual Database Backup Restoral Completed.");

    ASSERT_TRUE(dmOrders->Connected());
    EXPECT_EQ(Categories(), QStringList{"First"});
    EXPECT_EQ(CategoriesIn(PreRestoral()), (QStringList{"First", "After the backup"}));
    EXPECT_EQ(window_->OrderByID(order), nullptr); // the orders were reloaded
    {
        // Asks through the connection opened before the restore, which must now see the one
        // restored category. The block ends the query's life before the connection is removed.
        QSqlQuery query("select count(*) from Categories", peer);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 1);
    }
    peer.close();
    // removeDatabase expects that no connection object still refers to the name, so peer is
    // emptied first.
    peer = QSqlDatabase();
    QSqlDatabase::removeDatabase("peer");
    // The same file throughout: it was written into, never replaced.
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(DatabasePath()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    ExpectReleased();
    EXPECT_EQ(NoticedAction(), "Restore Manual Database Backup");
}

TEST_F(DatabaseBackupCommandsTest, FailedRestoreLeavesTheDatabaseAsItWas)
{
    const struct {
        const char* name;
        bool damaged; // the backup is no database
        bool preRestoralBlocked;
    } cases[] = {
        {"damaged backup", true, false},
        {"the copy of the database cannot be made", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Backup());
        // An earlier pass may have left this name as a folder or as a file, so both ways of
        // removing it are tried; the one that does not fit does nothing.
        QDir(PreRestoral()).removeRecursively();
        QFile::remove(PreRestoral());
        if (c.damaged)
            WriteFile(Backup(), QByteArray(4096, 'x'));
        else
            ASSERT_TRUE(BackUp());
        if (c.preRestoralBlocked) {
            // A folder with something in it takes the name, so the copy made ahead of the restore
            // cannot be written there.
            ASSERT_TRUE(QDir().mkpath(PreRestoral() + "/kept"));
        }
        // Comes after the backup, so a restore that went through in spite of the error would lose
        // this row and show in the comparison.
        AddTestCategory(c.name);
        const QStringList categories = Categories();

        // The three answers go to the reminder, the question and the error window, and all of them
        // must be used up.
        answerer_.Answer(mrOK);
        answerer_.Answer(mrYes);
        answerer_.Answer(mrOK); // the error
        Run("tbiDatabaseRestore");
        EXPECT_TRUE(answerer_.Shown().last().startsWith(
            "An Error occurred while Quillmark was restoring the Manual Database Backup."));
        EXPECT_EQ(answerer_.Unanswered(), 0); // never "Completed"

        // The restore may have closed the connection, so it has to be open again even after a
        // failure.
        ASSERT_TRUE(dmOrders->Connected());
        EXPECT_EQ(Categories(), categories);
        ExpectReleased();
        // Nothing changed, so colleagues are not told to reload.
        EXPECT_EQ(NoticedAction(), "");
    }
}

} // namespace
