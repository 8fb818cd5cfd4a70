#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "maintenance/uExceptionHandler.h"
#include "QuillmarkTest.h"
#include "reports/uMailSending.h"
#include "SmtpTestServer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// The problem report: its text, its two modes, and its three ways to support (a mail to a
// server on loopback, the mail program, the clipboard).
namespace {

const char ConnectFailure[] = "Error connecting to SMTP Server.  Please check your Email options.";
const char SendFailure[] =
    "Error occurred while Emailing Support Information.  Please check your Email options.";
const char Emailed[] = "Your Support Information has been Emailed successfully.  Please press "
                       "the Continue or Exit button to continue.";

class ExceptionHandlerTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        settings_.AccountName2 = "Home";
        settings_.UserName2 = "Me";
        settings_.YourEmail2 = "me@example.com";
        settings_.SMTPServer2 = "127.0.0.1";
        settings_.SMTPPort2 = SmtpTestServer::ClosedPort();
        settings_.AccountAsDefault1 = false;
        settings_.AccountAsDefault2 = true;
        settings_.YourName = "Ann Oak";
        window_ = std::make_unique<TfrmExceptionHandler>(settings_, [this] {
            ++optionsShown_;
            optionsPage_ = settings_.OptionsStartPage;
        });
        window_->Recipient = "support@example.com";
    }

    // The report prepared in Mode with a description typed, then "Email to Support...",
    // waited for.
    void Email(bool ErrorMode, const QString& Description = "It stopped")
    {
        window_->PrepareReport("Boom", ErrorMode);
        window_->memSupportInfo->setPlainText(Description);
        window_->btnEmailReport->click();
        ASSERT_TRUE(window_->WaitForEmail(30000));
    }

    TSettings settings_;
    std::unique_ptr<TfrmExceptionHandler> window_;
    int optionsShown_ = 0;
    int optionsPage_ = -1;
};

TEST_F(ExceptionHandlerTest, SettingsFileKeepsItsLinesButNotLoginsOrPasswords)
{
    const QString path = TempPath("TarnwellQuillmark.ini");
    WriteFile(path, "[E-mail]\nSMTPServer1=mail.example.com\n"
                    "SMTPEncryptedAuthenticatePassword1=X1Y2\nSMTPAuthenticateUsername2=ann\n"
                    "[WebUpdate]\nproxypassword = secret\nProxyServer=proxy\n");
    const QStringList lines = ConfigurationFileLines(path);
    EXPECT_EQ(lines,
              (QStringList{"<Start of " + path + ">", "[E-mail]", "SMTPServer1=mail.example.com",
                           "SMTPEncryptedAuthenticatePassword1=<removed>",
                           "SMTPAuthenticateUsername2=<removed>", "[WebUpdate]",
                           "proxypassword =<removed>", "ProxyServer=proxy", "<End of " + path + ">",
                           QString()}));
}

TEST_F(ExceptionHandlerTest, SettingsFileIsReadAsTheProgramReadsIt)
{
    // An older file in Windows-1252 with Windows line ends.
    const QString path = TempPath("old.ini");
    WriteFile(path, "[Preferences]\r\nCompanyCity=M\xfcnchen\r\n");
    EXPECT_EQ(ConfigurationFileLines(path),
              (QStringList{"<Start of " + path + ">", "[Preferences]",
                           QString::fromUtf8("CompanyCity=M\u00fcnchen"), "<End of " + path + ">",
                           QString()}));
}

TEST_F(ExceptionHandlerTest, EnvironmentKeepsNoSecrets)
{
    qputenv("QM_TEST_PASSWORD", "hunter2");
    qputenv("QM_TEST_PROXY", "http://ann:hunter2@proxy:3128");
    qputenv("QM_TEST_PLAIN", "kept");
    const QStringList lines = SystemInformationLines();
    qunsetenv("QM_TEST_PASSWORD");
    qunsetenv("QM_TEST_PROXY");
    qunsetenv("QM_TEST_PLAIN");
    EXPECT_TRUE(lines.contains("QM_TEST_PASSWORD=<removed>"));
    EXPECT_TRUE(lines.contains("QM_TEST_PROXY=http://<removed>@proxy:3128"));
    EXPECT_TRUE(lines.contains("QM_TEST_PLAIN=kept"));
    EXPECT_FALSE(lines.join('\n').contains("hunter2"));
}

TEST_F(ExceptionHandlerTest, MissingSettingsFileIsNamed)
{
    const QString path = TempPath("none.ini");
    EXPECT_EQ(ConfigurationFileLines(path),
              (QStringList{"Unable to find configuration file - " + path, QString()}));
}

