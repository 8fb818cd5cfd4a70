/*
 * Opens the options dialog by several routes while Bob's connection shares the database, then
 * checks the lock file, the settings files, the audit rows and the window itself. Dialogs appear
 * only while a command runs, so each test queues its answers on answerer_ first, in the order the
 * dialogs will open. What can be seen only inside a dialog is captured into locals and compared
 * after the command has returned.
 */
#include "Clock.h"
#include "core/uEditGuard.h"
#include "core/uFileLock.h"
#include "core/uOrderNumbering.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "maintenance/uNewOptions.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOptionsCommand.h"
#include "mainwindow/uOrderWizardCommands.h"
#include "OrderBuilders.h"
#include "orderentry/uWizardStep.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"

#include <functional>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

// Tools > Options on a database shared with Bob: the lock around the dialog, and the window
// following the settings afterwards.
namespace {

const char CheckLockError[] =
    "An error occurred while attempting to check the Database Lock.  Please ensure that the "
    "database location is accessible and that full read/write access is available to the "
    "Database Folder.";

class OptionsCommandTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann Oak", "Oak Ltd");
        const int product = AddTestProduct(
            "P-1", {{"Description", "Widget"}, {"CategoryID", AddTestCategory("Parts")}});
        const int order = AddTestOrder(customer, {{"InternalOrderNo", "W-00001"},
                                                  {"CustomerOrderNo", "C-1"},
                                                  {"OrderCreationDate", 46090}});
        // One item at 12.3456 makes the decimals visible: the order cell reads 12.35 at two places
        // and 12.3456 at four.
        AddTestItem(order, product, {{"Quantity", 1}, {"Price", 12.3456}});
        MainWindowFixture::StartWindow();
        // The timer's handler is called directly, so the order is loaded before the database is
        // shared and no test waits for the event loop.
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        ShareDatabase();
    }
    // Account 1 can send, so closing the options asks nothing about it.
    QByteArray SettingsFileText() const override
    {
        // Account 2 gets no keys here, and the last test relies on that to be asked about it.
        return SharedMainWindowFixture::SettingsFileText() +
               "[E-mail]\r\nSMTPServer1=mail.example.com\r\nYourEmail1=tess@example.com\r\n"
               "UserName1=Tess\r\n";
    }

    // The next window is the options dialog: filled as its showing fills it, changed by Edit,
    // then saved or cancelled.
    void AnswerOptions(std::function<void(TfrmNewOptions&)> Edit, bool Save)
    {
        // Edit is moved into the closure because the dialog opens after this method has returned.
        // Locals that Edit captures by reference must therefore live until the command is done.
        answerer_.AnswerWith([Edit = std::move(Edit), Save](QDialog& Dialog) {
            auto* options = qobject_cast<TfrmNewOptions*>(&Dialog);
            EXPECT_NE(options, nullptr) << Dialog.objectName().toStdString();
            // An unexpected dialog is recorded as a failure and cancelled, so the test goes on
            // without using a null pointer.
            if (!options)
                return int(mrCancel);
            // Filling comes before Edit; the other way round, the loaded settings would overwrite
            // the test's changes.
            options->FormShow();
            if (Edit)
                Edit(*options);
            (Save ? options->btnClose : options->btnCancel)->click();
            // The clicked button's own handler decides the result, which is passed on as the
            // dialog's answer.
            return options->result();
        });
    }

    // The name must be the object name of a line edit in the dialog: a wrong one gives null, which
    // the callers dereference.
    static QLineEdit* Box(TfrmNewOptions& Options, const char* Name)
    {
        return Options.findChild<QLineEdit*>(Name);
    }

    QString OrderCell() const { return OrderTreeRows::Cell(OrderTreeRows::At(*window_, 0), 1); }
};

