/*
 * Triggers small commands of the main window by their item names and checks what each shows,
 * opens, locks or changes. Dialogs are answered by answerer_, either with a queued result or with
 * a callback that looks at the dialog while it is open. LockAction tells from inside such a
 * callback which lock is held, and ExpectReleased checks afterwards that it was given back.
 * Configure fills in one of the window's three mail accounts for the tests that need mail.
 */
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "maintenance/uEmailDatabase.h"
#include "maintenance/uExceptionHandler.h"
#include "maintenance/uFeatureRequest.h"
#include "mainwindow/uEmailAccountLabel.h"
#include "mainwindow/uInformationCommands.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "orderentry/uWizardStep.h"
#include "OrderTreeRows.h"
#include "QuillmarkVersion.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

// The main window's small items: the ones that only tell something, the refresh, the web
// site, the toolbar's new-order items, the e-mail account items and button, and the sample
// orders' item.
namespace {

class MainWindowItemsTest : public SharedMainWindowFixture {
protected:
    // Calls MainWindowFixture directly, so the order is stored first and loaded by the timer's
    // handler. The database is shared only after that, when the window has its starting state.
    void StartWindow() override
    {
        ann_ = AddTestCustomer("Ann Oak", "Oak Ltd");
        AddTestOrder(ann_, {{"InternalOrderNo", "W-00001"}, {"OrderCreationDate", 46000}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        ShareDatabase();
    }

    QString LockAction() const
    {
        // An empty string means that no lock file exists, so tests can compare with "" to show
        // that nothing is locked.
        return QFile::exists(LockFile()) ? IniFile(LockFile()).readString("Lock", "Action")
                                         : QString();
    }

    // Account n (1 to 3) can send mail.
    void Configure(int Account, const QString& Name) const
    {
        const QString number = QString::number(Account);
        QString* server[] = {&window_->SMTPServer1, &window_->SMTPServer2, &window_->SMTPServer3};
        QString* email[] = {&window_->YourEmail1, &window_->YourEmail2, &window_->YourEmail3};
        QString* user[] = {&window_->UserName1, &window_->UserName2, &window_->UserName3};
        QString* name[] = {&window_->AccountName1, &window_->AccountName2, &window_->AccountName3};
        *server[Account - 1] = "mail" + number + ".example.com";
        *email[Account - 1] = "me" + number + "@example.com";
        *user[Account - 1] = "Me";
        *name[Account - 1] = Name;
    }

    int ann_ = 0;
};

TEST_F(MainWindowItemsTest, TheTellingItemsShowTheirTextsAndTakeNoLock)
{
    const struct {
        const char* item;
        const char* text;
    } cases[] = {
        {"tbiCustomerList",
         "To view the Customer List report, select the Manage->Manage Customers menu option, "
         "then select the 'Preview List' button on the Toolbar."},
        {"tbiSupport",
         "For information and guidance on submitting Technical Support enquiries, please see the "
         "Quillmark Help and website.\r\n\r\nUsers may use the \"Email Info to Support\" menu "
         "option to send information about their problem to Support."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Starts with a value LockAction would not give here, so a dialog that never opened fails
        // the check for "" below.
        QString lock = "-";
        answerer_.AnswerWith([&](QDialog&) {
            lock = LockAction();
            return mrOK;
        });
        Run(c.item);
        EXPECT_EQ(answerer_.Shown().last(), c.text);
        EXPECT_EQ(lock, "");
        EXPECT_EQ(NoticedAction(), "");
    }
}

TEST_F(MainWindowItemsTest, RefreshListsWhatAnotherUserAddedWithoutALock)
{
    EXPECT_EQ(OrderTreeRows::Count(*window_), 1);
    // Goes into the database behind the window's back. The tree keeps showing one order until the
    // refresh reads the table again.
    const int added = AddTestOrder(ann_, {{"InternalOrderNo", "W-00002"}});

    Run("tbiRefreshDatabase");

    EXPECT_EQ(OrderTreeRows::Count(*window_), 2);
    EXPECT_NE(window_->OrderByID(added), nullptr);
    EXPECT_EQ(NoticedAction(), "");
    ExpectReleased();
    // No answer is queued, as the refresh must not ask or tell the user anything.
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(MainWindowItemsTest, TheWebSiteItemNeedsTheBuildsAddressAndOpensOnlyWebSites)
{
    // A build without the address has nothing to open.
    EXPECT_EQ(window_->MenuItem("tbiTarnwellWebsite")->isEnabled(), ProgramWebsite[0] != '\0');

    const char Browser[] = "Unable to start web browser. Please ensure it is correctly setup.";
    const struct {
        const char* address;
        bool browserStarts;
        const char* opens; // nullptr: nothing is started
    } cases[] = {
        {"https://quillmark.example/", true, "https://quillmark.example/"},
        {"https://quillmark.example/", false, "https://quillmark.example/"},
        {"file:///usr/bin/xterm", true, nullptr},
        {"mailto:sales@quillmark.example", true, nullptr},
        {"", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        opened_.clear();
        openerFails_ = !c.browserStarts;
        // Remembers how many dialogs came before, so that mid(shown) below gives only those of
        // this case.
        const qsizetype shown = answerer_.Shown().size();
        // The warning comes for two reasons: the address is not a web address, so nothing is
        // started, or it is one and the start fails. The second case is the latter: the opener is
        // given the address, and the warning still follows.
        const bool warned = !c.opens || !c.browserStarts;
        if (warned)
            answerer_.Answer(mrOK);
        tbiTarnwellWebsiteClick(c.address, window_.get());
        EXPECT_EQ(opened_, c.opens ? QStringList(c.opens) : QStringList());
        EXPECT_EQ(answerer_.Shown().mid(shown), warned ? QStringList(Browser) : QStringList());
    }
}

TEST_F(MainWindowItemsTest, TheToolbarsNewItemsRunTheWizardUnderItsLock)
{
    auto* toolbar = window_->findChild<QToolBar*>("tbMainToolbar");
    ASSERT_NE(toolbar, nullptr);
    QStringList names;
    for (const QAction* item : toolbar->actions())
        if (!item->isSeparator())
            names << item->objectName();
    EXPECT_EQ(names, QStringList({"tbiMenuNewOrder", "tbiNewQuote", "tbiMenuFeatureRequest",
                                  "tbiMenuWebUpdate"}));

    window_->CompanyTel = "01632 960000"; // no question about the firm's details
    const struct {
        const char* item;
        bool quotation;
        const char* action;
    } cases[] = {
        {"tbiMenuNewOrder", false, "Add an Order"},
        {"tbiNewQuote", true, "Add a Quotation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QString step;
        // Starts as the opposite of what is expected, so the check passes only if the wizard's
        // form really supplied the value.
        bool quotation = !c.quotation;
        QString lock;
        answerer_.AnswerWith([&](QDialog& Dialog) {
            step = Dialog.objectName();
            if (auto* form = qobject_cast<TWizardStepForm*>(&Dialog))
                quotation = form->QuotationMode;
            // Read while the wizard's first step is open, since the lock has been released by the
            // time Run returns.
            lock = LockAction();
            return mrStepBack; // the first step's Cancel
        });
        Run(c.item);
        EXPECT_EQ(step, "frmMainAddAnOrder");
        EXPECT_EQ(quotation, c.quotation);
        EXPECT_EQ(lock, c.action);
        ExpectReleased();
    }
}

TEST_F(MainWindowItemsTest, AnAccountItemSwitchesOnlyToAnotherConfiguredAccount)
{
    Configure(1, "Office");
    Configure(3, "Road");
    // Configure only changes the fields, so the window has to take the accounts over before the
    // items are tried.
    window_->ApplyEmailAccounts(true);
    ASSERT_EQ(window_->CurrentEmailAccount, 1);
    const char Offer[] = "Your Email Options have not been configured for this account.\r\n\r\n"
                         "Would you like to configure your Email Options now?";

    // The order of the cases matters, as each starts with the account the one before it left. The
    // third moves from 1 to 3, and only then does the fourth ask for the account already in use.
    const struct {
        const char* item;
        int answer; // to the offer of the options; 0: no offer
        int current;
        const char* note;
    } cases[] = {
        {"tbiEmailAccount1", 0, 1, "Office"},    // the account in use: nothing happens
        {"tbiEmailAccount2", mrNo, 1, "Office"}, // not configured, options declined
        {"tbiEmailAccount3", 0, 3, "Road"},      // configured
        {"tbiEmailAccount3", 0, 3, "Road"},      // in use now
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const qsizetype shown = answerer_.Shown().size();
        // An answer is queued only where the offer is expected, so in the other cases a dialog
        // would show up as an extra entry in Shown.
        if (c.answer)
            answerer_.Answer(c.answer);
        Run(c.item);
        EXPECT_EQ(answerer_.Shown().mid(shown), c.answer ? QStringList(Offer) : QStringList());
        EXPECT_EQ(window_->CurrentEmailAccount, c.current);
        // Exactly one of the three items may be checked, and after a declined offer it must still
        // be the old one.
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(window_->tbiEmailAccount[n]->isChecked(), n + 1 == c.current) << n;
        EXPECT_EQ(window_->imgTopEmail->AccountName(), c.note);
    }
}

TEST_F(MainWindowItemsTest, TheAccountButtonDropsTheAccountMenuDownBelowIt)
{
    auto* button = window_->findChild<QToolButton*>("btnEmailSelect");
    auto* menu = window_->findChild<QMenu*>("popupmenuEmailAccount");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(button->toolTip(), "Select your Email Account");
    // Beside the account note, at the right of the menu bar.
    EXPECT_TRUE(window_->menuBar()->cornerWidget()->isAncestorOf(button));
    EXPECT_TRUE(window_->menuBar()->cornerWidget()->isAncestorOf(window_->imgTopEmail));
    const QList<QAction*> items(window_->tbiEmailAccount.begin(), window_->tbiEmailAccount.end());
    // Compares the actions themselves and their order, so the menu must hold the window's own
    // account items and nothing else.
    EXPECT_EQ(menu->actions(), items);

    button->click();
    EXPECT_TRUE(menu->isVisible());
    // The menu's position is global, so the button's lower edge is mapped to the screen before the
    // two are compared.
    EXPECT_EQ(menu->geometry().top(), button->mapToGlobal(button->rect().bottomLeft()).y());
    menu->hide();
}

TEST_F(MainWindowItemsTest, ViewSampleOrdersTogglesThemAndThenHidesItselfForGood)
{
    const char Hidden[] = "This Sample Orders checkbox will now be hidden.  To show or hide the "
                          "sample orders again use the View Sample Orders checkbox in Options on "
                          "the Tools menu.";
    QAction* item = window_->tbiShowSampleOrders;
    // Covers both starting states. The item and its flag are made visible again on each pass
    // because the command hides them every time.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        window_->DemoEntryAdded = present;
        window_->SampleOrdersCheckbox = true;
        item->setChecked(present);
        item->setVisible(true);
        answerer_.Answer(mrOK);

        Run("tbiShowSampleOrders");

        EXPECT_EQ(answerer_.Shown().last(), Hidden);
        EXPECT_FALSE(item->isVisible());
        EXPECT_FALSE(window_->SampleOrdersCheckbox);
        // The check mark has to follow what really happened to the sample orders, whichever state
        // the pass began with.
        EXPECT_EQ(item->isChecked(), window_->DemoEntryAdded);
    }

    // Once the settings are saved the item stays hidden at the next start.
    ASSERT_TRUE(window_->SaveSettings());
    // The old window goes first, so the new one has to get its state from the saved settings. The
    // pointer item dangles from here on, which is why the last check reads the action from the new
    // window.
    window_.reset();
    CreateAndShow();
    EXPECT_FALSE(window_->SampleOrdersCheckbox);
    EXPECT_FALSE(window_->tbiShowSampleOrders->isVisible());
}

TEST_F(MainWindowItemsTest, SupportItemsOpenTheirWindowsOnceMailCanGo)
{
    const char* const items[] = {"tbiSupportInformation", "tbiMenuIdeas", "tbiMenuFeatureRequest",
                                 "tbiEmailOrdersDatabase"};
    // Runs only in a build without a support address. Each item then shows one message and opens
    // no window.
    if (ProgramSupportEmail[0] == '\0') {
        for (const char* item : items) {
            answerer_.Answer(mrOK);
            const qsizetype before = answerer_.Shown().size();
            Run(item);
            // Joined into one string, a second unexpected message would appear after a bar and
            // fail the comparison.
            EXPECT_EQ(answerer_.Shown().mid(before).join('|').toStdString(),
                      NoSupportAddressText().toStdString())
                << item;
        }
    }

    // From here on the outcome no longer depends on the address the build was given.
    SetSupportAddressForTesting("support@example.com");
    TfrmExceptionHandler report(*window_, {});
    // The command shows the form this global pointer names. The form lives on the stack, so the
    // pointer is cleared again straight after the run.
    frmExceptionHandler = &report;
    answerer_.AnswerWith([&report](QDialog& Dialog) {
        EXPECT_EQ(&Dialog, &report);
        return int(mrClose);
    });
    Run("tbiSupportInformation");
    frmExceptionHandler = nullptr;
    EXPECT_EQ(report.windowTitle(), "Send Info to Support");
    EXPECT_TRUE(report.btnExit->isHidden());
    EXPECT_TRUE(
        report.lblInformation->text().endsWith("manually email it to support@example.com."));

    // An empty server is enough to make the default account count as not configured, so the offer
    // comes in place of the mail window.
    window_->SMTPServer1.clear();
    answerer_.Answer(mrNo);
    Run("tbiMenuIdeas");
    EXPECT_TRUE(answerer_.Shown().last().startsWith(
        "Your Email Options have not been configured for the default account."));

    // Gives the account its server back. The name and company set next are what the mail's closing
    // lines are made of.
    Configure(1, "Work");
    window_->YourName = "Ann Oak";
    window_->YourCompany = "Oak Ltd";
    const struct {
        const char* item;
        const char* caption;
    } windows[] = {{"tbiMenuIdeas", "Ideas"},
                   {"tbiEmailOrdersDatabase", "Send Database to Support"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.item);
        answerer_.AnswerWith([&w](QDialog& Dialog) {
            EXPECT_EQ(Dialog.windowTitle(), w.caption);
            EXPECT_TRUE(ModalFormOpen());
            const auto* mail = dynamic_cast<TfrmSupportMail*>(&Dialog);
            EXPECT_NE(mail, nullptr);
            // The failed expectation does not leave the callback, so the null pointer is guarded
            // here before its fields are read.
            if (mail) {
                EXPECT_EQ(mail->memoFeatureRequestText->toPlainText(), "\n\nAnn Oak\nOak Ltd");
                EXPECT_EQ(mail->Recipient, "support@example.com");
            }
            return int(mrCancel);
        });
        Run(w.item);
        // The mark for an open modal form must be taken back when the dialog closes, even though
        // it was cancelled.
        EXPECT_FALSE(ModalFormOpen());
    }
    // The address is held outside the fixture, so it is put back to empty for the tests that
    // follow.
    SetSupportAddressForTesting({});
    EXPECT_EQ(answerer_.Unanswered(), 0);
    ExpectReleased();
}

} // namespace
