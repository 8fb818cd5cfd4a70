#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "DateTimeUtils.h"
#include "IniFile.h"
#include "maintenance/uBackupDB.h"
#include "maintenance/uTeamWorkingWizard.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

// File > Database > "Networking and Sharing Wizard..." on the main window, and two computers
// sharing the database through it.
namespace {

class TeamWorkingCommandTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        AddTestOrder(AddTestCustomer("Ann", "Co"), {{"InternalOrderNo", "W-00001"}});
        SharedMainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        ASSERT_TRUE(QDir().mkpath(Shared()));
        window_->AutoSaveOrderPDF = false;
        // The wizard reloads the numbering, which says that no numbers are generated.
        WriteFile(OrderNumberingFileName(*window_),
                  "[Order Settings]\r\nGenerateInternalOrderNo=0\r\nGenerateQuoteNo=0\r\n"
                  "NextInternalOrderNo=1\r\n");
    }

    QString Shared() const { return TempPath("share/"); }
    QString SharedDatabase() const { return Shared() + "TarnwellQuillmark.mdb"; }

    // The next folder dialog chooses Folder.
    void AnswerFolder(const QString& Folder)
    {
        answerer_.AnswerWith([Folder](QDialog& Dialog) {
            // As the dialog gives it: without the trailing "/".
            dynamic_cast<QFileDialog&>(Dialog).selectFile(Folder.chopped(1));
            return int(QDialog::Accepted);
        });
    }
    // The wizard, when shown, is taken through as Server or client into the shared folder
    // to its end; Checks runs as it opens.
    void AnswerWizard(bool Server, std::function<void()> Checks = {})
    {
        answerer_.AnswerWith([=, this](QDialog& Dialog) {
            auto& wizard = dynamic_cast<TfrmTeamWorkingWizard&>(Dialog);
            if (Checks)
                Checks();
            wizard.show();
            wizard.btnIntroductionNext->click();
            (Server ? wizard.optServer : wizard.optClient)->setChecked(true);
            wizard.btnServerClientNext->click();
            wizard.btnDatabaseFolderName->click();
            wizard.btnDatabaseSelectionNext->click();
            EXPECT_TRUE(wizard.Completed);
            wizard.btnFinish->click();
            return wizard.result();
        });
        AnswerFolder(Shared());
        answerer_.Answer(mrOK); // the tests have passed
    }
    QStringList OrderNumbers() const
    {
        QStringList numbers;
        for (const auto& order : window_->Orders)
            numbers << order->InternalOrderNo;
        numbers.sort();
        return numbers;
    }
};

TEST_F(TeamWorkingCommandTest, TheUpdateCheckRestsWhileTheWizardIsOpen)
{
    window_->SharedDatabase = false;
    window_->DatabaseUpdateTime = 3;
    window_->EnableUpdateCheck();
    answerer_.AnswerWith([this](QDialog& Dialog) {
        EXPECT_NE(dynamic_cast<TfrmTeamWorkingWizard*>(&Dialog), nullptr);
        EXPECT_FALSE(window_->tmrDBUpdateCheck->isActive());
        return mrCancel;
    });
    Run("tbiTeamWorkingWizard");
    EXPECT_TRUE(window_->tmrDBUpdateCheck->isActive());
    EXPECT_EQ(window_->tmrDBUpdateCheck->interval(), 3 * 60000);
    EXPECT_FALSE(window_->tmrLoadOrders->isActive());
    EXPECT_FALSE(ModalFormOpen());
}

TEST_F(TeamWorkingCommandTest, AnAlreadySharedDatabaseAsksFirst)
{
    const QString question = "You have already setup your Networking and Sharing settings for "
                             "Quillmark.  Would you like to change your Networking and Sharing "
                             "settings again?";
    window_->SharedDatabase = true;
    window_->AutoRefreshSharedDB = false;
    answerer_.Answer(mrNo);
    Run("tbiTeamWorkingWizard");
    EXPECT_EQ(answerer_.Shown(), QStringList{question});
    EXPECT_FALSE(window_->tmrDBUpdateCheck->isActive());

    window_->AutoRefreshSharedDB = true;
    answerer_.Answer(mrNo);
    Run("tbiTeamWorkingWizard");
    EXPECT_TRUE(window_->tmrDBUpdateCheck->isActive());

    answerer_.Answer(mrYes);
    answerer_.Answer(mrCancel); // the wizard
    Run("tbiTeamWorkingWizard");
    EXPECT_EQ(answerer_.Shown().constLast(), "Networking and Sharing Wizard");
    EXPECT_TRUE(window_->tmrDBUpdateCheck->isActive());
}