TEST_F(OptionsCommandTest, RunsUnderItsLockAndItsSettingsReachTheFiles)
{
    QString lockAction;
    QString lockHolder;
    AnswerOptions(
        [&](TfrmNewOptions& Options) {
            // The lock has to be read while the dialog is open, since it is gone once the command
            // returns.
            ReadLockHolder(LockFile(), lockAction, lockHolder);
            EXPECT_TRUE(ModalFormOpen());
            EXPECT_EQ(Options.pgcOptions->currentIndex(), 0);
            Box(Options, "txtCompanyCity")->setText("Leeds");
            Options.txtQuoteNoPrefix->setText("QT-");
            Options.chkSMTPAuthentication->setChecked(true);
            Options.txtSMTPUsername->setText("tess.login");
            Options.txtSMTPPassword->setText("s3cret-pw");
        },
        true);

    Run("tbiOptions");

    EXPECT_EQ(lockAction, "Options");
    EXPECT_EQ(lockHolder, "Tess Tester");
    // The highest AuditID is the newest row, so this is the one the command wrote.
    EXPECT_EQ(Scalar("select Detail from Audit order by AuditID desc").toString(), "Options");
    ExpectReleased();
    EXPECT_EQ(NoticedAction(), ""); // no data changed
    const IniFile settings(SettingsPath());
    EXPECT_EQ(settings.readString("Preferences", "CompanyCity"), "Leeds");
    EXPECT_FALSE(settings.readString("E-mail", "SMTPEncryptedAuthenticatePassword1").isEmpty());
    // The raw text is searched, not a key, so the plain password or user name would be found
    // wherever it was stored.
    EXPECT_FALSE(ReadFile(SettingsPath()).contains("s3cret-pw"));
    EXPECT_FALSE(ReadFile(SettingsPath()).contains("tess.login"));
    // The quote prefix is kept in the order numbering file, apart from the settings file read
    // above.
    EXPECT_EQ(IniFile(OrderNumberingFileName(*window_)).readString("Order Settings", "QuotePrefix"),
              "QT-");
}

TEST_F(OptionsCommandTest, WithTheLockRefusedTheDialogStillOpensAndTheHoldersLockStays)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    // Counted before the command, because a run without the lock must add no audit row.
    const int audits = RowCount("Audit");
    answerer_.Answer(mrOK); // who holds the lock
    bool opened = false;
    AnswerOptions([&](TfrmNewOptions&) { opened = true; }, false);

    Run("tbiOptions");

    EXPECT_TRUE(opened);
    EXPECT_EQ(window_->LockDepth(), 0);
    EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Username"), "Bob");
    EXPECT_EQ(RowCount("Audit"), audits);
    // Bob can still release his lock normally, so the refused command neither removed it nor took
    // it over.
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

TEST_F(OptionsCommandTest, InsideACommandThatHoldsTheLockItsReleaseLeavesThatLock)
{
    {
        // The inner block sets the guard's lifetime: its destructor releases the outer lock at the
        // closing brace, before the final checks.
        TEditGuard outer(*window_, {.Action = "Add an Order", .WriteAudit = false});
        ASSERT_TRUE(outer.Granted());
        int depth = 0;
        AnswerOptions([&](TfrmNewOptions&) { depth = window_->LockDepth(); }, true);

        tbiOptionsClick(*window_);

        // The depth goes from 1 under the guard to 2 inside the dialog and back to 1 afterwards.
        // The action stays that of the outer command throughout.
        EXPECT_EQ(depth, 2);
        EXPECT_EQ(window_->LockDepth(), 1);
        EXPECT_EQ(window_->LockAction, "Add an Order");
        EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Action"), "Add an Order");
        EXPECT_FALSE(window_->tmrDBUpdateCheck->isActive()); // until the outer release
        EXPECT_FALSE(bob_->link.LockDatabase(true, "Options", false, false));
    }
    ExpectReleased();
    EXPECT_TRUE(window_->tmrDBUpdateCheck->isActive());
}

TEST_F(OptionsCommandTest, TheWizardsQuestionAboutTheFirmsDetailsOpensTheOptionsInItsLock)
{
    answerer_.Answer(mrYes); // enter the firm's details now?
    int depth = 0;
    AnswerOptions(
        [&](TfrmNewOptions& Options) {
            depth = window_->LockDepth();
            Box(Options, "txtCompanyTel")->setText("0113 496 0000");
        },
        true);
    // By the time the wizard's step shows, the options have released their level, so the depth
    // must be 1 again with the lock file still present.
    bool lockedAtTheStep = false;
    answerer_.AnswerWith([&](QDialog&) {
        lockedAtTheStep = window_->LockDepth() == 1 && QFile::exists(LockFile());
        return mrStepBack;
    });

    RunOrderWizard(*window_, TOrderWizardCommand::NewOrder);

    EXPECT_EQ(depth, 2);
    EXPECT_TRUE(lockedAtTheStep);
    EXPECT_EQ(window_->CompanyTel, "0113 496 0000");
    ExpectReleased();
}

