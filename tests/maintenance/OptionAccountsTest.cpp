/*
 * Drives the e-mail account settings of the options dialog through its own widgets and checks what
 * reaches the stored settings. SetUp seeds three named accounts; a test may adjust Settings()
 * before Open(), then works on dialog_ and ends with Save() or Cancel before reading the settings
 * back. The dialog shows one account at a time, so several tests switch accounts to see that edits
 * to the one left behind survive. Message boxes are answered through answerer_, and an answer has
 * to be queued before the step that raises the question.
 */
#include "core/uTarnwellShow.h"
#include "NewOptionsFixture.h"

#include <QLabel>
#include <QTest>

namespace {
// Compared whole with the message shown, so the wording and the \r\n breaks must match the
// dialog's text exactly.
const QString PortQuestion =
    "You have entered an invalid SMTP Port.\r\n\r\nDo you wish to accept the default Port of 25?";

class OptionAccountsTest : public NewOptionsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the values below are written over whatever it prepares
        // and are in place before a test calls Open().
        NewOptionsTest::SetUp();
        Settings().AccountName1 = "Office";
        Settings().AccountName2 = "Shop";
        Settings().AccountName3 = "Home";
        // Account 2 alone gets mail details here, so switching to it shows values that cannot be
        // mistaken for another account's.
        Settings().SMTPServer2 = "smtp.shop.example";
        Settings().SMTPPort2 = 587;
        Settings().YourEmail2 = "sales@shop.example";
    }

    // Reads the list afresh on each call, because the dialog rewrites its entries while open, as
    // when the default moves. Entry 0 is account 1.
    QStringList Captions() const
    {
        QStringList captions;
        for (int n = 0; n < dialog_->cboEmailAccounts->count(); ++n)
            captions << dialog_->cboEmailAccounts->itemText(n);
        return captions;
    }
};
} // namespace

