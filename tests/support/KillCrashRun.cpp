#include "KillCrashRun.h"

#include <QElapsedTimer>
#include <QProcess>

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
    if (program.state() != QProcess::Running)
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
