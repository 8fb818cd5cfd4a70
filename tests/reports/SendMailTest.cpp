#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "reports/uEmailAccountPopup.h"
#include "reports/uSendMail.h"

#include <memory>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QToolBar>

// The plain mail window without a server: its account chooser, attachments, results and a
// send that cannot connect.
namespace {

const char MaximumFiles[] = "You have already attached the maximum number of files.  Please "
                            "remove an attached file first.";
const char SameName[] = "A file with the same name has already been attached.";
const char NothingToRemove[] = "There are no attached files to remove.";
const char SelectToRemove[] = "Please select an attached file to remove.";
const char ConnectFailure[] =
    "Error connecting to SMTP Server.  Please check your Email options and ensure that your "
    "Server details are still correct.\r\rPlease also ensure that you do not have any Firewall "
    "software (e.g. Windows Firewall, Zone Alarm) that is blocking the sending of email.";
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
            group_.addAction(items_[n].get());
        }
        settings_.AccountName1 = "Work";
        settings_.AccountName2 = "Home";
        settings_.AccountName3 = "Road";
        settings_.SMTPServer2 = "127.0.0.1";
        settings_.SMTPPort2 = ClosedPort();
        settings_.YourEmail2 = "me@example.com";
        settings_.UserName2 = "Me";
        settings_.UserCC = "boss@example.com";
        items_[1]->setChecked(true);
        window_ = std::make_unique<TfrmSendMail>(settings_, Menu(), Db());
        window_->show();
    }

    void TearDown() override
    {
        window_.reset();
        DatabaseTest::TearDown();
    }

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

    // A loopback port nothing listens on.
    static int ClosedPort()
    {
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        return server.serverPort();
    }

    // A file of that name in a folder of the test's own.
    QString NewFile(const QString& Folder, const QString& Name) const
    {
        QDir().mkpath(TempPath(Folder));
        const QString path = TempPath(Folder + "/" + Name);
        WriteFile(path, "contents of " + Name.toUtf8());
        return path;
    }

    // Attach a File, its dialog answered with Path; Refused: a message follows.
    void Attach(const QString& Path, bool Refused = false)
    {
        answerer_.AnswerWith([Path](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(Path);
            return int(QDialog::Accepted);
        });
        if (Refused)
            answerer_.Answer(mrOK);
        window_->btnAddAttachedFileClick();
    }

    QStringList Listed() const
    {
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
    EXPECT_EQ(window_->EmailBCC, "me@example.com");
    TEmailAccountPopup& popup = *window_->AccountPopup;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(popup.tbiEmailAccount[n]->text(), items_[n]->text());
        EXPECT_EQ(popup.tbiEmailAccount[n]->isChecked(), n == 1);
    }
    EXPECT_EQ(popup.lblAccountName->text(), "Home");
}

TEST_F(SendMailTest, ThePopupMakesAConfiguredAccountCurrentForTheWholeProgram)
{
    TEmailAccountPopup& popup = *window_->AccountPopup;
    popup.CopyEmailAccountCaptions();

    // Not configured: the question, and account 2 stays current everywhere.
    answerer_.Answer(mrNo);
    popup.tbiEmailAccount[2]->trigger();
    EXPECT_EQ(answerer_.Shown(), QStringList(NotConfigured));
    EXPECT_EQ(current_, 2);
    EXPECT_TRUE(items_[1]->isChecked());
    EXPECT_TRUE(popup.tbiEmailAccount[1]->isChecked());
    EXPECT_EQ(popup.lblAccountName->text(), "Home");

    settings_.SMTPServer3 = "mail.example.com";
    settings_.YourEmail3 = "road@example.com";
    settings_.UserName3 = "Me on the road";
    const int shownBefore = namesShown_;
    popup.tbiEmailAccount[2]->trigger();
    EXPECT_EQ(current_, 3);
    EXPECT_TRUE(items_[2]->isChecked());
    EXPECT_TRUE(popup.tbiEmailAccount[2]->isChecked());
    EXPECT_EQ(popup.lblAccountName->text(), "Road");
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
    answerer_.Answer(mrOK);
    window_->btnAddAttachedFileClick();

    EXPECT_EQ(answerer_.Shown().filter("Attach a File to E-mail").size(), 4);
    EXPECT_EQ(answerer_.Shown().filter(SameName).size(), 1);
    EXPECT_EQ(answerer_.Shown().last(), MaximumFiles);
    EXPECT_EQ(Listed(), QStringList({"a.txt", "B.txt", "c.txt"}));
    EXPECT_EQ(window_->AttachedFiles, QStringList({a, b, c}));

    // Removing: only a selected line, and the right path with it.
    window_->lstAttachedFiles->clearSelection();
    answerer_.Answer(mrOK);
    window_->btnRemoveAttachedFileClick();
    EXPECT_EQ(answerer_.Shown().last(), SelectToRemove);
    window_->lstAttachedFiles->setCurrentRow(1);
    window_->btnRemoveAttachedFileClick();
    EXPECT_EQ(Listed(), QStringList({"a.txt", "c.txt"}));
    EXPECT_EQ(window_->AttachedFiles, QStringList({a, c}));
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
        window_->setResult(0);
        window_->show();
        c.leave(*window_);
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(window_->result(), c.result);
    }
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

    window_->elbtnSendEmail->click();
    // While it runs the mail cannot be sent twice, and neither "Don't Send Email", Escape
    // nor the title bar closes the window.
    EXPECT_FALSE(window_->elbtnSendEmail->isEnabled());
    EXPECT_FALSE(window_->elbtnCancelEmail->isEnabled());
    EXPECT_FALSE(window_->tbSendMail->isEnabled());
    window_->reject();
    window_->elbtnCancelEmailClick();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_TRUE(window_->Sending->WaitForFinished(30000));

    EXPECT_EQ(answerer_.Shown(), QStringList(ConnectFailure));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->result(), 0);
    EXPECT_EQ(window_->txtEmailSubject->text(), "Hello");
    EXPECT_TRUE(window_->elbtnSendEmail->isEnabled());
    EXPECT_TRUE(window_->elbtnCancelEmail->isEnabled());
    EXPECT_TRUE(window_->lblEmailing->isHidden());
    EXPECT_EQ(RowCount("EmailStore"), 0);
    EXPECT_EQ(RowCount("Tasks"), 0);
}