TEST_F(ExceptionHandlerTest, ModesDifferInCaptionExitAndErrorBlock)
{
    TfrmExceptionHandler& window = *window_;
    window.PrepareReport("Boom", true);
    EXPECT_EQ(window.windowTitle(), "Quillmark has encountered a Problem!");
    EXPECT_EQ(window.lblInformation->text(),
              "Sorry for the inconvenience, Quillmark has experienced a problem.  To help us "
              "improve Quillmark, please send the information below to us using the Email "
              "button, or manually email it to support@example.com.");
    EXPECT_FALSE(window.btnExit->isHidden());
    EXPECT_TRUE(window.memErrorReport->toPlainText().startsWith(
        "Error Information:\n\nBoom\n\nQuillmark Information:\n\nError Date/Time - "));

    window.PrepareReport("Boom", false);
    EXPECT_EQ(window.windowTitle(), "Send Info to Support");
    EXPECT_EQ(window.lblInformation->text(),
              "If you encounter problems with Quillmark or have any other comments, please send "
              "the information below to us using the Email button, or manually email it to "
              "support@example.com.");
    EXPECT_TRUE(window.btnExit->isHidden());
    const QString report = window.memErrorReport->toPlainText();
    EXPECT_TRUE(report.startsWith("Quillmark Information:"));
    for (const char* block :
         {"Quillmark Configuration Files:", "<Start of Fonts>", "<Start of Printers>",
          "Local ShortTimeFormat - ", "<End of Environment>"})
        EXPECT_TRUE(report.contains(block)) << block;
}

TEST_F(ExceptionHandlerTest, NoTextNamesAnEmptyAddressOrATimeWithoutAnError)
{
    const auto errorTime = [](const QString& Report) {
        return Report.split('\n').filter("Error Date/Time").value(0).toStdString();
    };
    const QString settingsFile = TempPath("none.ini");
    EXPECT_TRUE(errorTime(ProblemReportText("Boom", true, settingsFile))
                    .starts_with("Error Date/Time - 15 Mar 2026 "));
    EXPECT_EQ(errorTime(ProblemReportText(QString(), false, settingsFile)), "Error Date/Time - ");

    window_->Recipient.clear();
    const struct {
        bool errorMode;
        QString information;
    } cases[] = {
        {true, "Sorry for the inconvenience, Quillmark has experienced a problem.  " +
                   NoSupportAddressText()},
        {false, NoSupportAddressText()},
    };
    for (const auto& c : cases) {
        window_->PrepareReport("Boom", c.errorMode);
        EXPECT_EQ(window_->lblInformation->text().toStdString(), c.information.toStdString())
            << c.errorMode;
    }
    EXPECT_EQ(NoSupportAddressText(),
              "No support address has been set for this copy of Quillmark.");
}

