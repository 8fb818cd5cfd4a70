#include "core/uPaths.h"
#include "core/uSettings.h"
#include "DatabaseTest.h"
#include "KillCrashRun.h"
#include "maintenance/uBackupDB.h"

#include <cstdio>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace {

// The manual backup, made again and again by a program that is killed at random moments:
// the backup's name must hold a whole backup of the database at every instant, and the next
// start (RemoveUnfinishedBackups) leaves nothing but the backup and the previous one.
class KillCrashBackupTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        for (int n = 0; n < 40; ++n)
            InsertRow("Categories", {{"CategoryName", QStringLiteral("Category %1").arg(n)}});
        categories_ = CategoriesIn(DatabasePath());
        settings_.SharedDatabaseBackup = true;
        DatabaseBackupLocation = TempPath("backups");
        folder_ = ManualBackupFolder(settings_);
        // The user backed up before: from now on there is always a backup to restore.
        ASSERT_TRUE(QDir().mkpath(folder_));
        ASSERT_TRUE(BackUp());
    }

    bool BackUp() const
    {
        return BackupDatabaseFileKeepingPrevious(DatabasePath(), Backup(),
                                                 folder_ + PreviousManualBackupName);
    }

    QString Backup() const { return folder_ + ManualBackupName; }

    // The backup folder's files other than the backup and the previous one.
    QStringList Leftovers() const
    {
        QStringList files = QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
        files.removeAll(ManualBackupName);
        files.removeAll(PreviousManualBackupName);
        return files;
    }

    TSettings settings_;
    QString folder_;
    QStringList categories_;
};

TEST_F(KillCrashBackupTest, KilledWhileBackingUpAlwaysLeavesAWholeBackup)
{
    // Several backups a run, and kills anywhere inside one.
    const TKillPlan plan{.Kills = KillCount(20), .MaxRunMs = 40};
    int missingWhileRunning = 0;
    int broken = 0;
    int integrityFailures = 0;
    int leftovers = 0;

    const auto afterKill = [&](int) {
        RemoveUnfinishedBackups(settings_);
        const bool whole = QFileInfo::exists(Backup()) && CategoriesIn(Backup()) == categories_;
        broken += whole ? 0 : 1;
        EXPECT_TRUE(whole) << "no whole backup";
        leftovers += ExpectNoLeftovers(Leftovers());
        // The backup and, once there, the previous one pass the integrity check.
        for (const QString& file : {Backup(), folder_ + PreviousManualBackupName}) {
            if (!QFileInfo::exists(file))
                continue;
            const QString integrity = IntegrityOf(file);
            integrityFailures += integrity == "ok" ? 0 : 1;
            EXPECT_EQ(integrity.toStdString(), "ok") << file.toStdString();
        }
        // The user backs up again, so that the next kill starts from a backup.
        if (!whole) {
            ASSERT_TRUE(BackUp());
        }
    };
    // Watched while it runs: the name is never without a backup, not even for a moment.
    const auto watch = [&] {
        if (!QFileInfo::exists(Backup()))
            ++missingWhileRunning;
    };
    const int kills = KillRepeatedly(
        plan,
        [&](int) {
            return QStringList{"backup", DatabasePath(), folder_};
        },
        afterKill, watch);
    EXPECT_EQ(missingWhileRunning, 0) << "moments the backup's name held nothing";
    std::printf("manual backup: %d kills, %d broken invariants, %d integrity failures, "
                "%d leftovers, %d moments without a backup\n",
                kills, broken, integrityFailures, leftovers, missingWhileRunning);
}

} // namespace
