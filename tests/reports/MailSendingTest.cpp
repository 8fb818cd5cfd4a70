/*
 * Checks how a mail leaves a mail window: how the settings become an account and then a server,
 * which text a failed send gets, and how TMailSending behaves from Start to its result. The
 * fixture owns a real window with a label, a bar and two buttons and hands them to TMailSending.
 * Each of its tests starts a send against an SmtpTestServer, lets events run until the result is
 * in, and then looks at the widgets, the SmtpResult and the server's messages. What must hold
 * during a send is checked between Start and WaitForFinished.
 */
#include "core/uSettings.h"
#include "QuillmarkTest.h"
#include "reports/uMailSending.h"
#include "SmtpTestServer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

namespace {

// Upper limit in milliseconds for one send; a send that ends sooner is not held up by it.
constexpr int WaitMs = 20000;

TEST(MailAccountTest, TakesTheAccountsOfTheSettings)
{
    TSettings settings;
    settings.UserName1 = "Ann";
    settings.YourEmail1 = "ann@firm.example";
    settings.SMTPServer1 = "mail.firm.example";
    settings.UserName2 = "Bob";
    settings.SMTPPort2 = 587;
    settings.SMTPAuthenticate2 = true;
    settings.SMTPAuthenticateUsername2 = "bob";
    settings.SMTPAuthenticatePassword2 = "secret";
    settings.UserName3 = "Cy";
    // Numbers outside 1 to 3 fall back to the first account, so 0 and 4 both give Ann.
    const struct {
        int account;
        const char* name;
    } cases[] = {{1, "Ann"}, {2, "Bob"}, {3, "Cy"}, {0, "Ann"}, {4, "Ann"}};
    for (const auto& c : cases)
        EXPECT_EQ(MailAccount(settings, c.account).SenderName, c.name) << c.account;

    // The settings above name no timeouts, so positive values must come from MailServer itself.
    const SmtpServer server = MailServer(MailAccount(settings, 2));
    EXPECT_EQ(server.port, 587);
    EXPECT_TRUE(server.authenticate);
    EXPECT_EQ(server.username, "bob");
    EXPECT_EQ(server.password, "secret");
    EXPECT_GT(server.connectTimeoutMs, 0);
    EXPECT_GT(server.stallTimeoutMs, 0);
    EXPECT_EQ(MailServer(MailAccount(settings, 1)).host, "mail.firm.example");

    // Name and address are joined without a space; with no name only the bracketed address
    // remains.
    EXPECT_EQ(LogSender(MailAccount(settings, 1)), "Ann<ann@firm.example>");
    TMailAccount unnamed;
    unnamed.SenderAddress = "x@firm.example";
    EXPECT_EQ(LogSender(unnamed), "<x@firm.example>");
    // The literal holds version and build, so it has to change together with what MailerName
    // returns.
    EXPECT_EQ(MailerName(), "Quillmark 4.0.0 Build 0179");
}

TEST(MailFailureTextTest, TellsTheStageASendStoppedIn)
{
    const TMailFailureTexts texts{"connect", "login", "send"};
    // The stage alone picks the text: a timeout or a cancel in the same stage changes nothing, and
    // None gives an empty text.
    const struct {
        SmtpStage stage;
        bool timedOut;
        bool cancelled;
        QString text;
    } cases[] = {
        {SmtpStage::None, false, false, ""},
        {SmtpStage::Connect, false, false, "connect"},
        {SmtpStage::Connect, true, false, "connect"},
        {SmtpStage::Authenticate, false, false, "login"},
        {SmtpStage::Send, false, false, "send"},
        {SmtpStage::Send, true, false, "send"},
        {SmtpStage::Send, false, true, "send"},
    };
    for (const auto& c : cases) {
        SmtpResult result;
        result.failedAt = c.stage;
        result.timedOut = c.timedOut;
        result.cancelled = c.cancelled;
        EXPECT_EQ(MailFailureText(result, texts), c.text) << int(c.stage) << c.timedOut;
    }
    // A default result takes the first text, so it counts as stopped at Connect, and PROGRAM_NAME
    // inside a text is replaced by the program's name.
    EXPECT_EQ(MailFailureText(SmtpResult{}, {"Error connecting to PROGRAM_NAME", "", ""}),
              "Error connecting to Quillmark")
        << "translated";
}

// A mail window's sending controls.
class MailSendingTest : public QuillmarkTest {
protected:
    // Label and bar start hidden, so seeing them later proves that a send showed them. The window
    // itself has to be shown, because isVisible is false for each child of a hidden window.
    MailSendingTest()
    {
        label_->hide();
        bar_->hide();
        window_.show();
    }

