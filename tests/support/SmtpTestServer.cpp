#include "SmtpTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpServer>

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int StopTimeoutMs = 5000;
// Long enough for a loaded machine to answer, short enough that a silent server ends a test
// at once.
constexpr int SilentTimeoutMs = 300;
constexpr int ServerTimeoutMs = 15000;

// Debian's python3 has aiosmtpd; another python3 earlier on the path may not.
QString Python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo::exists(system) ? system : QStringLiteral("python3");
}

QString ModeName(SmtpTestServer::Mode mode)
{
    switch (mode) {
    case SmtpTestServer::Mode::Accept:
        return "accept";
    case SmtpTestServer::Mode::Login:
        return "login";
    case SmtpTestServer::Mode::RefuseMessage:
        return "refuse-message";
    case SmtpTestServer::Mode::Silent:
        return "silent";
    case SmtpTestServer::Mode::StartTls:
    case SmtpTestServer::Mode::StartTlsLogin:
        return "starttls";
    }
    return {};
}

bool NeedsLogin(SmtpTestServer::Mode mode)
{
    return mode == SmtpTestServer::Mode::Login || mode == SmtpTestServer::Mode::StartTlsLogin;
}

bool OffersStartTls(SmtpTestServer::Mode mode)
{
    return mode == SmtpTestServer::Mode::StartTls || mode == SmtpTestServer::Mode::StartTlsLogin;
}

} // namespace

const QString SmtpTestServer::User = QStringLiteral("orders@example.com");
const QString SmtpTestServer::Password = QStringLiteral("pa55 w\u00f6rd");

SmtpTestServer::SmtpTestServer(Mode mode)
    : mode_(mode)
{
    QStringList arguments{QStringLiteral(QUILLMARK_SMTP_SERVER), ModeName(mode), folder_.path()};
    if (NeedsLogin(mode))
        arguments << "--user" << User << "--password" << Password;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(Python(), arguments);
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning &&
           process_.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    const QByteArray line = process_.readLine().trimmed();
    if (line.startsWith("PORT "))
        port_ = line.mid(5).toInt();
    if (port_ <= 0)
        error_ = QStringLiteral("The mail server did not start: %1 %2")
                     .arg(process_.errorString(), QString::fromUtf8(line));
}

SmtpTestServer::~SmtpTestServer()
{
    // The server ends when its input closes; killed only when it does not.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(StopTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(StopTimeoutMs);
    }
}

SmtpServer SmtpTestServer::server() const
{
    SmtpServer server;
    server.host = host();
    server.port = port_;
    server.authenticate = NeedsLogin(mode_);
    if (server.authenticate) {
        server.username = User;
        server.password = Password;
    }
    if (OffersStartTls(mode_))
        server.caFile = CaFile();
    server.connectTimeoutMs = mode_ == Mode::Silent ? SilentTimeoutMs : ServerTimeoutMs;
    server.stallTimeoutMs = ServerTimeoutMs;
    return server;
}

std::vector<SmtpTestServer::Message> SmtpTestServer::messages() const
{
    std::vector<Message> messages;
    for (int number = 1;; ++number) {
        const QString stem = QDir(folder_.path()).filePath(QString::number(number));
        QFile summary(stem + ".json");
        QFile raw(stem + ".eml");
        if (!summary.open(QIODevice::ReadOnly) || !raw.open(QIODevice::ReadOnly))
            return messages;
        messages.push_back({QJsonDocument::fromJson(summary.readAll()).object(), raw.readAll()});
    }
}

QString SmtpTestServer::CaFile()
{
    return QFileInfo(QStringLiteral(QUILLMARK_SMTP_SERVER)).absolutePath() +
           QStringLiteral("/data/smtp/ca.pem");
}

int SmtpTestServer::ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}
