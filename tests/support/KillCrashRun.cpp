/*
 * Runs a program, kills it at a random moment and lets the test examine what is left.
 * KillRepeatedly draws the run time, has RunAndKill start and kill the program, and then calls
 * After; the other functions serve such checks and the number of rounds.
 */
#include "KillCrashRun.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

QString RunAndKill(const QStringList& Args, int RunMs, const std::function<void()>& WhileRunning)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QUILLMARK_KILLCRASH, Args);
    if (!program.waitForStarted(30000))
        return "it did not start: " + program.errorString();
    QByteArray output;
    // Output is gathered because "ready" may arrive in pieces. The 30 seconds apply to each wait,
    // not to the whole start.
    while (!output.contains("ready\n")) {
        if (!program.waitForReadyRead(30000))
            return "it did not get ready";
        output += program.readAllStandardOutput();
    }
    QElapsedTimer running;
    running.start();
    // The time is checked between calls, so a slow WhileRunning lengthens the run.
    while (!running.hasExpired(RunMs)) {
        if (WhileRunning)
            WhileRunning();
    }
    // Asked of the process itself: nothing has run the event loop to update the state.
    if (program.waitForFinished(0) || program.state() != QProcess::Running)
        return QString("it stopped by itself with %1").arg(program.exitCode());
    program.kill();
    // Waits until the process is really gone, so that the caller does not examine files it still
    // holds open.
    program.waitForFinished(30000);
    return QString();
}

int KillCount(int Default)
{
    bool given = false;
    const int kills = qEnvironmentVariableIntValue("QUILLMARK_KILLS", &given);
    // Text that is not a number, zero and negative values fall back to Default.
    return given && kills > 0 ? kills : Default;
}

int KillRepeatedly(const TKillPlan& Plan, const std::function<QStringList(int Kill)>& Args,
                   const std::function<void(int Kill)>& After,
                   const std::function<void()>& WhileRunning)
{
    const quint32 seed = QRandomGenerator::system()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    int kill = 0;
    for (; kill < Plan.Kills; ++kill) {
        // The upper bound is excluded: 100 and 200 give 100 to 199.
        const int runMs = random.bounded(Plan.MinRunMs, Plan.MaxRunMs);
        SCOPED_TRACE(testing::Message() << "kill " << kill << " after " << runMs << " ms");
        const QStringList args = Args(kill);
        const QString killed = RunAndKill(args, runMs, WhileRunning);
        EXPECT_EQ(killed.toStdString(), "") << args.join(' ').toStdString();
        // The run that was not killed is not counted: stopping here at kill 2 returns 2, while a
        // fatal failure in After at kill 2 returns 3.
        if (!killed.isEmpty())
            break;
        After(kill);
        if (testing::Test::HasFatalFailure())
            return kill + 1;
    }
    return kill;
}

int ExpectNoLeftovers(const QStringList& Left)
{
    // Comparing the joined names with an empty text, rather than the count with 0, puts the names
    // in the failure message.
    EXPECT_EQ(Left.join(", ").toStdString(), "");
    return int(Left.size());
}

QString IntegrityOf(const QString& File, bool Writable)
{
    const QString connection = QStringLiteral("integrity");
    // The inner block destroys the query and the database handle before removeDatabase, which
    // needs the connection to be out of use.
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(File);
        if (!Writable)
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery query("pragma integrity_check", db);
            result = query.next() ? query.value(0).toString() : query.lastError().text();
        } else {
            result = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}