    // Step is the progress step in bytes. The struct points at the fixture's own widgets, so a
    // TMailSending made from it must be gone before the fixture is.
    TMailSending::TControls Controls(int Step = 2500)
    {
        return {label_, bar_, Step, {send_, cancel_}};
    }

    // With AttachmentBytes above 0 a file of that many letters is written and attached. It is no
    // real PDF; only its size counts, as it gives the progress bar something to measure.
    MailMessage Message(qsizetype AttachmentBytes = 0)
    {
        MailMessage message;
        message.from = {"Desk", "desk@firm.example"};
        message.to = {{"", "ann@example.com"}};
        message.subject = "Order";
        message.plainText = "Shipped.";
        if (AttachmentBytes > 0) {
            const QString path = TempPath("attachment.pdf");
            WriteFile(path, QByteArray(AttachmentBytes, 'p'));
            message.attachments = {{path, "", "application/pdf", "", false}};
        }
        return message;
    }

    // Declared before the other widgets, which take it as parent while they are made; as their
    // parent it also deletes them.
    QWidget window_;
    QLabel* label_ = new QLabel("Emailing...", &window_);
    QProgressBar* bar_ = new QProgressBar(&window_);
    QPushButton* send_ = new QPushButton("Send Email", &window_);
    QPushButton* cancel_ = new QPushButton("Don't Send Email", &window_);
};

TEST_F(MailSendingTest, DisablesTheControlsWhileSendingAndCallsDoneOnTheGuiThread)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    TMailSending sending(Controls());
    int calls = 0;
    SmtpResult result;
    // The expectations inside the callback run at the moment Done is called, which is how the
    // order "controls back first, then Done" is proved.
    ASSERT_TRUE(sending.Start(server.server(), Message(), [&](const SmtpResult& Result) {
        ++calls;
        result = Result;
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        EXPECT_TRUE(send_->isEnabled() && cancel_->isEnabled()) << "enabled before Done";
        EXPECT_FALSE(label_->isVisible() || bar_->isVisible()) << "hidden before Done";
    }));
    EXPECT_TRUE(sending.IsSending());
    EXPECT_FALSE(send_->isEnabled());
    EXPECT_FALSE(cancel_->isEnabled());
    EXPECT_TRUE(label_->isVisible());
    EXPECT_TRUE(bar_->isVisible());
    // A second Start during a send returns false and leaves the first alone: calls stays 1 and the
    // server gets one message.
    EXPECT_FALSE(sending.Start(server.server(), Message(), [](const SmtpResult&) {}))
        << "never two sends of one mail";

    ASSERT_TRUE(sending.WaitForFinished(WaitMs));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result.accepted()) << result.detail.toStdString();
    EXPECT_FALSE(sending.IsSending());
    EXPECT_EQ(server.messages().size(), 1u);
}

// The window that says what is being sent to whom, from the start of a send to its end.
QDialog* SendingWindow()
{
    // Searches by object name among the top-level windows. A hidden window does not count, so null
    // means that none is on show.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "frmMailSending" && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

TEST_F(MailSendingTest, AWindowNamesSubjectAndRecipientsUntilTheResultArrives)
{
    // One server takes the mail and the other lets the send time out, so the window is seen to
    // close after a success and after a failure.
    SmtpTestServer accepting;
    SmtpTestServer silent(SmtpTestServer::Mode::Silent);
    const struct {
        const SmtpTestServer* server;
        QString subject;
        QString heading;
    } cases[] = {{&accepting, "Order", "Sending the Email \"Order\""},
                 {&silent, "", "Sending an Email"}};
    for (const auto& c : cases) {
        const SmtpTestServer* server = c.server;
        ASSERT_TRUE(server->isReady()) << server->errorString().toStdString();
        TMailSending sending(Controls());
        MailMessage message = Message();
        message.subject = c.subject;
        // A recipient with a name shows as name and bracketed address, one without a name as the
        // bare address.
        message.to.push_back({"Bob Elm", "bob@example.com"});
        message.cc = {{"", "desk@firm.example"}};
        bool goneAtTheResult = false;
        // Looks for the window inside Done, as it must be gone before the caller hears of the
        // result, not just some time after.
        ASSERT_TRUE(sending.Start(server->server(), message,
                                  [&](const SmtpResult&) { goneAtTheResult = !SendingWindow(); }));

        const QDialog* window = SendingWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Quillmark - Sending Email");
        EXPECT_EQ(window->parentWidget(), &window_) << "over the mail window";
        const QLabel* text = window->findChild<QLabel*>("lblSending");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.heading + "\nTo: ann@example.com, Bob Elm <bob@example.com>\nCC: "
                                            "desk@firm.example");

        ASSERT_TRUE(sending.WaitForFinished(WaitMs));
        EXPECT_TRUE(goneAtTheResult);
        EXPECT_EQ(SendingWindow(), nullptr);
    }
}

