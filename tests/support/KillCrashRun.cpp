#include "KillCrashRun.h"

#include <QElapsedTimer>
#include <QProcess>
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
    while (!output.contains("ready\n")) {
        if (!program.waitForReadyRead(30000))
            return "it did not get ready";
        output += program.readAllStandardOutput();
    }
    QElapsedTimer running;
    running.start();
    while (!running.hasExpired(RunMs)) {
        if (WhileRunning)
            WhileRunning();
    }
    // Asked of the process itself: nothing has run the event loop to update the state.
    if (program.waitForFinished(0) || program.state() != QProcess::Running)
        return QString("it stopped by itself with %1").arg(program.exitCode());
    program.kill();
    program.waitForFinished(30000);
    return QString();
}

int KillCount(int Default)
{
    bool given = false;
    const int kills = qEnvironmentVariableIntValue("QUILLMARK_KILLS", &given);
    return given && kills > 0 ? kills : Default;
}

QString IntegrityOf(const QString& File, bool Writable)
{
    const QString connection = QStringLiteral("integrity");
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
