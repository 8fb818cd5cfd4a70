/*
 * Exports the order data through the export window, opened once from the main window and once from
 * the customer manager. The main window's command must hold the database lock while the export
 * runs and leave an audit entry, whereas the manager's works without either. Both paths share
 * ExportWhenShown, which queues the answers and notes the lock holder in heldBy_ for the test to
 * compare afterwards.
 */
#include "catalogue/uManageCustomers.h"
#include "core/uFileLock.h"
#include "core/uTarnwellShow.h"
#include "maintenance/uExportDatabase.h"
#include "mainwindow/uMain.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>

namespace {

class ExportCommandsTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override { StartSharedWithOneOrder(); }

    // Answers the export window with a run of the export, recording the lock it ran under.
    void ExportWhenShown()
    {
        answerer_.AnswerWith([this](QDialog& Dialog) {
            auto* form = dynamic_cast<TfrmBackupDB*>(&Dialog);
            EXPECT_NE(form, nullptr) << Dialog.windowTitle().toStdString();
            if (!form)
                return mrCancel;
            QString action;
            QString user;
            // The lock is read before the click, while the window is open, because it is gone once
            // the command returns.
            ReadLockHolder(LockFile(), action, user);
            heldBy_ = user + ": " + action;
            form->elbtnExportOrderInformation->click();
            return mrCancel;
        });
        // The click above opens this message while the first answer is still running, so its
        // answer is queued second.
        answerer_.Answer(mrOK); // the completion message
    }

    QString ExportedOrders() const
    {
        return QString::fromUtf8(
            ReadFile(TfrmBackupDB::ExportFolder() + "/" + ExportFileName(TExportFile::Orders)));
    }

    QString heldBy_;
};

TEST_F(ExportCommandsTest, ExportYourDatabaseRunsUnderItsLockAndTellsNoColleague)
{
    ExportWhenShown();
    Run("tbiDatabaseExport");

    EXPECT_EQ(heldBy_, "Tess Tester: Exporting Database");
    EXPECT_TRUE(answerer_.Shown().last().startsWith("Export Complete!"));
    EXPECT_TRUE(ExportedOrders().contains("\tW-00001\t"));
    EXPECT_EQ(AuditDetails(), QStringList{"Tess Tester: Exporting Database"});
    EXPECT_EQ(NoticedAction(), QString());
    ExpectReleased();
}

TEST_F(ExportCommandsTest, AColleaguesLockRefusesTheExport)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    answerer_.Answer(mrOK); // the in-use window, and no export window
    Run("tbiDatabaseExport");
    EXPECT_TRUE(answerer_.Shown().last().contains("Bob\nEdit an Order"));
    EXPECT_FALSE(QFile::exists(TfrmBackupDB::ExportFolder()));
    // Bob can still release his lock, so the refused command did not take it from him.
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

TEST_F(ExportCommandsTest, TheCustomerManagersExportTakesNoLock)
{
    TfrmManageCustomers manager;
    EXPECT_FALSE(manager.TBXItem1->isEnabled()); // no settings to write with yet
    manager.SetReportSettings(*window_);
    ASSERT_TRUE(manager.TBXItem1->isEnabled());
    ExportWhenShown();
    manager.TBXItem1->trigger();

    // Both parts are empty when nobody holds the lock, which leaves only the separator.
    EXPECT_EQ(heldBy_, ": ");
    EXPECT_TRUE(ExportedOrders().contains("\tW-00001\t"));
    EXPECT_TRUE(AuditDetails().isEmpty());
    ExpectReleased();
}

} // namespace
