#pragma once

#include "LoopbackServerProcess.h"
#include "SmtpClient.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// A mail server on loopback (tests/smtp_server.py) for the time of a test: started in a mode,
// the messages it accepts kept in a folder of its own, stopped when it goes.
class SmtpTestServer {
public:
    enum class Mode {
        Accept,        // no login
        Login,         // LOGIN with User and Password required, any other login refused
        RefuseMessage, // 550 after every message's data
        Silent,        // accepts connections and never greets
        StartTls,      // STARTTLS with the test certificate
        StartTlsLogin, // STARTTLS, then LOGIN with User and Password required
    };
    static const QString User;
    static const QString Password;

    explicit SmtpTestServer(Mode mode = Mode::Accept);

    // False, with errorString(), when the server did not start and tell its port in time.
    bool isReady() const { return process_.port() > 0; }
    QString errorString() const { return process_.errorString(); }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return process_.port(); }
    // Where to send: this server with the login of its mode, the test certificate authority
    // for STARTTLS, and time-outs short enough that a failure ends a test quickly.
    SmtpServer server() const;

    struct Message {
        // The envelope ("mail_from", "rcpt_tos", "tls", "login"), the decoded "headers", the
        // "layout" of the MIME tree ("multipart/mixed(text/plain,application/pdf)") and its
        // "parts" in order, each with its content type, charset, transfer encoding, content
        // id, disposition, filename, the "defects" Python's email package found in it and its
        // headers, decoded size and sha256 (and "text" for text parts).
        QJsonObject summary;
        QByteArray raw;

        // The defects of every part, one a line after its part's number; empty when none.
        QString defects() const;
        // The file names of the parts sent as attachments, in order.
        QStringList attachmentNames() const;
    };
    // The messages accepted so far, in order.
    std::vector<Message> messages() const;

    // The certificate authority that signed the server's certificate.
    static QString CaFile();
    // A loopback port nothing listens on.
    static int ClosedPort() { return LoopbackServerProcess::ClosedPort(); }

private:
    Mode mode_;
    QTemporaryDir folder_;
    LoopbackServerProcess process_;
};
