/*
 * Starts a Python server script, learns its port from the first line it prints, and ends it on
 * destruction. The constructor blocks until that line comes, the process ends or the time is up.
 */
#include "LoopbackServerProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTcpServer>

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int StopTimeoutMs = 5000;

// Debian's python3 has the servers' modules; another python3 earlier on the path may not.
QString Python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo::exists(system) ? system : QStringLiteral("python3");
}

} // namespace

LoopbackServerProcess::LoopbackServerProcess(const QString& script, const QStringList& arguments)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(Python(), QStringList{script} + arguments);
    // One deadline covers all the waits, so output arriving in pieces cannot extend it.
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning &&
           process_.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    const QByteArray line = process_.readLine().trimmed();
    // "PORT 40123" gives 40123; text that is not a number gives 0, which is reported as a failed
    // start.
    if (line.startsWith("PORT "))
        port_ = line.mid(5).toInt();
    if (port_ <= 0)
        error_ =
            QStringLiteral("%1 did not start: %2 %3")
                .arg(QFileInfo(script).fileName(), process_.errorString(), QString::fromUtf8(line));
}

LoopbackServerProcess::~LoopbackServerProcess()
{
    // The server ends when its input closes; killed only when it does not.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(StopTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(StopTimeoutMs);
    }
}

// Listening without a port number makes the system pick a free one, which is released when server
// goes out of scope.
int LoopbackServerProcess::ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}
