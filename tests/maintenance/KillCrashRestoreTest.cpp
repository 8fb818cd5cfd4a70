#include "core/uPaths.h"
#include "core/uSettings.h"
#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "KillCrashRun.h"
#include "maintenance/uBackupDB.h"

#include <cstdio>
#include <QDir>
#include <QSqlError>

namespace {

// Restores of two backups in turn into the database by a program that is killed at random
// moments: the database file always holds one of them whole, and the next start leaves no
// work file behind.
class KillCrashRestoreTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const QString& backup : {First(), Second()}) {
            for (int n = 0; n < 40; ++n)
                InsertRow("Categories",
                          {{"CategoryName", QStringLiteral("%1 %2").arg(backup).arg(n)}});
            ASSERT_TRUE(BackupDatabaseFile(DatabasePath(), backup));
        }
        dmOrders->Disconnect();
    }

    QString First() const { return DataFolder + "first.mdb"; }
    QString Second() const { return DataFolder + "second.mdb"; }

    // The data folder's files other than the database and the two backups. The database's
    // "-journal" left once IntegrityOf opened it is no hot journal (that would have been rolled
    // back and removed): SQLite ignores it and drops it at the next write.
    QStringList Leftovers() const
    {
        QStringList files = QDir(DataFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& file : {DatabasePath(), DatabasePath() + "-journal", First(), Second()})
            files.removeAll(QFileInfo(file).fileName());
        return files;
    }
};

TEST_F(KillCrashRestoreTest, KilledWhileRestoringLeavesTheOldOrTheRestoredDatabase)
{
    const QStringList first = CategoriesIn(First());
    const QStringList second = CategoriesIn(Second());
    // Several restores a run, and kills anywhere inside one.
    const TKillPlan plan{.Kills = KillCount(20), .MaxRunMs = 40};
    int broken = 0;
    int integrityFailures = 0;
    int leftovers = 0;

    const auto afterKill = [&](int) {
        const QString integrity = IntegrityOf(DatabasePath(), true);
        integrityFailures += integrity == "ok" ? 0 : 1;
        EXPECT_EQ(integrity.toStdString(), "ok");
        const QStringList categories = CategoriesIn(DatabasePath());
        const bool whole = categories == first || categories == second;
        broken += whole ? 0 : 1;
        EXPECT_TRUE(whole) << categories.size() << " categories";
        RemoveUnfinishedBackups(TSettings{});
        leftovers += ExpectNoLeftovers(Leftovers());
    };
    const int kills = KillRepeatedly(
        plan,
        [&](int) {
            return QStringList{"restore", DatabasePath(), First(), Second()};
        },
        afterKill);
    std::printf("restore: %d kills, %d broken invariants, %d integrity failures, %d leftovers\n",
                kills, broken, integrityFailures, leftovers);
}

} // namespace
