/*
 * Carries a short text from one process to another over a local socket, as a length followed by
 * bytes, and brings a number back. The listening end probes the name before it binds it, then
 * looks after each connection separately: ReadMessage runs again as bytes arrive, until the
 * message is whole, and answers once. It relies on the event loop of its thread. Send is the other
 * end; it needs no object and waits in an event loop of its own.
 */
#include "SingleInstance.h"

#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <QTimer>
#include <QVariant>
#include <unistd.h>

namespace {
constexpr int HeaderBytes = 4;
// Set on a socket once it is answered, so that a later readyRead neither replies nor emits again.
constexpr char RepliedProperty[] = "quillmarkReplied";

QByteArray BigEndian(quint32 Value)
{
    QByteArray bytes(HeaderBytes, '\0');
    qToBigEndian(Value, bytes.data());
    return bytes;
}
} // namespace

QString SingleInstance::DefaultServerName()
{
    return "quillmark-" + QString::number(::getuid());
}

SingleInstance::SingleInstance(const QString& ServerName, QObject* Parent)
    : QObject(Parent)
    , serverName_(ServerName)
    , server_(new QLocalServer(this))
{
    // Only this user may connect: a hand-over from another account is no hand-over.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
}

SingleInstance::~SingleInstance()
{
    server_->close();
}

bool SingleInstance::OtherInstanceRunning(int TimeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    const bool connected = socket.waitForConnected(TimeoutMs);
    // The probe sends nothing, so the listener sees no header and neither replies nor emits.
    socket.abort();
    return connected;
}

bool SingleInstance::Listen(QString* Error)
{
    if (server_->isListening())
        return true;
    // The probe must come before removeServer, which would also take the socket file away from an
    // instance that is alive.
    if (OtherInstanceRunning()) {
        if (Error)
            *Error = "Another instance is listening on " + serverName_;
        return false;
    }
    // Nobody answers: whatever socket file is left belongs to an instance that crashed,
    // and would make listen() fail.
    QLocalServer::removeServer(serverName_);
    if (server_->listen(serverName_))
        return true;
    if (Error)
        *Error = server_->errorString();
    return false;
}

bool SingleInstance::IsListening() const
{
    return server_->isListening();
}

void SingleInstance::AcceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Never buffer more than one message; anything beyond it is not read.
        socket->setReadBufferSize(HeaderBytes + MaxMessageBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadMessage(socket); });
        // A sender that stalls must not keep a connection open for ever.
        QTimer::singleShot(TimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes may have come in before readyRead was connected, and no signal would tell of them.
        ReadMessage(socket);
    }
}

void SingleInstance::ReadMessage(QLocalSocket* Socket)
{
    if (Socket->property(RepliedProperty).toBool() || Socket->bytesAvailable() < HeaderBytes)
        return;
    char header[HeaderBytes];
    // Peeking leaves the header in the buffer, so a message still incomplete is judged afresh on
    // the next call.
    Socket->peek(header, HeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header);
    // Compared as unsigned, so a length of 0xFFFFFFFF is refused and not read as -1.
    if (length > quint32(MaxMessageBytes)) {
        Socket->abort();
        return;
    }
    // A text of 5 bytes needs 4 + 5 = 9 in the buffer before anything is consumed.
    if (Socket->bytesAvailable() < HeaderBytes + qint64(length))
        return;
    Socket->skip(HeaderBytes);
    QByteArray payload = Socket->read(length);
    // The receiver reads a C string: a zero byte ends the text.
    if (const qsizetype zero = payload.indexOf('\0'); zero >= 0)
        payload.truncate(zero);
    const QString text = QString::fromUtf8(payload);

    Socket->setProperty(RepliedProperty, true);
    // A zero length or a text that begins with a zero byte counts as empty: it is answered, but no
    // signal follows.
    Socket->write(BigEndian(text.isEmpty() ? ReplyEmpty : ReplyReceived));
    // Closes the connection only after the pending reply has been written.
    Socket->disconnectFromServer();
    if (!text.isEmpty())
        emit MessageReceived(text);
}

int SingleInstance::Send(const QString& ServerName, const QString& Text, int TimeoutMs)
{
    const QByteArray payload = Text.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 200 letters of two bytes each make 400 and are
    // refused.
    if (payload.size() > MaxMessageBytes)
        return -1;
    const QByteArray message = BigEndian(quint32(payload.size())) + payload;

    QEventLoop loop;
    QLocalSocket socket;
    QByteArray reply;
    bool finished = false;
    // The flag is needed beside quit, which has no effect on a loop that has not started yet.
    const auto finish = [&] {
        finished = true;
        loop.quit();
    };
    const auto readReply = [&] {
        // The reply may come in pieces; asking only for the missing bytes keeps it from growing
        // past four.
        reply += socket.read(HeaderBytes - reply.size());
        if (reply.size() == HeaderBytes)
            finish();
    };
    connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(message); });
    connect(&socket, &QLocalSocket::readyRead, &loop, readReply);
    connect(&socket, &QLocalSocket::errorOccurred, &loop, finish);
    connect(&socket, &QLocalSocket::disconnected, &loop, finish);
    QTimer::singleShot(TimeoutMs, &loop, finish);

    // The connection may succeed or fail at once, before the loop runs.
    socket.connectToServer(ServerName);
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A disconnect can end the loop with reply bytes still in the socket's buffer.
    if (reply.size() < HeaderBytes && socket.isOpen())
        reply += socket.read(HeaderBytes - reply.size());
    // abort may emit disconnected; the handlers are cut off first, as the exchange is over.
    disconnect(&socket, nullptr, &loop, nullptr);
    socket.abort();
    return reply.size() == HeaderBytes ? int(qFromBigEndian<qint32>(reply.constData())) : -1;
}
