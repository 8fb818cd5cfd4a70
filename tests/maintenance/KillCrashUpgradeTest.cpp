#include "core/uPaths.h"
#include "core/uSettings.h"
#include "data/uDatabaseCheck.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "DatabaseTest.h"
#include "KillCrashRun.h"
#include "maintenance/uBackupDB.h"
#include "maintenance/uDBVersion.h"
#include "OldDatabases.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

namespace {

const QString Backup210 = "TarnwellQuillmarkDatabaseUpgradeBackup_TarnwellQuillmarkLite.mdb";
const QString Backup211 = "TarnwellQuillmarkDatabaseUpgradeBackup_300_TarnwellQuillmark.mdb";

QByteArray Bytes(const QString& File)
{
    QFile file(File);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The start upgrading an old database (2.1.0 and 2.1.1 in turn), run again and again by a
// program killed at random moments: the database must be at every kill the old file as it
// was, the intermediate 2.1.1 one whole, or the new one whole, and an old one must be
// offered the upgrade again.
class KillCrashUpgradeTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const auto& [version, path] : Olds()) {
            CreateOldDatabase(path, version);
            AddOldSampleRows(path, version);
        }
        folder_ = TempPath("work") + "/";
        ASSERT_TRUE(QDir().mkpath(folder_));
        // The first run may be killed before it has put its old database in place; the start
        // then finds the one a user had there already.
        ASSERT_TRUE(QFile::copy(Olds().front().second, Work()));
    }

    std::vector<std::pair<TOldVersion, QString>> Olds() const
    {
        return {{TOldVersion::V210, TempPath("old210.mdb")},
                {TOldVersion::V211, TempPath("old211.mdb")}};
    }

    QString Work() const { return folder_ + "TarnwellQuillmark.mdb"; }

    // What the next start finds in File, read as it reads it: the version check, and for a
    // file it would use, integrity and the schema's tables and columns. Empty when whole.
    static QString Fault(const QString& File, QString& Version)
    {
        QString error;
        if (!dmOrders->Connect(File, &error))
            return "not connected: " + error;
        Version = CheckDatabaseVersion().FoundVersion;
        QSqlQuery query("pragma integrity_check", dmOrders->dbTarnwell());
        const QString integrity =
            query.next() ? query.value(0).toString() : query.lastError().text();
        QString fault;
        if (integrity != "ok")
            fault = "integrity_check: " + integrity;
        else if (Version == Schema::CurrentVersion &&
                 !FindSchemaGaps(dmOrders->dbTarnwell()).Complete())
            fault = "tables or columns missing";
        else if (Version != Schema::CurrentVersion && Version != "2.1.0" && Version != "2.1.1")
            fault = "version " + Version;
        dmOrders->Disconnect();
        return fault;
    }

    // Files beside the database other than those the upgrade and the command keep there.
    QStringList Leftovers() const
    {
        QStringList files = QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
        for (const QString& kept :
             {QString("TarnwellQuillmark.mdb"), Backup210, Backup211, QString("newconvert.mdb"),
              QString("newconvert.mdb-journal"), QString("TarnwellQuillmark.mdb.fresh")})
            files.removeAll(kept);
        return files;
    }

    QString folder_;
};

TEST_F(KillCrashUpgradeTest, KilledWhileUpgradingLeavesTheOldOrTheNewDatabaseWhole)
{
    // Both upgrades of a 2.1.0 file take about this long; kills anywhere in them.
    const TKillPlan plan{.Kills = KillCount(14), .MaxRunMs = 600};
    const auto olds = Olds();
    const auto oldOf = [&](int Kill) {
        return olds[size_t(Kill % 2)].second;
    };
    int broken = 0;
    int integrityFailures = 0;
    int leftovers = 0;
    std::map<QString, int> found;

    const auto afterKill = [&](int Kill) {
        SCOPED_TRACE(testing::Message() << "of " << oldOf(Kill).toStdString());
        // The next start clears what the kill left of the upgrade's copies.
        const QString database = DatabaseLocation;
        DatabaseLocation = Work();
        RemoveUnfinishedBackups(TSettings{});
        DatabaseLocation = database;
        leftovers += ExpectNoLeftovers(Leftovers());

        const QByteArray now = Bytes(Work());
        const bool untouched = now == Bytes(olds[0].second) || now == Bytes(olds[1].second);
        QString foundVersion;
        const QString fault = Fault(Work(), foundVersion);
        ++found[untouched ? foundVersion + " untouched" : foundVersion];
        integrityFailures += fault.startsWith("integrity_check") ? 1 : 0;
        EXPECT_EQ(fault.toStdString(), "");
        // An old file that is not a copy of the old ones is the first upgrade's result, its
        // 2.1.0 original kept in that upgrade's backup; a new one keeps its 2.1.1 original.
        bool whole = fault.isEmpty() && (untouched || foundVersion != "2.1.0");
        if (!untouched && whole) {
            const QString backup = folder_ + (foundVersion == "2.1.1" ? Backup210 : Backup211);
            QString backupVersion;
            whole = QFileInfo::exists(backup) && Fault(backup, backupVersion).isEmpty() &&
                    backupVersion == (foundVersion == "2.1.1" ? "2.1.0" : "2.1.1");
            EXPECT_TRUE(whole) << "no whole original in " << backup.toStdString();
        }
        EXPECT_TRUE(whole) << "version " << foundVersion.toStdString();
        broken += whole ? 0 : 1;
    };
    const int kills = KillRepeatedly(
        plan,
        [&](int Kill) {
            return QStringList{"upgrade", oldOf(Kill), Work()};
        },
        afterKill);
    QStringList states;
    for (const auto& [state, count] : found)
        states << QStringLiteral("%1 %2").arg(count).arg(state);
    std::printf("upgrade: %d kills, %d broken invariants, %d integrity failures, %d leftovers; "
                "found %s\n",
                kills, broken, integrityFailures, leftovers, qPrintable(states.join(", ")));
}

} // namespace
