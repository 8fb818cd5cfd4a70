#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A test server script (python3) for the time of a test: started with its arguments, ready
// once it has printed "PORT <n>" on loopback, and ended by closing its input when it goes.
class LoopbackServerProcess {
public:
    LoopbackServerProcess(const QString& script, const QStringList& arguments);
    ~LoopbackServerProcess();
    LoopbackServerProcess(const LoopbackServerProcess&) = delete;
    LoopbackServerProcess& operator=(const LoopbackServerProcess&) = delete;

    // 0, with errorString(), when the server did not start and tell its port in time.
    int port() const { return port_; }
    QString errorString() const { return error_; }

    // A loopback port nothing listens on.
    static int ClosedPort();

private:
    QProcess process_;
    int port_ = 0;
    QString error_;
};
