/*
 * Drives a TfrmSendMail as a user would, by clicks, triggers and typed fields, and checks its
 * state, messages, result and database rows. SetUp makes account 2 current and gives it a port
 * where connecting fails, so a test that wants delivery must start an SmtpTestServer and call
 * NewWindowFor, which redirects account 2 and replaces the window. Menu ties the window to the
 * fixture's own settings, actions and current_, which lets a test see a change of account from
 * outside the window. A dialog's answer has to be queued in answerer_ before the action that opens
 * it.
 */
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"
#include "reports/uEmailAccountPopup.h"
#include "reports/uSendMail.h"
#include "SmtpTestServer.h"

#include <memory>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

// The plain mail window: its account chooser, attachments and results, and its sending to a
// mail server on loopback (what arrives and what is logged) or to none.
namespace {

// These texts are matched letter for letter, so the double blanks after a full stop and the \r and
// \r\n breaks count as well.
const char MaximumFiles[] = "You have already attached the maximum number of files.  Please "
                            "remove an attached file first.";
const char SameName[] = "A file with the same name has already been attached.";
const char NothingToRemove[] = "There are no attached files to remove.";
const char SelectToRemove[] = "Please select an attached file to remove.";
const char ConnectFailure[] =
    "Error connecting to SMTP Server.  Please check your Email options and ensure that your "
    "Server details are still correct.\r\rPlease also ensure that you do not have any Firewall "
    "software (e.g. Windows Firewall, Zone Alarm) that is blocking the sending of email.";
const char Sent[] = "The Email has been sent.";
const char NotConfigured[] = "Your Email Options have not been configured for this "
                             "account.\r\n\r\nWould you like to configure your Email Options now?";

class SendMailTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        const char* const captions[] = {"Work", "Home", "Road"};
        for (int n = 0; n < 3; ++n) {
            items_[n] = std::make_unique<QAction>(captions[n]);
            items_[n]->setCheckable(true);
            // A QActionGroup is exclusive by default: ticking one account's action clears the tick
            // on the others.
            group_.addAction(items_[n].get());
        }
        settings_.AccountName1 = "Work";
        settings_.AccountName2 = "Home";
        // Accounts 1 and 3 get a name and nothing more, which makes account 3 the unconfigured one
        // that the popup test chooses.
        settings_.AccountName3 = "Road";
        settings_.SMTPServer2 = "127.0.0.1";
        // With no server behind this port a send fails while connecting, unless NewWindowFor puts
        // a real port here first.
        settings_.SMTPPort2 = SmtpTestServer::ClosedPort();
        settings_.YourEmail2 = "me@example.com";
        settings_.UserName2 = "Me";
        settings_.UserCC = "boss@example.com";
        // Must agree with current_, which counts from 1: items_[1] is account 2.
        items_[1]->setChecked(true);
        NewWindow();
    }

    void NewWindow()
    {
        // Replaces any former window, so a reference taken from window_ before this call must not
        // be used after it.
        window_ = std::make_unique<TfrmSendMail>(settings_, Menu(), Db());
        window_->show();
    }

    // A new window sending through Server, filled as a command fills it.
    void NewWindowFor(const SmtpTestServer& Server)
    {
        settings_.SMTPServer2 = Server.host();
        settings_.SMTPPort2 = Server.port();
        NewWindow();
        window_->LoadEmailSettings();
        window_->txtEmailTo->setText("Ann Oak <ann@example.com>");
        window_->txtEmailCC->setText(window_->EmailCC + ", carl@example.com");
        window_->txtEmailSubject->setText("Your order");
    }

    // Send Email, waited for.
    void Send()
    {
        window_->elbtnSendEmail->click();
        // A failed ASSERT returns from Send only, not from the test that called it.
        ASSERT_TRUE(window_->Sending->WaitForFinished(30000));
    }

    void TearDown() override
    {
        // The window works on Db(), so it must be gone before the base class tears down.
        window_.reset();
        DatabaseTest::TearDown();
    }

    // Passes raw pointers to the actions and a lambda that captures the fixture, so both must
    // outlive the window. namesShown_ counts how often the window asks for the account name to be
    // shown outside it.
    TEmailAccountMenu Menu()
    {
        return {.Settings = settings_,
                .Items = {items_[0].get(), items_[1].get(), items_[2].get()},
                .Current = current_,
                .ShowOptions = {},
                .ShowAccountName = [this] {
                    ++namesShown_;
                }};
    }

    // A file of that name in a folder of the test's own.
    QString NewFile(const QString& Folder, const QString& Name) const
    {
        // mkpath also succeeds when the folder exists, so several files can share one folder. The
        // same name in two folders gives two paths, which the duplicate check relies on.
        QDir().mkpath(TempPath(Folder));
        const QString path = TempPath(Folder + "/" + Name);
        WriteFile(path, "contents of " + Name.toUtf8());
        return path;
    }

    // Attach a File, its dialog answered with Path; Refused: a message follows.
    void Attach(const QString& Path, bool Refused = false)
    {
        answerer_.AnswerWith([Path](QDialog& Dialog) {
            // The lambda returns an int, so a fatal ASSERT cannot be used in it. A wrong dialog is
            // recorded as a failure and rejected, and the test carries on.
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(Path);
            return int(QDialog::Accepted);
        });
        // Queued after the file dialog's answer because the message appears after that dialog has
        // closed.
        if (Refused)
            answerer_.Answer(mrOK);
        window_->btnAddAttachedFileClick();
    }

    QStringList Listed() const
    {
        // Reads the names in row order, to be held against AttachedFiles, which keeps the full
        // paths in the same order.
        QStringList names;
        for (int row = 0; row < window_->lstAttachedFiles->count(); ++row)
            names << window_->lstAttachedFiles->item(row)->text();
        return names;
    }

    TSettings settings_;
    QActionGroup group_{nullptr};
    std::array<std::unique_ptr<QAction>, 3> items_;
    int current_ = 2;
    int namesShown_ = 0;
    std::unique_ptr<TfrmSendMail> window_;
};

} // namespace

