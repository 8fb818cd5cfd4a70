/*
 * Runs a SingleInstance listener and its senders in one thread, over a local socket named after
 * the test's own temporary path. On the wire a message is a four-byte big-endian length followed
 * by that many bytes, answered by a four-byte big-endian number. Tests use SingleInstance::Send
 * for the normal path and a raw QLocalSocket where the framing itself is to be split or falsified.
 * Texts handed on by the listener gather in received_.
 */
#include "SingleInstance.h"

#include "QuillmarkTest.h"
#include "StaleSocket.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtEndian>
#include <QTest>

namespace {
class SingleInstanceTest : public QuillmarkTest {
protected:
    // A socket of this test's own, so tests running in parallel never meet.
    QString Name() const { return TempPath("instance"); }

    // Collects what the running instance is handed into received_.
    void Collect(SingleInstance& Running)
    {
        // With Running as the context object, the connection ends when the instance is destroyed.
        QObject::connect(&Running, &SingleInstance::MessageReceived, &Running,
                         [this](const QString& Text) { received_ << Text; });
    }

    static QByteArray Header(quint32 Length)
    {
        // A length of 8 becomes the bytes 0, 0, 0, 8.
        QByteArray bytes(4, '\0');
        qToBigEndian(Length, bytes.data());
        return bytes;
    }

    QStringList received_;
};

} // namespace

TEST_F(SingleInstanceTest, RepliesToEachTextAndPassesOnTheNonEmptyOnes)
{
    SingleInstance running(Name());
    ASSERT_TRUE(running.Listen());
    Collect(running);
    // One byte per letter, so this is exactly the limit and still accepted.
    const QString longest(SingleInstance::MaxMessageBytes, 'x');
    const struct {
        QString text;
        int reply;
        QStringList received;
    } cases[] = {
        {"showtarnwell", 22, {"showtarnwell"}},
        {"", 0, {}},
        {QString::fromUtf8("act\0order", 9), 22, {"act"}}, // the text ends at a zero byte
        {QString::fromUtf8("\0order", 6), 0, {}},
        {QString::fromUtf8("Zürich"), 22, {QString::fromUtf8("Zürich")}},
        {longest, 22, {longest}},
        {longest + 'x', -1, {}}, // too long to send at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        received_.clear();
        EXPECT_EQ(SingleInstance::Send(Name(), c.text), c.reply);
        EXPECT_EQ(received_, c.received);
    }
}

TEST_F(SingleInstanceTest, ReadsOnlyTheAnnouncedLengthEvenInPieces)
{
    SingleInstance running(Name());
    ASSERT_TRUE(running.Listen());
    Collect(running);
    QLocalSocket sender;
    sender.connectToServer(Name());
    ASSERT_TRUE(sender.waitForConnected(1000));
    sender.write(Header(8) + "act");
    sender.flush();
    // Runs the event loop so the listener really reads the first piece. Three of the eight
    // announced bytes have come, so nothing may be handed on yet.
    QTest::qWait(50);
    EXPECT_TRUE(received_.isEmpty());
    // The first five bytes complete the text; ANDMORE lies beyond the announced length.
    sender.write("orderANDMORE");
    sender.flush();
    // The listener needs this thread's event loop to answer, which qWaitFor keeps running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.bytesAvailable() >= 4; }, 2000));
    EXPECT_EQ(qFromBigEndian<qint32>(sender.read(4).constData()), 22);
    EXPECT_EQ(received_, QStringList{"actorder"});
}

TEST_F(SingleInstanceTest, AnOverLongAnnouncedLengthIsRefusedUnread)
{
    SingleInstance running(Name());
    ASSERT_TRUE(running.Listen());
    QSignalSpy handed(&running, &SingleInstance::MessageReceived);
    // One above the limit, the largest signed 32-bit value, and one that would read as -1 if taken
    // as signed.
    const quint32 lengths[] = {SingleInstance::MaxMessageBytes + 1, 0x7FFFFFFF, 0xFFFFFFFF};
    for (const quint32 length : lengths) {
        SCOPED_TRACE(length);
        QLocalSocket sender;
        sender.connectToServer(Name());
        ASSERT_TRUE(sender.waitForConnected(1000));
        sender.write(Header(length) + QByteArray(SingleInstance::MaxMessageBytes + 8, 'x'));
        sender.flush();
        // Dropped at once, well before the time-out for a stalled sender.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return sender.state() == QLocalSocket::UnconnectedState; },
                            SingleInstance::TimeoutMs / 2));
        EXPECT_TRUE(sender.readAll().isEmpty());
    }
    EXPECT_EQ(handed.count(), 0);
    // Refusing those senders must not stop the listener from serving the next one.
    EXPECT_EQ(SingleInstance::Send(Name(), "showtarnwell"), 22);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashIsTakenOverALiveOneIsNot)
{
    LeaveStaleSocket(Name());
    // Confirms the leftover file is there; otherwise the takeover below would prove nothing.
    ASSERT_TRUE(QFileInfo(Name()).exists());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SingleInstance::Send(Name(), "showtarnwell"), -1);
    EXPECT_LT(clock.elapsed(), SingleInstance::TimeoutMs) << "nobody listens: no waiting";

    SingleInstance first(Name());
    EXPECT_FALSE(first.OtherInstanceRunning());
    QString error;
    ASSERT_TRUE(first.Listen(&error)) << error.toStdString();
    Collect(first);
    EXPECT_EQ(SingleInstance::Send(Name(), "showtarnwell"), 22);

    SingleInstance second(Name());
    EXPECT_TRUE(second.OtherInstanceRunning());
    EXPECT_FALSE(second.Listen(&error));
    EXPECT_FALSE(second.IsListening());
    // The failed second Listen must leave the first instance's socket in place, so this text still
    // reaches first.
    EXPECT_EQ(SingleInstance::Send(Name(), "actorder"), 22);
    EXPECT_EQ(received_, (QStringList{"showtarnwell", "actorder"}));
}