TEST_F(OptionsCommandTest, RemovingItsOwnLockInsideTheDialogIsToldAtTheRelease)
{
    AnswerOptions(
        [](TfrmNewOptions& Options) {
            ASSERT_TRUE(QFile::exists(LockFileName(DatabaseLocation)));
            // The click opens the question and the confirmation while the options answer is still
            // running, so the next two queued answers are used inside this call.
            Options.btnRemoveDatabaseLock->click();
            EXPECT_FALSE(QFile::exists(LockFileName(DatabaseLocation)));
        },
        false);
    answerer_.Answer(mrYes); // remove the lock?
    answerer_.Answer(mrOK);  // released
    answerer_.Answer(mrOK);  // the release finds no lock

    Run("tbiOptions");

    const QStringList shown = answerer_.Shown();
    // Guards the index below: with fewer than two messages, size() - 2 would be negative.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[shown.size() - 2], "Database Lock released successfully.");
    EXPECT_EQ(shown.last(), CheckLockError);
    ExpectReleased();
}

TEST_F(OptionsCommandTest, AfterTheDialogTheWindowFollowsTheSettings)
{
    EXPECT_TRUE(OrderCell().contains("12.35"));
    ASSERT_TRUE(window_->MenuItem("tbiWebUpdate")->isVisible());
    AnswerOptions(
        [](TfrmNewOptions& Options) {
            Options.findChild<QComboBox*>("cboTotalsDP")->setCurrentIndex(2);
            // The name box serves one account at a time. Switching the combo box must keep "Main
            // office" for the first account before "Shop" is typed for the second.
            Options.txtAccountName->setText("Main office");
            Options.cboEmailAccounts->setCurrentIndex(1);
            Options.txtAccountName->setText("Shop");
            Box(Options, "seDatabaseUpdateTime")->setText("5");
            Options.findChild<QCheckBox*>("chkAutoRefreshSharedDB")->setChecked(true);
            Options.chkDisableWebUpdate->click();
        },
        true);

    Run("tbiOptions");

    EXPECT_EQ(window_->TotalsFormat, "#,##0.0000");
    EXPECT_TRUE(OrderCell().contains("12.3456"));
    EXPECT_EQ(window_->tbiEmailAccount[0]->text(), "Main office");
    EXPECT_EQ(window_->tbiEmailAccount[1]->text(), "Shop");
    // Choosing the second account in the dialog only selects which one is edited; the first stays
    // the account in use.
    EXPECT_TRUE(window_->tbiEmailAccount[0]->isChecked());
    EXPECT_TRUE(window_->tmrDBUpdateCheck->isActive());
    // The setting is in minutes and the timer in milliseconds: 5 becomes 300000.
    EXPECT_EQ(window_->tmrDBUpdateCheck->interval(), 5 * 60000);
    EXPECT_FALSE(window_->MenuItem("tbiWebUpdate")->isVisible());
    ExpectReleased();
}

TEST_F(OptionsCommandTest, AnotherUsersChangeIsLoadedInsteadOfOpeningTheOptions)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    // The clock moves on a minute before Bob releases, so his change is later than the window's
    // load.
    Clock::SetFixed(FixedNow().addSecs(60));
    ASSERT_EQ(bob_->link.UnlockDatabase(true), rrReleased);
    answerer_.Answer(mrOK);

    Run("tbiOptions");

    // A single message means the options never opened; no answer was queued for them either.
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("has been updated by another User"));
    ExpectReleased();
}

TEST_F(OptionsCommandTest, AnAccountNotConfiguredIsOfferedOnTheEmailTab)
{
    // Accounts count from 1 here but from 0 in the combo box and the menu array, so account 2 is
    // index 1 in both.
    window_->CurrentEmailAccount = 2; // an account that cannot send
    answerer_.Answer(mrYes);          // configure the e-mail options now?
    int tab = -1;
    AnswerOptions(
        [&](TfrmNewOptions& Options) {
            tab = Options.pgcOptions->currentIndex();
            Options.cboEmailAccounts->setCurrentIndex(1);
            Options.txtSMTPServer->setText("mail.shop.example");
            Options.txtUserEmail->setText("shop@example.com");
            Options.txtUserName->setText("Shop");
        },
        true);

    window_->ApplyEmailAccounts(false);

    EXPECT_TRUE(answerer_.Shown()[0].startsWith("Your Email Options have not been configured"));
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(window_->SMTPServer2, "mail.shop.example");
    EXPECT_EQ(window_->CurrentEmailAccount, 2);
    EXPECT_TRUE(window_->tbiEmailAccount[1]->isChecked());
    // The start page is back at 0, so the e-mail tab is used for this opening only and the next
    // one begins at the first tab.
    EXPECT_EQ(window_->OptionsStartPage, 0);
    ExpectReleased();
}
} // namespace
