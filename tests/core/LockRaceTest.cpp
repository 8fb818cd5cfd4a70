#include "QuillmarkTest.h"

#include <algorithm>
#include <memory>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QVariant>
#include <vector>

namespace {

// Many computers taking quick turns at one lock: the racers of quillmark_lockrace, each of
// which fails on a message window, a lock shared with another racer or a lost increment.
class LockRaceTest : public QuillmarkTest {
protected:
    // A folder in memory, where turns are quickest and a race most likely to show; empty
    // when the machine has none.
    static QString TmpfsFolder()
    {
        const QString folder = QStringLiteral("/dev/shm");
        const QStorageInfo storage(folder);
        const QFileInfo info(folder);
        if (!storage.isValid() || storage.fileSystemType() != "tmpfs" || !info.isDir() ||
            !info.isWritable())
            return QString();
        return folder;
    }

    // Runs Racers processes of Rounds turns each in Folder, all started at once and bounded
    // in time as a whole; each must end cleanly and the shared counter must hold every turn.
    // Adds to Refusals how often the racers were turned away.
    void Race(const QString& Folder, int Racers, int Rounds, int BoundMs, int* Refusals = nullptr)
    {
        const QString counter = Folder + "counter.db";
        CreateCounter(counter);
        if (HasFatalFailure())
            return;
        QDeadlineTimer deadline(BoundMs);
        std::vector<std::unique_ptr<QProcess>> racers;
        QStringList names;
        for (int i = 0; i < Racers; ++i) {
            names << QStringLiteral("Racer%1").arg(i + 1);
            auto racer = std::make_unique<QProcess>();
            racer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            racer->start(QUILLMARK_LOCKRACE, {Folder, names.last(), QString::number(Rounds),
                                              TempPath(names.last() + "-race.ini")});
            ASSERT_TRUE(racer->waitForStarted(30000)) << racer->errorString().toStdString();
            racers.push_back(std::move(racer));
        }
        const auto allReady = [&] {
            for (const QString& name : names)
                if (!QFile::exists(Folder + "ready-" + name))
                    return false;
            return true;
        };
        while (!allReady()) {
            ASSERT_FALSE(deadline.hasExpired()) << "the racers did not get ready in time";
            for (auto& racer : racers) {
                racer->waitForFinished(2);
                ASSERT_NE(racer->state(), QProcess::NotRunning) << "a racer ended before the start";
            }
        }
        WriteFile(Folder + "go", "");
        for (qsizetype i = 0; i < qsizetype(racers.size()); ++i) {
            QProcess& racer = *racers[i];
            SCOPED_TRACE(names[i].toStdString());
            if (!racer.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
                ADD_FAILURE() << "did not finish in time";
                racer.kill();
                racer.waitForFinished();
                continue;
            }
            EXPECT_EQ(racer.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(racer.exitCode(), 0);
            const QByteArray output = racer.readAllStandardOutput().trimmed();
            EXPECT_TRUE(output.startsWith("refused ")) << output.toStdString();
            if (Refusals)
                *Refusals += output.mid(8).toInt();
        }
        EXPECT_EQ(CounterValue(counter), Racers * Rounds); // no increment lost

        // Every turn was released and nothing of the lock's was left behind.
        QStringList lockFiles = QDir(Folder).entryList(QDir::Files | QDir::Hidden);
        lockFiles = lockFiles.filter("TarnwellQuillmark");
        EXPECT_EQ(lockFiles, QStringList());
    }

private:
    static void CreateCounter(const QString& Path)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "race-setup");
            db.setDatabaseName(Path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec("create table Counter (n integer)"));
            ASSERT_TRUE(query.exec("insert into Counter values (0)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("race-setup");
    }

    static int CounterValue(const QString& Path)
    {
        int value = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "race-check");
            db.setDatabaseName(Path);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec("select n from Counter") && query.next())
                    value = query.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase("race-check");
        return value;
    }
};
} // namespace

// On tmpfs the lock is released and retaken so quickly that a reader often finds it gone
// between its look and its read, or finds it again after a look that missed it.
TEST_F(LockRaceTest, EightProcessesOnTmpfsAreNeverBothGrantedAndShowNoMessage)
{
    const QString tmpfs = TmpfsFolder();
    if (tmpfs.isEmpty())
        GTEST_SKIP() << "no writable tmpfs folder at /dev/shm on this machine";
    QTemporaryDir folder(tmpfs + "/quillmark-race-XXXXXX");
    ASSERT_TRUE(folder.isValid()) << folder.errorString().toStdString();
    QElapsedTimer clock;
    clock.start();
    Race(folder.path() + "/", 8, 15, 45000);
    RecordProperty("seconds", QString::number(clock.elapsed() / 1000.0, 'f', 1).toStdString());
}

TEST_F(LockRaceTest, EightProcessesOnDiskAreNeverBothGrantedAndShowNoMessage)
{
    ASSERT_TRUE(QDir().mkpath(TempPath("race")));
    Race(TempPath("race/"), 8, 15, 45000);
}

// Two computers take turns at one lock many times; each adds one to a shared counter while
// it holds the lock and checks that nobody else holds it at the same time.
TEST_F(LockRaceTest, TwoProcessesRacingForTheLockAreNeverBothGranted)
{
    ASSERT_TRUE(QDir().mkpath(TempPath("shared")));
    int refusals = 0;
    Race(TempPath("shared/"), 2, 60, 120000, &refusals);
    EXPECT_GT(refusals, 0); // each was turned away while the other held the lock
}
