/*
 * Plants work copies such as interrupted backups leave, runs the startup backups and looks at
 * which files are still there. MakeLeftovers spreads them over the shared automatic folder, the
 * local folder, the manual folder and the folder of the database. In the first test they must go,
 * while files with similar names stay and the day's backups are made. In the second a link with
 * another identity holds the edit lock during the run, and the same files must remain.
 */
#include "core/uEditGuard.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "DatabaseTest.h"
#include "maintenance/uBackupDB.h"
#include "mainwindow/uStartupJobs.h"

#include <memory>
#include <QDir>
#include <QFileInfo>

namespace {

// A computer whose backups go to shared folders, as the daily start makes them.
class UnfinishedBackupTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first and the settings are filled before the link is made from
        // them. link_ refers to this computer by its own identity file, which keeps it apart from
        // the other computer in the lock test.
        DatabaseTest::SetUp();
        settings_.SharedDatabase = true;
        settings_.SharedDatabaseBackup = true;
        // The manual folder is shared/manual, and the automatic backups are expected in
        // BackupDatabases beside it, under the same parent.
        DatabaseBackupLocation = TempPath("shared/manual");
        link_ = std::make_unique<TDatabaseLink>(settings_);
        link_->LockIDFile = TempPath("id.ini");
    }
    void TearDown() override
    {
        // Releases the link before the base fixture takes down what it set up, the reverse of the
        // order in SetUp.
        link_.reset();
        DatabaseTest::TearDown();
    }

    QString AutoFolder() const { return TempPath("shared/BackupDatabases/"); }
    QString LocalFolder() const { return DataFolder + "LocalBackupDatabases/"; }
    QString ManualFolder() const { return TempPath("shared/manual/"); }
    QString DatabaseFolder() const { return QFileInfo(DatabaseLocation).absolutePath() + "/"; }

    // What a crash in the middle of each kind of backup leaves.
    QStringList MakeLeftovers()
    {
        // The names share one form: a dot, the name of the file being made, a lowercase
        // hexadecimal part, then ".partial", with "-journal" after it in some. For
        // ".deleted.mdb.5e.partial" the file is deleted.mdb and the part is 5e.
        const QStringList leftovers = {
            AutoFolder() + ".TarnwellQuillmark-AutoBackup-2026-03-14.mdb.9f3c2a1b7d4e6f80.partial",
            AutoFolder() +
                ".TarnwellQuillmark-AutoBackup-2026-03-14.mdb.9f3c2a1b7d4e6f80.partial-journal",
            LocalFolder() + ".TarnwellQuillmark-LocalAutoBackup-2026-03-14.mdb.1a.partial",
            ManualFolder() + ".TarnwellQuillmark-PreRestoral.mdb.c0ffee.partial",
            ManualFolder() + ".TarnwellQuillmark-PreRestoral.mdb.c0ffee.partial-journal",
            ManualFolder() + ".TarnwellQuillmark-Backup.mdb.3b.partial",
            ManualFolder() + ".deleted.mdb.5e.partial",
            // An upgrade's copies beside the database: its backup, its work copy, the copy back.
            DatabaseFolder() +
                ".TarnwellQuillmarkDatabaseUpgradeBackup_300_TarnwellQuillmark.mdb.7a.partial",
            DatabaseFolder() + ".newconvert.mdb.7b.partial-journal",
            DatabaseFolder() + "." + QFileInfo(DatabaseLocation).fileName() + ".7c.partial",
        };
        for (const QString& file : leftovers)
            WriteFile(file, QByteArray(4096, 'p'));
        return leftovers;
    }

    TSettings settings_;
    std::unique_ptr<TDatabaseLink> link_;
};

TEST_F(UnfinishedBackupTest, TheStartRemovesTheWorkCopiesOfCrashedBackupsOnly)
{
    const QStringList leftovers = MakeLeftovers();
    // Names like them that no backup of ours makes.
    const QStringList kept = {
        AutoFolder() + "TarnwellQuillmark-AutoBackup-2026-03-14.mdb.9f3c.partial",
        AutoFolder() + ".TarnwellQuillmark-AutoBackup-2026-03-14.mdb.partial",
        AutoFolder() + ".TarnwellQuillmark-AutoBackup-2026-03-14.mdb.9F3C.partial",
        AutoFolder() + ".TarnwellQuillmark-AutoBackup-2026-03-14.mdb.9f3c.partial.keep",
        AutoFolder() + ".TarnwellQuillmark-AutoBackup-2026-3-14.mdb.9f3c.partial",
        AutoFolder() + ".Orders.mdb.9f3c.partial",
        LocalFolder() + "notes.partial",
        ManualFolder() + ".TarnwellQuillmark-Backup.mdb.3b.partial.txt",
        DataFolder + ".TarnwellQuillmark-Backup.mdb.3b.partial", // not a backup folder
        DatabaseFolder() + ".Orders.mdb.7d.partial",
    };
    for (const QString& file : kept)
        WriteFile(file, "mine");
    // A folder whose name fits exactly. It must survive, so matching by name alone is not enough.
    ASSERT_TRUE(QDir().mkpath(ManualFolder() + ".TarnwellQuillmark-Backup.mdb.4c.partial"));

    RunStartupBackups(*link_);

    for (const QString& file : leftovers)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    // Reading the content back shows that the file was neither removed nor written over.
    for (const QString& file : kept)
        EXPECT_EQ(ReadFile(file), "mine") << file.toStdString();
    EXPECT_TRUE(QFileInfo(ManualFolder() + ".TarnwellQuillmark-Backup.mdb.4c.partial").isDir());
    // Today's backups were made beside them.
    EXPECT_TRUE(QFileInfo::exists(AutoFolder() + "TarnwellQuillmark-AutoBackup-2026-03-15.mdb"));
    EXPECT_TRUE(
        QFileInfo::exists(LocalFolder() + "TarnwellQuillmark-LocalAutoBackup-2026-03-15.mdb"));
}

// A work copy in a shared folder may be another computer's backup in progress, made under
// the lock: without the lock, it is not this computer's to judge.
TEST_F(UnfinishedBackupTest, WhileAnotherComputerHoldsTheLockNothingIsRemoved)
{
    // The second computer needs its own settings and its own identity file, or the lock would not
    // see two different holders.
    TSettings otherSettings;
    otherSettings.SharedDatabase = true;
    otherSettings.YourName = "Bob";
    TDatabaseLink other(otherSettings);
    other.LockIDFile = TempPath("other-id.ini");
    // Has to stay in scope until RunStartupBackups has returned, since the lock must be held for
    // the whole run.
    const TEditGuard held(other, {.Action = "Automated Database Backup", .CheckUpdate = false});
    // Without the lock in other hands the rest would prove nothing, so the test stops here if it
    // was not granted.
    ASSERT_TRUE(held.Granted());
    link_->Hooks.DatabaseInUse = [](const QString&, const QString&, bool) {
    };
    const QStringList leftovers = MakeLeftovers();

    RunStartupBackups(*link_);

    for (const QString& file : leftovers)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

} // namespace
