/*
 * Runs whole sends through a TfrmSendMail on screen and checks both ends: the message the SMTP
 * server took in and the rows left in the database. A test starts its server first, because
 * NewWindow writes the server's host and port into settings_ before it builds the window on them.
 * Answers for file dialogs and message boxes are queued in answerer_ before the click that needs
 * them. Send waits for the end of the mail, so the server's messages and the EmailStore and Tasks
 * rows are read only after that.
 */
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"
#include "reports/uSendMail.h"
#include "SmtpTestServer.h"

#include <memory>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The plain mail window sending to a mail server on loopback: what arrives, and what is
// logged.
namespace {

const char Sent[] = "The Email has been sent.";

class SendMailServerTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        for (auto& item : items_) {
            item = std::make_unique<QAction>();
            item->setCheckable(true);
            group_.addAction(item.get());
        }
        // Account 1 is the current one: current_ counts from 1 and items_ from 0, so the first
        // action is ticked and the settings ending in 1 are used.
        items_[0]->setChecked(true);
        settings_.DisplayDateFormat = "dd mmm yyyy";
        settings_.YourEmail1 = "me@example.com";
        settings_.UserName1 = "Me Myself";
    }

    void TearDown() override
    {
        // The window was built with Db(), so it goes before DatabaseTest::TearDown runs.
        window_.reset();
        DatabaseTest::TearDown();
    }

    // A new window sending through Server, filled as a command fills it.
    TfrmSendMail& NewWindow(const SmtpTestServer& Server)
    {
        settings_.SMTPServer1 = Server.host();
        settings_.SMTPPort1 = Server.port();
        // make_unique finishes before the assignment, so a former window is destroyed only once
        // the new one exists. A reference returned by an earlier call dangles from then on.
        window_ = std::make_unique<TfrmSendMail>(
            settings_,
            TEmailAccountMenu{.Settings = settings_,
                              .Items = {items_[0].get(), items_[1].get(), items_[2].get()},
                              .Current = current_,
                              .ShowOptions = {}},
            Db());
        window_->show();
        window_->LoadEmailSettings();
        window_->txtEmailTo->setText("Ann Oak <ann@example.com>");
        window_->txtEmailCC->setText("boss@example.com, carl@example.com");
        window_->txtEmailSubject->setText("Your order");
        return *window_;
    }

    void Attach(const QString& Path)
    {
        // The answer must be waiting when the dialog opens. The cast to a reference throws
        // std::bad_cast if some other dialog appears instead.
        answerer_.AnswerWith([Path](QDialog& Dialog) {
            dynamic_cast<QFileDialog&>(Dialog).selectFile(Path);
            return int(QDialog::Accepted);
        });
        window_->btnAddAttachedFileClick();
    }

    // Send Email, waited for.
    void Send()
    {
        window_->elbtnSendEmail->click();
        // The click only starts the mail. A failed ASSERT here leaves Send alone, and the calling
        // test goes on with its own checks.
        ASSERT_TRUE(window_->Sending->WaitForFinished(30000));
    }

    static QString Sha256(const QByteArray& Bytes)
    {
        // toHex gives lower-case digits, the form in which the digest is compared with the
        // server's summary.
        return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex();
    }

    TSettings settings_;
    QActionGroup group_{nullptr};
    std::array<std::unique_ptr<QAction>, 3> items_;
    int current_ = 1;
    std::unique_ptr<TfrmSendMail> window_;
};

} // namespace