// When several accounts are stored as default, the lowest-numbered one wins and saving clears the
// others: {false, true, true} shows account 2 as default and stores {false, true, false}. With
// none flagged, none is chosen.
TEST_F(OptionAccountsTest, OnlyTheFirstDefaultAccountStaysDefault)
{
    const struct {
        bool stored[3];
        int shownDefault; // 0: none
    } cases[] = {
        {{true, true, true}, 1},
        {{false, true, true}, 2},
        {{false, false, true}, 3},
        {{false, false, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownDefault);
        Settings().AccountAsDefault1 = c.stored[0];
        Settings().AccountAsDefault2 = c.stored[1];
        Settings().AccountAsDefault3 = c.stored[2];
        // The flags have to be stored before this, as the dialog is expected to show them as soon
        // as it opens.
        Open();
        const QString names[] = {"Office", "Shop", "Home"};
        QStringList expected;
        // Accounts count from 1 and the array from 0, hence names[n - 1].
        for (int n = 1; n <= 3; ++n)
            expected << "Account " + QString::number(n) + " - " + names[n - 1] +
                            (n == c.shownDefault ? " (Default)" : "");
        EXPECT_EQ(Captions(), expected);
        // The dialog starts on account 1 even when another is the default, so the box below is
        // ticked in the first case alone.
        EXPECT_EQ(dialog_->cboEmailAccounts->currentIndex(), 0);
        EXPECT_EQ(dialog_->CurrentAccount, 1);
        EXPECT_EQ(dialog_->chkUseEmailAccountAsDefault->isChecked(), c.shownDefault == 1);
        // An ASSERT, because the flags read afterwards mean nothing if the save was refused.
        ASSERT_TRUE(Save());
        EXPECT_EQ(Settings().AccountAsDefault1, c.shownDefault == 1);
        EXPECT_EQ(Settings().AccountAsDefault2, c.shownDefault == 2);
        EXPECT_EQ(Settings().AccountAsDefault3, c.shownDefault == 3);
    }
}

// SetUp sets no default flag; the first caption check shows that account 1 starts as the default.
TEST_F(OptionAccountsTest, TheDefaultMovesOnlyByTickingAnotherAccount)
{
    Open();
    // Unticking the default account's box leaves it ticked.
    dialog_->chkUseEmailAccountAsDefault->click();
    EXPECT_TRUE(dialog_->chkUseEmailAccountAsDefault->isChecked());
    EXPECT_EQ(Captions()[0], "Account 1 - Office (Default)");

    // Index 2 is account 3, whose box has to come up unticked before the click moves the default
    // to it.
    dialog_->cboEmailAccounts->setCurrentIndex(2);
    EXPECT_FALSE(dialog_->chkUseEmailAccountAsDefault->isChecked());
    dialog_->chkUseEmailAccountAsDefault->click();
    EXPECT_TRUE(dialog_->chkUseEmailAccountAsDefault->isChecked());
    // Both captions change at once, before anything is saved: the mark leaves account 1 and
    // appears on account 3.
    EXPECT_EQ(Captions(), QStringList({"Account 1 - Office", "Account 2 - Shop",
                                       "Account 3 - Home (Default)"}));
    // Rewriting the captions must not move the selection, or the next edits would go to another
    // account.
    EXPECT_EQ(dialog_->cboEmailAccounts->currentIndex(), 2);
    dialog_->cboEmailAccounts->setCurrentIndex(0);
    EXPECT_FALSE(dialog_->chkUseEmailAccountAsDefault->isChecked());
    ASSERT_TRUE(Save());
    EXPECT_FALSE(Settings().AccountAsDefault1);
    EXPECT_FALSE(Settings().AccountAsDefault2);
    EXPECT_TRUE(Settings().AccountAsDefault3);
}

TEST_F(OptionAccountsTest, SwitchingAccountsKeepsWhatWasEnteredForEach)
{
    Open();
    EXPECT_EQ(dialog_->lblSelectedEmailAccount->text(), "Office");
    // Selecting the old name first makes the typed text replace "Office" instead of extending it.
    // Key presses also emit textEdited, which setText does not, so the label is checked against
    // real typing.
    dialog_->txtAccountName->selectAll();
    QTest::keyClicks(dialog_->txtAccountName, "Main office");
    EXPECT_EQ(dialog_->lblSelectedEmailAccount->text(), "Main office");
    dialog_->txtSMTPServer->setText("mail.office.example");
    dialog_->txtSMTPPort->setText("465");
    dialog_->txtUserEmail->setText("me@office.example");
    dialog_->txtUserName->setText("Tess");
    dialog_->chkSMTPAuthentication->setChecked(true);
    dialog_->txtSMTPUsername->setText("tess");
    dialog_->txtSMTPPassword->setText("s3cret");

    // The switch has to keep account 1's boxes inside the dialog before loading account 2. It
    // raises no question, since 465 is a valid port.
    dialog_->cboEmailAccounts->setCurrentIndex(1);
    EXPECT_EQ(dialog_->CurrentAccount, 2);
    EXPECT_EQ(dialog_->txtAccountName->text(), "Shop");
    EXPECT_EQ(dialog_->lblSelectedEmailAccount->text(), "Shop");
    EXPECT_EQ(dialog_->txtSMTPServer->text(), "smtp.shop.example");
    EXPECT_EQ(dialog_->txtSMTPPort->text(), "587");
    EXPECT_EQ(dialog_->txtUserEmail->text(), "sales@shop.example");
    // The tick just set for account 1 must not carry over to account 2.
    EXPECT_FALSE(dialog_->chkSMTPAuthentication->isChecked());
    EXPECT_EQ(Captions()[0], "Account 1 - Main office (Default)");
    // With this edit two accounts hold unsaved changes, so Save() has to write more than the
    // account on show.
    dialog_->txtUserName->setText("Shop team");

    dialog_->cboEmailAccounts->setCurrentIndex(0);
    EXPECT_EQ(dialog_->txtSMTPServer->text(), "mail.office.example");
    EXPECT_EQ(dialog_->txtSMTPPassword->text(), "s3cret");
    EXPECT_TRUE(dialog_->chkSMTPAuthentication->isChecked());
    ASSERT_TRUE(Save());
    EXPECT_EQ(Settings().AccountName1, "Main office");
    EXPECT_EQ(Settings().SMTPServer1, "mail.office.example");
    EXPECT_EQ(Settings().SMTPPort1, 465);
    EXPECT_EQ(Settings().YourEmail1, "me@office.example");
    EXPECT_EQ(Settings().UserName1, "Tess");
    EXPECT_TRUE(Settings().SMTPAuthenticate1);
    EXPECT_EQ(Settings().SMTPAuthenticateUsername1, "tess");
    EXPECT_EQ(Settings().SMTPAuthenticatePassword1, "s3cret");
    EXPECT_EQ(Settings().UserName2, "Shop team");
    // Never edited in this test, so it must come through both switches and the save unchanged.
    EXPECT_EQ(Settings().SMTPPort2, 587);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(OptionAccountsTest, AnSmtpPortThatIsNoNumberAsksForTheDefault)
{
    const struct {
        const char* name;
        const char* port;
        int answer; // 0: no question
        bool saved;
        int storedPort;
    } cases[] = {
        {"a number", "2525", 0, true, 2525},
        {"empty, default taken", "", mrYes, true, 25},
        {"words, default taken", "port", mrYes, true, 25},
        {"empty, refused", "", mrNo, false, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case types 26, and it differs from the default 25, so a refused save can be told from
        // an accepted default.
        Settings().SMTPPort1 = 26;
        Open();
        dialog_->txtSMTPPort->setText(c.port);
        if (c.answer)
            answerer_.Answer(c.answer);
        // The list of shown messages grows from case to case, so each round compares with its own
        // starting count.
        const qsizetype before = answerer_.Shown().size();
        EXPECT_EQ(Save(), c.saved);
        EXPECT_EQ(answerer_.Shown().size(), before + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(answerer_.Shown().last(), PortQuestion);
        }
        EXPECT_EQ(Settings().SMTPPort1, c.storedPort);
    }
}

// Refusing the default port does not hold the user on the account: the bad port alone is dropped
// and the other edits are kept.
TEST_F(OptionAccountsTest, ARefusedPortOnTheWayToAnotherAccountKeepsTheOtherEdits)
{
    Settings().SMTPPort1 = 26;
    Open();
    dialog_->txtSMTPServer->setText("mail.office.example");
    dialog_->txtUserEmail->setText("me@office.example");
    dialog_->txtSMTPPort->setText("twenty-five");
    // Queued before the switch, because the question comes up inside setCurrentIndex.
    answerer_.Answer(mrNo);
    dialog_->cboEmailAccounts->setCurrentIndex(1);
    EXPECT_EQ(answerer_.Shown().last(), PortQuestion);
    EXPECT_EQ(dialog_->CurrentAccount, 2); // the change goes ahead
    EXPECT_EQ(dialog_->txtSMTPServer->text(), "smtp.shop.example");

    dialog_->cboEmailAccounts->setCurrentIndex(0);
    // "twenty-five" is gone and the port is back at the stored 26, while the server and address
    // typed beside it remain.
    EXPECT_EQ(dialog_->txtSMTPPort->text(), "26");
    EXPECT_EQ(dialog_->txtSMTPServer->text(), "mail.office.example");
    EXPECT_EQ(dialog_->txtUserEmail->text(), "me@office.example");
}

TEST_F(OptionAccountsTest, AuthenticationEnablesTheLoginBoxes)
{
    Settings().SMTPAuthenticate1 = false;
    Open();
    const QColor silver(0xC0, 0xC0, 0xC0);
    // Setting a box to the state it already has emits no toggled signal, so the first round checks
    // what Open() left. The other two check switching on and off again.
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        dialog_->chkSMTPAuthentication->setChecked(on);
        for (QLineEdit* box : {dialog_->txtSMTPUsername, dialog_->txtSMTPPassword}) {
            EXPECT_EQ(box->isEnabled(), on);
            // Comparing the two truth values catches silver text on an enabled box as well as its
            // absence on a disabled one.
            EXPECT_EQ(box->palette().color(QPalette::Text) == silver, !on);
        }
    }
    dialog_->txtSMTPPassword->setText("abc");
    // displayText() gives what the box draws, so three stars for "abc" show that the password is
    // masked.
    EXPECT_EQ(dialog_->txtSMTPPassword->displayText(), "***");
}

TEST_F(OptionAccountsTest, CancelKeepsTheAccountsAsTheyWere)
{
    Open();
    dialog_->txtSMTPServer->setText("mail.office.example");
    // Leaves the edit in account 1 and moves on, so Cancel has to drop both what the switch kept
    // and the moved default.
    dialog_->cboEmailAccounts->setCurrentIndex(2);
    dialog_->chkUseEmailAccountAsDefault->click();
    dialog_->btnCancel->click();
    EXPECT_EQ(Settings().SMTPServer1, "");
    EXPECT_TRUE(Settings().AccountAsDefault1);
    EXPECT_FALSE(Settings().AccountAsDefault3);
}