TEST_F(SendMailTest, TheWindowIsFilledFromTheCurrentAccountAndShowsItsName)
{
    window_->LoadEmailSettings();
    EXPECT_EQ(window_->EmailCC, "boss@example.com");
    // The BCC is the account's own address, YourEmail2, while the CC comes from UserCC.
    EXPECT_EQ(window_->EmailBCC, "me@example.com");
    TEmailAccountPopup& popup = *window_->AccountPopup;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(popup.tbiEmailAccount[n]->text(), items_[n]->text());
        // Index 1 is account 2, the current one; the other two must be without a tick.
        EXPECT_EQ(popup.tbiEmailAccount[n]->isChecked(), n == 1);
    }
    EXPECT_EQ(popup.lblAccountName->text(), "Home");
}

TEST_F(SendMailTest, ThePopupMakesAConfiguredAccountCurrentForTheWholeProgram)
{
    TEmailAccountPopup& popup = *window_->AccountPopup;
    // LoadEmailSettings is not called in this test, so the popup has to be given its captions
    // directly.
    popup.CopyEmailAccountCaptions();

    // Not configured: the question, and account 2 stays current everywhere.
    answerer_.Answer(mrNo);
    // Triggering a checkable action ticks it before its handlers run, so after the answer No the
    // tick has to be put back on account 2.
    popup.tbiEmailAccount[2]->trigger();
    EXPECT_EQ(answerer_.Shown(), QStringList(NotConfigured));
    EXPECT_EQ(current_, 2);
    EXPECT_TRUE(items_[1]->isChecked());
    EXPECT_TRUE(popup.tbiEmailAccount[1]->isChecked());
    EXPECT_EQ(popup.lblAccountName->text(), "Home");

    // Server, address and user name are enough for account 3 to count as configured; the same
    // trigger now goes through without a question, and no answer is queued for one.
    settings_.SMTPServer3 = "mail.example.com";
    settings_.YourEmail3 = "road@example.com";
    settings_.UserName3 = "Me on the road";
    const int shownBefore = namesShown_;
    popup.tbiEmailAccount[2]->trigger();
    // The window changes the fixture's own current_ through the menu it was given.
    EXPECT_EQ(current_, 3);
    EXPECT_TRUE(items_[2]->isChecked());
    EXPECT_TRUE(popup.tbiEmailAccount[2]->isChecked());
    EXPECT_EQ(popup.lblAccountName->text(), "Road");
    // Only a rise is required, so the name may be shown more than once for one change.
    EXPECT_GT(namesShown_, shownBefore);
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(SendMailTest, AttachmentsAreLimitedToThreeFilesOfDifferentNames)
{
    const QString a = NewFile("one", "a.txt");
    const QString b = NewFile("one", "B.txt");
    const QString c = NewFile("one", "c.txt");
    Attach(a);
    Attach(b);
    // Another folder, another case: the same name all the same.
    Attach(NewFile("two", "b.TXT"), true);
    Attach(c);
    // With three files listed the button must answer with a message and open no file dialog, so
    // only an OK is queued.
    answerer_.Answer(mrOK);
    window_->btnAddAttachedFileClick();

    // Four file dialogs for five presses: a.txt, B.txt, the refused b.TXT and c.txt. The refused
    // file takes no place, or c.txt would already have met the limit.
    EXPECT_EQ(answerer_.Shown().filter("Attach a File to E-mail").size(), 4);
    EXPECT_EQ(answerer_.Shown().filter(SameName).size(), 1);
    EXPECT_EQ(answerer_.Shown().last(), MaximumFiles);
    EXPECT_EQ(Listed(), QStringList({"a.txt", "B.txt", "c.txt"}));
    EXPECT_EQ(window_->AttachedFiles, QStringList({a, b, c}));

    // Removing: only a selected line, and the right path with it.
    window_->lstAttachedFiles->clearSelection();
    // Clearing the selection can leave a current row behind; that alone must not be enough to
    // remove a file.
    answerer_.Answer(mrOK);
    window_->btnRemoveAttachedFileClick();
    EXPECT_EQ(answerer_.Shown().last(), SelectToRemove);
    // Row 1 is B.txt. Name and path must leave together, or the list would show one file and the
    // mail carry another.
    window_->lstAttachedFiles->setCurrentRow(1);
    window_->btnRemoveAttachedFileClick();
    EXPECT_EQ(Listed(), QStringList({"a.txt", "c.txt"}));
    EXPECT_EQ(window_->AttachedFiles, QStringList({a, c}));
    // Two files are left, and the next one moves up to row 0 after each removal, so removing row 0
    // twice empties the list.
    for (int n = 0; n < 2; ++n) {
        window_->lstAttachedFiles->setCurrentRow(0);
        window_->btnRemoveAttachedFileClick();
    }
    answerer_.Answer(mrOK);
    window_->btnRemoveAttachedFileClick();
    EXPECT_EQ(answerer_.Shown().last(), NothingToRemove);
    EXPECT_TRUE(window_->AttachedFiles.isEmpty());
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(SendMailTest, TheWindowClosesWithTheResultOfHowItWasLeft)
{
    const struct {
        const char* how;
        std::function<void(TfrmSendMail&)> leave;
        int result;
    } cases[] = {
        {"Don't Send Email", [](TfrmSendMail& W) { W.elbtnCancelEmail->click(); }, 7},
        {"its toolbar twin", [](TfrmSendMail& W) { W.TBItem1->trigger(); }, 7},
        {"the title bar", [](TfrmSendMail& W) { W.close(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one window. Without the reset, the 7 left by the first case would let
        // the second pass even if its action set no result.
        window_->setResult(0);
        window_->show();
        c.leave(*window_);
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(window_->result(), c.result);
    }
}

// No binding of its own: Escape, in the window or in the text being written, leaves the
// mail as typed.
TEST_F(SendMailTest, EscapeKeepsTheWindowOpenWithTheTypedMail)
{
    window_->txtEmailSubject->setText("Your order");
    window_->memEmail->setPlainText("Dear Ann,\nyour order is on its way.");
    // The casts give both pointers one type, which the braced list needs. QDialog by default takes
    // Escape as reject() and hides itself; the visibility check would catch that.
    for (QWidget* target :
         {static_cast<QWidget*>(window_.get()), static_cast<QWidget*>(window_->memEmail)})
        QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->result(), 0);
    EXPECT_EQ(window_->memEmail->toPlainText(), "Dear Ann,\nyour order is on its way.");
    EXPECT_EQ(window_->txtEmailSubject->text(), "Your order");
}

// Nothing was sent: nothing is logged, and the window stays open with its contents for
// another try.
TEST_F(SendMailTest, ASendThatCannotConnectSaysSoAndKeepsTheWindowOpen)
{
    window_->LoadEmailSettings();
    window_->txtEmailTo->setText("ann@example.com");
    window_->txtEmailSubject->setText("Hello");
    window_->OrderID = 5;
    answerer_.Answer(mrOK);

    // Clicked directly and not through Send, so that the window can be examined between the start
    // of the mail and its end.
    window_->elbtnSendEmail->click();
    // While it runs the mail cannot be sent twice, and neither "Don't Send Email", Escape
    // nor the title bar closes the window.
    EXPECT_FALSE(window_->elbtnSendEmail->isEnabled());
    EXPECT_FALSE(window_->elbtnCancelEmail->isEnabled());
    EXPECT_FALSE(window_->tbSendMail->isEnabled());
    // These calls bypass the disabled buttons, so the functions themselves must refuse to close
    // the window while a mail is under way.
    window_->reject();
    window_->elbtnCancelEmailClick();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_TRUE(window_->Sending->WaitForFinished(30000));

    // Compares the complete list: the failure is reported once and no other dialog appears.
    EXPECT_EQ(answerer_.Shown(), QStringList(ConnectFailure));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->result(), 0);
    EXPECT_EQ(window_->txtEmailSubject->text(), "Hello");
    EXPECT_TRUE(window_->elbtnSendEmail->isEnabled());
    EXPECT_TRUE(window_->elbtnCancelEmail->isEnabled());
    // isHidden asks about the label itself, whatever the state of its parent; a plain visibility
    // test would also pass if the whole window were hidden.
    EXPECT_TRUE(window_->lblEmailing->isHidden());
    EXPECT_EQ(RowCount("EmailStore"), 0);
    EXPECT_EQ(RowCount("Tasks"), 0);
}

TEST_F(SendMailTest, TheMailArrivesAsWrittenAndIsLoggedWithTheFilesReallySent)
{
    // The content is checked by its digest on arrival, so a single changed byte or line break is
    // enough to fail.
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
        // Rows from the case before would upset the checks for a single EmailStore row and for the
        // exact list of tasks.
        Exec("delete from EmailStore");
        Exec("delete from Tasks");
        SmtpTestServer server;
        ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
        NewWindowFor(server);
        TfrmSendMail& window = *window_;
        // A line of 3000 characters cannot travel as it is, since SMTP limits a line to 1000;
        // comparing the received text shows that it was put together again.
        const QString text = "Dear Ann,\n" + QString(3000, u'x') + "\nRegards";
        window.memEmail->setPlainText(text);
        window.chkRequestReadReceipt->setChecked(c.receipt);
        window.OrderID = AddTestOrder();
        window.CustomerID = 4;
        for (const QString& file : c.files)
            Attach(TempPath(file));
        QFile::remove(TempPath("gone.txt"));
        // Answers the message that reports the mail as sent. It is queued last, after the answers
        // that Attach has already used.
        answerer_.Answer(mrOK);

        Send();

        EXPECT_EQ(answerer_.Shown().last(), Sent);
        EXPECT_FALSE(window.isVisible());
        // A sent mail closes the window with 6, apart from the 7 of "Don't Send Email" and the 2
        // of the title bar.
        EXPECT_EQ(window.result(), 6);
        const auto messages = server.messages();
        ASSERT_EQ(messages.size(), 1u);
        const QJsonObject summary = messages[0].summary;
        EXPECT_EQ(summary["mail_from"].toString(), "me@example.com");
        // Display names are dropped for the envelope, and the CC line is split at its comma. The
        // BCC address appears in the logged row and not in this list.
        EXPECT_EQ(summary["rcpt_tos"].toArray(),
                  QJsonArray({"ann@example.com", "boss@example.com", "carl@example.com"}));
        const QJsonObject headers = summary["headers"].toObject();
        EXPECT_EQ(headers["Subject"].toString(), "Your order");
        EXPECT_EQ(headers["X-Mailer"].toString(), "Quillmark 4.0.0 Build 0179");
        EXPECT_EQ(headers.contains("Disposition-Notification-To"), c.receipt);
        EXPECT_EQ(summary["layout"].toString(), c.layout);
        const QJsonArray parts = summary["parts"].toArray();
        // The container of a multipart mail counts as a part of its own, at index 0. The text is
        // then at 1 and plan.pdf at 2, which makes the three parts expected below.
        const QJsonObject body = parts[c.files.isEmpty() ? 0 : 1].toObject();
        // A message of one part ends with the line break that closes it.
        QString received = body["text"].toString().replace("\r\n", "\n");
        if (c.files.isEmpty() && received.endsWith('\n'))
            received.chop(1);
        EXPECT_EQ(received, text);
        if (!c.files.isEmpty()) {
            ASSERT_EQ(parts.size(), 3);
            EXPECT_EQ(parts[2].toObject()["filename"].toString(), "plan.pdf");
            EXPECT_EQ(parts[2].toObject()["sha256"].toString(),
                      QString(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex()));
        }

        QSqlQuery row = Exec("select * from EmailStore");
        ASSERT_TRUE(row.next());
        // The log keeps To and CC as typed, display names included, unlike the envelope.
        EXPECT_EQ(row.value("To").toString(), "Ann Oak <ann@example.com>");
        EXPECT_EQ(row.value("From").toString(), "Me<me@example.com>");
        EXPECT_EQ(row.value("CC").toString(), "boss@example.com, carl@example.com");
        EXPECT_EQ(row.value("BCC").toString(), "me@example.com");
        EXPECT_EQ(row.value("Title").toString(), "Your order");
        EXPECT_EQ(row.value("Body").toString(), text);
        // Only the file that really went out is named, not the one missing at sending time.
        EXPECT_EQ(row.value("FileAttachments").toString(), c.logged);
        EXPECT_EQ(row.value("OrderID").toInt(), window.OrderID);
        EXPECT_EQ(row.value("CustomerID").toInt(), 4);
        // No second row: one mail makes one entry.
        EXPECT_FALSE(row.next());
        // One task for each file sent. Without files the table is empty, group_concat yields null,
        // and that reads as an empty string.
        EXPECT_EQ(Scalar("select group_concat(TaskShort, '|') from Tasks").toString(),
                  c.files.isEmpty() ? QString() : "File Attachment - 15 Mar 2026 - plan.pdf");
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
}

// Python's email package reads every attached file's name back exactly, without a defect.
TEST_F(SendMailTest, AttachedFileNamesArriveExactly)
{
    // The repeated piece has 19 characters, so 6 * 19 + 6 for "01.pdf" makes 120. In UTF-8 it is
    // longer, 6 * 24 + 6 = 150 bytes, as the umlaut takes two bytes and the dash and euro sign
    // three each.
    const QString long120 = u"M\u00fcller \u2013 Invoice \u20ac "_s.repeated(6) + "01.pdf";
    ASSERT_EQ(long120.size(), 120);
    // Three names a case is the most the window accepts. The plain ASCII name is also 120 long, 6
    // + 110 + 4; the last one has blanks, brackets, a semicolon and an equals sign, which a mail
    // header must quote or encode.
    const struct {
        const char* what;
        QStringList names;
    } cases[] = {
        {"accents, a dash and a euro sign",
         {u"M\u00fcller \u2013 Invoice.pdf"_s, u"Caf\u00e9 cr\u00e8me.txt"_s,
          u"Prices \u20ac.csv"_s}},
        {"120 characters, ASCII without a blank or with specials",
         {long120, "order-" + QString(110, 'x') + ".pdf", "plan (v2); a=b.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpTestServer server;
        ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
        NewWindowFor(server);
        // The case's description serves as its folder, so the cases keep their files apart.
        for (const QString& name : c.names)
            Attach(NewFile(c.what, name));
        answerer_.Answer(mrOK);

        Send();

        const auto messages = server.messages();
        ASSERT_EQ(messages.size(), 1u);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(messages[0].defects().toStdString(), "");
        // Joining checks number, order and spelling in one go; no name contains a '|'.
        EXPECT_EQ(messages[0].attachmentNames().join('|').toStdString(),
                  c.names.join('|').toStdString());
    }
}

// The server refused the mail: nothing is logged and the window stays open for another try,
// which goes out once.
TEST_F(SendMailTest, ARefusedMailIsNotLoggedAndMayBeSentAgain)
{
    SmtpTestServer refusing(SmtpTestServer::Mode::RefuseMessage);
    ASSERT_TRUE(refusing.isReady()) << refusing.errorString().toStdString();
    // The window stays the same for both tries, so the second send also shows that the first left
    // it usable.
    NewWindowFor(refusing);
    TfrmSendMail& window = *window_;
    answerer_.Answer(mrOK);

    Send();

    EXPECT_TRUE(answerer_.Shown().last().startsWith("Error occurred while Emailing."));
    EXPECT_TRUE(window.isVisible());
    // The server was reached but did not take the mail, and that too must leave no row.
    EXPECT_EQ(RowCount("EmailStore"), 0);

    SmtpTestServer accepting;
    ASSERT_TRUE(accepting.isReady()) << accepting.errorString().toStdString();
    // Changed in settings_ only, with no new window and no reload: the port has to be read when
    // the mail is sent.
    settings_.SMTPPort2 = accepting.port();
    answerer_.Answer(mrOK);
    Send();
    EXPECT_EQ(answerer_.Shown().last(), Sent);
    EXPECT_EQ(accepting.messages().size(), 1u);
    // One row after two tries, the one for the mail that was accepted.
    EXPECT_EQ(RowCount("EmailStore"), 1);
    EXPECT_EQ(answerer_.Unanswered(), 0);
}