TEST_F(ExceptionHandlerTest, SupportMailCarriesDescriptionAndReport)
{
    const struct {
        const char* name;
        bool errorMode;
        SmtpTestServer::Mode mode;
        QString yourName;
        const char* subject;
        const char* from;
    } cases[] = {
        {"error, no login", true, SmtpTestServer::Mode::Accept, "Ann Oak",
         "Quillmark Error Information", "Ann Oak <me@example.com>"},
        {"support, LOGIN, no name", false, SmtpTestServer::Mode::Login, "",
         "Quillmark Support Information", "\"me@example.com\" <me@example.com>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(c.mode);
        ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
        settings_.SMTPPort2 = server.port();
        settings_.SMTPAuthenticate2 = c.mode == SmtpTestServer::Mode::Login;
        settings_.SMTPAuthenticateUsername2 = SmtpTestServer::User;
        settings_.SMTPAuthenticatePassword2 = SmtpTestServer::Password;
        settings_.YourName = c.yourName;
        answerer_.Answer(mrOK);

        Email(c.errorMode, "I was adding an order");

        EXPECT_EQ(answerer_.Shown().last(), Emailed);
        const auto messages = server.messages();
        ASSERT_EQ(messages.size(), 1u);
        const QJsonObject summary = messages[0].summary;
        EXPECT_EQ(summary["rcpt_tos"].toArray(), QJsonArray({"support@example.com"}));
        const QJsonObject headers = summary["headers"].toObject();
        EXPECT_EQ(headers["Subject"].toString().toStdString(), c.subject);
        EXPECT_EQ(headers["From"].toString().toStdString(), c.from);
        // The blank that starts it is the header's separator on the wire.
        EXPECT_EQ(headers["X-Mailer"].toString().toStdString(), "4.0.0 0179");
        EXPECT_TRUE(messages[0].raw.contains("X-Mailer:  4.0.0 0179\r\n"));
        EXPECT_FALSE(headers.contains("Disposition-Notification-To"));
        EXPECT_EQ(summary["layout"].toString(), "text/plain");
        const QString body = summary["parts"].toArray()[0].toObject()["text"].toString();
        EXPECT_EQ(body.trimmed().replace("\r\n", "\n"),
                  "Problem Description:\n\nI was adding an order\n\n" +
                      window_->memErrorReport->toPlainText().trimmed());
    }
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(ExceptionHandlerTest, SupportMailFailuresKeepTheWindowForAnotherTry)
{
    SmtpTestServer refusing(SmtpTestServer::Mode::RefuseMessage);
    SmtpTestServer silent(SmtpTestServer::Mode::Silent);
    SmtpTestServer login(SmtpTestServer::Mode::Login);
    const struct {
        const char* name;
        const SmtpTestServer* server;
        const char* shown;
    } cases[] = {
        {"no server listening", nullptr, ConnectFailure},
        {"a server that never greets", &silent, ConnectFailure},
        {"a refused login", &login, ConnectFailure},
        {"a refused message", &refusing, SendFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.server) {
            ASSERT_TRUE(c.server->isReady()) << c.server->errorString().toStdString();
            settings_.SMTPPort2 = c.server->port();
            const SmtpServer timeouts = c.server->server();
            window_->ServerFor = [timeouts](const TMailAccount& Account) {
                SmtpServer server = MailServer(Account);
                server.connectTimeoutMs = timeouts.connectTimeoutMs;
                server.stallTimeoutMs = timeouts.stallTimeoutMs;
                return server;
            };
        }
        settings_.SMTPAuthenticate2 = c.server == &login;
        settings_.SMTPAuthenticateUsername2 = SmtpTestServer::User;
        settings_.SMTPAuthenticatePassword2 = "wrong";
        answerer_.Answer(mrOK);

        Email(true);

        EXPECT_EQ(answerer_.Shown().last().toStdString(), c.shown);
        EXPECT_TRUE(window_->btnEmailReport->isEnabled());
        EXPECT_TRUE(window_->btnExit->isEnabled());
    }
    EXPECT_TRUE(refusing.messages().empty());
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(ExceptionHandlerTest, NothingIsSentWithoutDescriptionAccountOrAddress)
{
    const QString question =
        "Your Email Options have not been configured for the default account.\r\n\r\nWould "
        "you like to configure your Email Options now?\r\n\r\nPlease note that you must set "
        "your own Email Address, as well as Your Time Co-ordinator's Email Address in the Email "
        "Settings tab.";

    answerer_.Answer(mrOK);
    Email(true, "");
    EXPECT_EQ(answerer_.Shown().last(),
              "Please enter a Problem Description before Emailing to Support.");

    // Account 2 is filled in, yet none is marked as the default.
    settings_.AccountAsDefault2 = false;
    answerer_.Answer(mrNo);
    Email(true);
    EXPECT_EQ(answerer_.Shown().last(), question);
    QApplication::processEvents();
    EXPECT_EQ(optionsShown_, 0);

    answerer_.Answer(mrYes);
    Email(true);
    EXPECT_EQ(optionsShown_, 0);
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(2000);
    while (optionsShown_ == 0 && wait.isActive())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(optionsShown_, 1);
    EXPECT_EQ(optionsPage_, 1);
    EXPECT_FALSE(window_->tmrDisplaySystemSetup->isActive());

    settings_.AccountAsDefault2 = true;
    window_->Recipient.clear();
    answerer_.Answer(mrOK);
    Email(true);
    EXPECT_EQ(answerer_.Shown().last(), NoSupportAddressText());
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(ExceptionHandlerTest, MailProgramAndClipboardGetTheReport)
{
    window_->PrepareReport("Boom", false);
    window_->memSupportInfo->setPlainText("not copied");
    answerer_.Answer(mrOK);
    window_->btnCopyClipboard->click();
    EXPECT_EQ(answerer_.Shown().last(), "The Error Information has been copied to the Clipboard");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window_->memErrorReport->toPlainText());

    QGuiApplication::clipboard()->clear();
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);
    window_->btnEmailUsingNormalClient->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window_->memErrorReport->toPlainText());
    EXPECT_TRUE(answerer_.Shown().last().endsWith("send the email to us at support@example.com."));
    EXPECT_EQ(opened_, QStringList{"mailto:support@example.com"});

    openerFails_ = true;
    for (int n = 0; n < 3; ++n)
        answerer_.Answer(mrOK);
    window_->btnEmailUsingNormalClient->click();
    EXPECT_EQ(answerer_.Shown().last(),
              "Unable to start email client. Please ensure it is correctly setup.");
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(ExceptionHandlerTest, AnErrorOpensTheWindowOnceItExists)
{
    const QString standard = "Quillmark has encountered a problem:\r\n\r\nFirst";
    answerer_.Answer(mrOK);
    ShowProblemReport("First");
    EXPECT_EQ(answerer_.Shown().last(), standard);

    frmExceptionHandler = window_.get();
    answerer_.AnswerWith([this](QDialog& Dialog) {
        EXPECT_EQ(&Dialog, window_.get());
        // A second error while the report shows gets the standard message.
        answerer_.Answer(mrOK);
        ShowProblemReport("Second");
        return int(mrClose);
    });
    ShowProblemReport("First");
    frmExceptionHandler = nullptr;
    EXPECT_EQ(answerer_.Shown().last(), "Quillmark has encountered a problem:\r\n\r\nSecond");
    EXPECT_TRUE(window_->memErrorReport->toPlainText().startsWith("Error Information:\n\nFirst"));
    EXPECT_EQ(window_->windowTitle(), "Quillmark has encountered a Problem!");
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

} // namespace
