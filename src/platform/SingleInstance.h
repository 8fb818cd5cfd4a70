#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running instance per user, and a way for a later start to hand it a short command.
//
// The running instance listens on a local socket whose name is private to the user. A
// later start connects and sends one message: a 4-byte big-endian length followed by that
// many bytes of UTF-8 text (cut at a zero byte, as the text is a C string for the
// receiver). The listener answers with a 4-byte big-endian integer: 22 for a non-empty
// text, 0 for an empty one. An announced length above MaxMessageBytes is refused: the
// connection is dropped unread and nothing is answered. A sender that stalls is dropped
// after TimeoutMs.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxMessageBytes = 256;
    static constexpr int TimeoutMs = 3000;
    static constexpr int ReplyReceived = 22;
    static constexpr int ReplyEmpty = 0;

    // "quillmark-" + the user's id: one name per user, so users do not see each other.
    static QString DefaultServerName();

    explicit SingleInstance(const QString& ServerName, QObject* Parent = nullptr);
    ~SingleInstance() override;

    QString ServerName() const { return serverName_; }

    // True when an instance answers under the name: it accepts a connection in time.
    bool OtherInstanceRunning(int TimeoutMs = SingleInstance::TimeoutMs) const;

    // Starts listening for hand-overs. A socket left by an instance that ended without
    // cleaning up (nobody accepts on it) is removed first. False with the reason in Error
    // when another instance holds the name or the socket cannot be made.
    bool Listen(QString* Error = nullptr);
    bool IsListening() const;

    // Hands Text to the instance listening under ServerName and returns its reply, or -1
    // when nobody answered within TimeoutMs or the text is longer than MaxMessageBytes.
    // Runs a local event loop while waiting, so a listener in this thread answers too.
    static int Send(const QString& ServerName, const QString& Text,
                    int TimeoutMs = SingleInstance::TimeoutMs);

signals:
    // A non-empty text handed over by a later start (emitted after the reply is sent).
    void MessageReceived(const QString& Text);

private:
    void AcceptConnections();
    void ReadMessage(QLocalSocket* Socket);

    QString serverName_;
    QLocalServer* server_ = nullptr;
};
