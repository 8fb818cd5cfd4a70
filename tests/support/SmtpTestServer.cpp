/*
 * Starts the mail server script in a chosen mode and reads back what it accepted. The mode decides
 * both sides: Arguments turns it into the script's command line, and server() into the matching
 * client settings. Accepted messages come back through files in the temporary folder, a numbered
 * pair for each, which messages() reads anew at every call.
 */
#include "SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Long enough for a loaded machine to answer, short enough that a silent server ends a test
// at once.
constexpr int SilentTimeoutMs = 300;
// In milliseconds, like the one above; Silent mode takes the short time for connecting only and
// keeps this one for stalls.
constexpr int ServerTimeoutMs = 15000;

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
    // Both are the same mode to the script; the login arguments that Arguments adds tell them
    // apart.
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
// Holds a space and a letter beyond ASCII, so a login also tests how these are passed on and
// encoded.
const QString SmtpTestServer::Password = QStringLiteral("pa55 w\u00f6rd");

namespace {

QStringList Arguments(SmtpTestServer::Mode mode, const QString& folder)
{
    QStringList arguments{ModeName(mode), folder};
    // Each value is a list entry of its own, so the space in the password needs no quoting.
    if (NeedsLogin(mode))
        arguments << "--user" << SmtpTestServer::User << "--password" << SmtpTestServer::Password;
    return arguments;
}

} // namespace

// The folder must be declared before the process, whose arguments contain its path; it also
// outlasts the process when the members are destroyed.
SmtpTestServer::SmtpTestServer(Mode mode)
    : mode_(mode)
    , process_(QStringLiteral(QUILLMARK_SMTP_SERVER), Arguments(mode, folder_.path()))
{
}

SmtpServer SmtpTestServer::server() const
{
    SmtpServer server;
    server.host = host();
    server.port = port();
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
    // Numbers run from 1 without gaps, and the first one lacking either file ends the list: with
    // 1.json, 1.eml and 2.json there is one message.
    for (int number = 1;; ++number) {
        const QString stem = QDir(folder_.path()).filePath(QString::number(number));
        QFile summary(stem + ".json");
        QFile raw(stem + ".eml");
        if (!summary.open(QIODevice::ReadOnly) || !raw.open(QIODevice::ReadOnly))
            return messages;
        messages.push_back({QJsonDocument::fromJson(summary.readAll()).object(), raw.readAll()});
    }
}

QString SmtpTestServer::Message::defects() const
{
    QStringList defects;
    const QJsonArray parts = summary["parts"].toArray();
    // Parts are numbered from 0 here, so "1: " marks a defect of the second part.
    for (qsizetype i = 0; i < parts.size(); ++i)
        for (const QJsonValue& defect : parts[i]["defects"].toArray())
            defects << QString::number(i) + ": " + defect.toString();
    return defects.join('\n');
}

QStringList SmtpTestServer::Message::attachmentNames() const
{
    QStringList names;
    for (const QJsonValue& part : summary["parts"].toArray())
        if (part["disposition"].toString() == "attachment")
            names << part["filename"].toString();
    return names;
}

QString SmtpTestServer::CaFile()
{
    // Found from the script's own folder, so the working directory of the test does not matter.
    return QFileInfo(QStringLiteral(QUILLMARK_SMTP_SERVER)).absolutePath() +
           QStringLiteral("/data/smtp/ca.pem");
}
