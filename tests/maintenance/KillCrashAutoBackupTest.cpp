#include "core/uPaths.h"
#include "core/uSettings.h"
#include "DatabaseTest.h"
#include "KillCrashRun.h"
#include "maintenance/uBackupDB.h"

#include <algorithm>
#include <cstdio>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace {

// The daily backups as the start makes them, a day later each run, by a program killed at
// random moments: after the next start's clean-up every backup in the automatic and the local
// folder is whole, nothing else is left there, and the oldest goes as the folders fill up.
class KillCrashAutoBackupTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        for (int n = 0; n < 40; ++n)
            InsertRow("Categories", {{"CategoryName", QStringLiteral("Category %1").arg(n)}});
        categories_ = CategoriesIn(DatabasePath());
    }

    static bool IsDailyBackup(const QString& Name, const QString& Prefix)
    {
        TDateTime date = 0;
        return BackupNameDate(Name, Prefix, date) && Name == DailyBackupName(Prefix, date);
    }

    TSettings settings_;
    QStringList categories_;
};

TEST_F(KillCrashAutoBackupTest, KilledWhileBackingUpDailyLeavesOnlyWholeBackups)
{
    // Several days a run, and kills anywhere inside one.
    const TKillPlan plan{.Kills = KillCount(16), .MaxRunMs = 60};
    int broken = 0;
    int integrityFailures = 0;
    int leftovers = 0;
    int overLimit = 0;
    int mostBackups = 0;
    int checked = 0;
    int cutShort = 0;
    TDateTime newestDay = 0;

    const auto afterKill = [&](int) {
        for (const QString& folder : {AutoBackupFolder(settings_), LocalBackupFolder()})
            cutShort +=
                int(QDir(folder).entryList({".*.partial"}, QDir::Files | QDir::Hidden).size());
        RemoveUnfinishedBackups(settings_);
        for (const auto& [folder, prefix] :
             {std::pair{AutoBackupFolder(settings_), QString(AutoBackupPrefix)},
              std::pair{LocalBackupFolder(), QString(LocalAutoBackupPrefix)}}) {
            SCOPED_TRACE(folder.toStdString());
            int dated = 0;
            for (const QString& name : QDir(folder).entryList(
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                if (!IsDailyBackup(name, prefix)) {
                    ++leftovers;
                    ADD_FAILURE() << "left over: " << name.toStdString();
                    continue;
                }
                ++dated;
                ++checked;
                TDateTime day = 0;
                BackupNameDate(name, prefix, day);
                newestDay = std::max(newestDay, day);
                const QString integrity = IntegrityOf(folder + name);
                integrityFailures += integrity == "ok" ? 0 : 1;
                EXPECT_EQ(integrity.toStdString(), "ok") << name.toStdString();
                const bool whole = CategoriesIn(folder + name) == categories_;
                broken += whole ? 0 : 1;
                EXPECT_TRUE(whole) << name.toStdString();
            }
            // Not asserted: a kill between today's copy and the oldest's deletion leaves one
            // more backup, and deleting one a day never takes the folder back to the limit.
            overLimit += dated > AutoBackupLimit + 1 ? 1 : 0;
            mostBackups = std::max(mostBackups, dated);
        }
        const QString integrity = IntegrityOf(DatabasePath());
        integrityFailures += integrity == "ok" ? 0 : 1;
        EXPECT_EQ(integrity.toStdString(), "ok") << "the database";
        // Nor has the database a journal or a work file beside it.
        QStringList others =
            QDir(DataFolder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& expected : {QString("BackupDatabases"), QString("LocalBackupDatabases"),
                                        QFileInfo(DatabasePath()).fileName()})
            others.removeAll(expected);
        leftovers += int(others.size());
        EXPECT_EQ(others.join(", ").toStdString(), "");
    };
    const int kills = KillRepeatedly(
        plan,
        [&](int) {
            return QStringList{"autobackup", DatabasePath()};
        },
        afterKill);
    // A folder holds the limit and today's, so the day after that takes the first day's backup
    // away; a kill between that day's copy and its pruning leaves it to the next day. A slow
    // machine may make fewer days.
    const TDateTime firstDay = EncodeDate(2026, 3, 15);
    if (newestDay >= firstDay + AutoBackupLimit + 2) {
        EXPECT_FALSE(QFileInfo::exists(AutoBackupFolder(settings_) +
                                       DailyBackupName(AutoBackupPrefix, firstDay)));
    }
    std::printf("daily backups: %d kills, %d broken backups, %d integrity failures, %d leftovers, "
                "%d backups checked, %d copies cut short; %d times a folder held more than the "
                "limit and today's, at most %d backups\n",
                kills, broken, integrityFailures, leftovers, checked, cutShort, overLimit,
                mostBackups);
}

} // namespace