TEST_F(TeamWorkingCommandTest, FinishReloadsFromTheSharedFolder)
{
    window_->SharedDatabase = false;
    AnswerWizard(true);
    Run("tbiTeamWorkingWizard");
    EXPECT_EQ(answerer_.Unanswered(), 0);
    EXPECT_EQ(DatabaseLocation, SharedDatabase());
    // The deferred start runs again: it connects, backs up and loads from the shared folder.
    ASSERT_TRUE(window_->tmrLoadOrders->isActive());
    AddTestOrder(AddTestCustomer("Bea", "Co"), {{"InternalOrderNo", "W-00002"}}); // shared only
    ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    EXPECT_EQ(OrderNumbers().join(' ').toStdString(), "W-00001 W-00002");
    EXPECT_EQ(window_->ConnectionPath, SharedDatabase());
    EXPECT_TRUE(
        QFile::exists(Shared() + "BackupDatabases/" + DailyBackupName(AutoBackupPrefix, Now())));
    EXPECT_FALSE(QFile::exists(Shared() + "TarnwellQuillmark.lck"));
    // The settings file names the new place.
    window_->LoadSettings();
    EXPECT_TRUE(window_->SharedDatabase);
    EXPECT_EQ(DatabaseLocation, SharedDatabase());
}

// Two computers: A (the window) shares its database, B joins it as a colleague with a
// database of its own and its own settings. In one process, so B works on the shared
// connection too; the lock file and the update notice between them are the real files.
TEST_F(TeamWorkingCommandTest, TwoComputersShareTheDatabase)
{
    window_->SharedDatabase = false;
    AnswerWizard(true);
    Run("tbiTeamWorkingWizard");
    ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    ASSERT_EQ(DatabaseLocation, SharedDatabase());

    Holder b("Bob", TempPath("bob.ini"));
    b.settings.SharedDatabase = false;
    b.settings.AutoSaveOrderPDF = false;
    b.settings.GenerateInternalOrderNo = false;
    b.settings.GenerateQuoteNo = false;
    const QString bDatabase = TempPath("bob/TarnwellQuillmark.mdb");
    ASSERT_TRUE(QDir().mkpath(TempPath("bob")));
    ASSERT_TRUE(CreateStarterDatabase(bDatabase));
    DatabaseLocation = bDatabase;
    TfrmTeamWorkingWizard bWizard(b.settings, b.link,
                                  {[] { return true; },
                                   [] {
                                   }});
    bWizard.show();
    bWizard.btnIntroductionNext->click();
    bWizard.optClient->setChecked(true);
    bWizard.btnServerClientNext->click();
    AnswerFolder(Shared());
    bWizard.btnDatabaseFolderName->click();
    answerer_.Answer(mrOK);
    bWizard.btnDatabaseSelectionNext->click();
    ASSERT_TRUE(bWizard.Completed);
    EXPECT_EQ(DatabaseLocation, SharedDatabase());
    EXPECT_EQ(b.link.ConnectionPath, SharedDatabase());
    EXPECT_TRUE(b.settings.SharedDatabase);

    // A places the order on hold; B's next update check reloads.
    window_->SelectOrderNode(window_->Orders.front()->OrderID);
    answerer_.Answer(mrYes);
    Run("tbiMenuOrderOnHold");
    EXPECT_EQ(IniFile(UpdateNoticeFileName(LockFileName(SharedDatabase())))
                  .readString("Update", "Action"),
              "Place Order On-Hold - W-00001");
    b.link.tmrDBUpdateCheckTimer();
    EXPECT_EQ(b.reloads, 1);
    EXPECT_EQ(Scalar("select OrderOnHold from Quillmark").toInt(), 1);

    // While A holds the lock, B is refused with A's name and action.
    ASSERT_TRUE(window_->LockDatabase(true, "Edit an Order", false, false));
    EXPECT_FALSE(b.link.LockDatabase(true, "Add a new Customer", false, false));
    ASSERT_EQ(b.inUse.size(), 1u);
    EXPECT_EQ(b.inUse.front().user, window_->YourName);
    EXPECT_EQ(b.inUse.front().action, "Edit an Order");
    window_->UnlockDatabase(false);
}

} // namespace