TEST_F(MailSendingTest, MovesTheBarOnlyInStepsOfMoreThanTheProgressStep)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    constexpr int Step = 100000;
    TMailSending sending(Controls(Step));
    std::vector<int> values;
    // Connected before Start, so that the first value of the send is recorded too.
    QObject::connect(bar_, &QProgressBar::valueChanged,
                     [&](int Value) { values.push_back(Value); });
    // 1500000 bytes are fifteen steps of 100000, enough for several moves of the bar.
    const MailMessage message = Message(1500000);
    ASSERT_TRUE(sending.Start(server.server(), message, {}));
    ASSERT_TRUE(sending.WaitForFinished(WaitMs));

    ASSERT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(bar_->maximum(), server.messages().back().raw.size()) << "the scale is the bytes";
    // Without two values the loop below would compare nothing and pass.
    ASSERT_GE(values.size(), 2u);
    // The gap must be larger than Step, not equal to it, and this covers the last move too: a
    // small closing jump to the maximum would fail here.
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_GT(values[i] - values[i - 1], Step) << i;
}

TEST_F(MailSendingTest, AFailureIsHandedToDoneWithTheControlsBack)
{
    // The silent server keeps the send in the connect stage until it times out.
    SmtpTestServer server(SmtpTestServer::Mode::Silent);
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    TMailSending sending(Controls());
    SmtpResult result;
    ASSERT_TRUE(sending.Start(server.server(), Message(),
                              [&](const SmtpResult& Result) { result = Result; }));
    ASSERT_TRUE(sending.WaitForFinished(WaitMs));
    EXPECT_EQ(result.failedAt, SmtpStage::Connect);
    EXPECT_TRUE(result.timedOut);
    EXPECT_TRUE(send_->isEnabled());
    EXPECT_FALSE(bar_->isVisible());
}

TEST_F(MailSendingTest, FreeingCancelsTheSendWithoutCallingDone)
{
    SmtpTestServer server(SmtpTestServer::Mode::Silent);
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    // The timeout of 60 seconds is far above the 10 seconds allowed below, so a destructor that
    // waited for it would be noticed.
    SmtpServer where = server.server();
    where.connectTimeoutMs = 60000;
    bool called = false;
    QElapsedTimer elapsed;
    elapsed.start();
    {
        TMailSending sending(Controls());
        ASSERT_TRUE(sending.Start(where, Message(), [&](const SmtpResult&) { called = true; }));
    }
    EXPECT_LT(elapsed.elapsed(), 10000) << "cancelled, not waited out";
    // Delivers what may still be queued for the GUI thread, so that a late call of Done would
    // show.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(MailSendingTest, DoneMayFreeTheSending)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    // On the heap, because the callback deletes it while the send is handing over its result.
    auto* sending = new TMailSending(Controls());
    bool freed = false;
    QObject::connect(sending, &QObject::destroyed, [&] { freed = true; });
    ASSERT_TRUE(
        sending->Start(server.server(), Message(), [&](const SmtpResult&) { delete sending; }));
    QElapsedTimer elapsed;
    elapsed.start();
    // Events are run here and not by WaitForFinished, which would still be running on the object
    // when Done deletes it.
    while (!freed && elapsed.elapsed() < WaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_TRUE(freed);
}

} // namespace