TEST_F(SendMailServerTest, TheMailArrivesAsWrittenAndIsLoggedWithTheFilesReallySent)
{
    const QByteArray pdf = QByteArray("%PDF-1.4 ") + QByteArray(70000, '\x7f') + "\r\n\0end";
    WriteFile(TempPath("plan.pdf"), pdf);
    WriteFile(TempPath("gone.txt"), "soon gone");
    const struct {
        const char* name;
        QStringList files; // attached, gone.txt removed before sending
        bool receipt;
        const char* layout;
        const char* logged;
    } cases[] = {
        {"text alone, no receipt", {}, false, "text/plain", ""},
        {"a file and one that has gone",
         {"plan.pdf", "gone.txt"},
         true,
         "multipart/mixed(text/plain,application/octet-stream)",
         "plan.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so it is emptied for the later checks that expect exactly
        // one logged mail.
        Exec("delete from EmailStore");
        Exec("delete from Tasks");
        SmtpTestServer server;
        ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
        TfrmSendMail& window = NewWindow(server);
        // The middle line of 3000 characters is longer than the 1000 SMTP allows, so the text must
        // be encoded for the journey and still come back unbroken.
        const QString text = "Dear Ann,\n" + QString(3000, u'x') + "\nRegards";
        window.memEmail->setPlainText(text);
        window.chkRequestReadReceipt->setChecked(c.receipt);
        window.OrderID = AddTestOrder();
        window.CustomerID = 4;
        for (const QString& file : c.files)
            Attach(TempPath(file));
        QFile::remove(TempPath("gone.txt"));
        answerer_.Answer(mrOK);

        Send();

        EXPECT_EQ(answerer_.Shown().last(), Sent);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), 6);
        const auto messages = server.messages();
        ASSERT_EQ(messages.size(), 1u);
        const QJsonObject summary = messages[0].summary;
        EXPECT_EQ(summary["mail_from"].toString(), "me@example.com");
        EXPECT_EQ(summary["rcpt_tos"].toArray(),
                  QJsonArray({"ann@example.com", "boss@example.com", "carl@example.com"}));
        const QJsonObject headers = summary["headers"].toObject();
        EXPECT_EQ(headers["Subject"].toString(), "Your order");
        EXPECT_EQ(headers["X-Mailer"].toString(), "Quillmark 4.0.0 Build 0179");
        EXPECT_EQ(headers.contains("Disposition-Notification-To"), c.receipt);
        EXPECT_EQ(summary["layout"].toString(), c.layout);
        const QJsonArray parts = summary["parts"].toArray();
        // In a mail with files, parts[0] is the multipart container, parts[1] the text and
        // parts[2] the file, so one attachment makes three parts. A mail of text alone has its
        // body at parts[0].
        const QJsonObject body = parts[c.files.isEmpty() ? 0 : 1].toObject();
        // A message of one part ends with the line break that closes it.
        QString received = body["text"].toString().replace("\r\n", "\n");
        if (c.files.isEmpty() && received.endsWith('\n'))
            received.chop(1);
        EXPECT_EQ(received, text);
        if (!c.files.isEmpty()) {
            ASSERT_EQ(parts.size(), 3);
            EXPECT_EQ(parts[2].toObject()["filename"].toString(), "plan.pdf");
            EXPECT_EQ(parts[2].toObject()["sha256"].toString(), Sha256(pdf));
        }

        QSqlQuery row = Exec("select * from EmailStore");
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value("To").toString(), "Ann Oak <ann@example.com>");
        // The log joins the user name and the bracketed address without a blank between them.
        EXPECT_EQ(row.value("From").toString(), "Me Myself<me@example.com>");
        EXPECT_EQ(row.value("CC").toString(), "boss@example.com, carl@example.com");
        EXPECT_EQ(row.value("BCC").toString(), "me@example.com");
        EXPECT_EQ(row.value("Title").toString(), "Your order");
        EXPECT_EQ(row.value("Body").toString(), text);
        EXPECT_EQ(row.value("FileAttachments").toString(), c.logged);
        EXPECT_EQ(row.value("OrderID").toInt(), window.OrderID);
        EXPECT_EQ(row.value("CustomerID").toInt(), 4);
        EXPECT_FALSE(row.next());
        // group_concat over no rows gives null, which reads as an empty string; a second task
        // would show up after a '|'.
        EXPECT_EQ(Scalar("select group_concat(TaskShort, '|') from Tasks").toString(),
                  c.files.isEmpty() ? QString() : "File Attachment - 15 Mar 2026 - plan.pdf");
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
}

// The server refused the mail: nothing is logged and the window stays open for another try,
// which goes out once.
TEST_F(SendMailServerTest, ARefusedMailIsNotLoggedAndMayBeSentAgain)
{
    SmtpTestServer refusing(SmtpTestServer::Mode::RefuseMessage);
    ASSERT_TRUE(refusing.isReady()) << refusing.errorString().toStdString();
    TfrmSendMail& window = NewWindow(refusing);
    answerer_.Answer(mrOK);

    Send();

    // Only the start is compared; the rest of the message is left open.
    EXPECT_TRUE(answerer_.Shown().last().startsWith("Error occurred while Emailing."));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(RowCount("EmailStore"), 0);

    SmtpTestServer accepting;
    ASSERT_TRUE(accepting.isReady()) << accepting.errorString().toStdString();
    // The same window is used again with just the port changed, so the second mail reaches the new
    // server only if the window reads settings_ at sending time.
    settings_.SMTPPort1 = accepting.port();
    answerer_.Answer(mrOK);
    Send();
    EXPECT_EQ(answerer_.Shown().last(), Sent);
    EXPECT_EQ(accepting.messages().size(), 1u);
    EXPECT_EQ(RowCount("EmailStore"), 1);
    EXPECT_EQ(answerer_.Unanswered(), 0);
}
