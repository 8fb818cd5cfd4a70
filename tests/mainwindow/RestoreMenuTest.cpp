/*
 * Restores the automatic backup through the menu and checks which database the window ends up
 * with. SetUp lets the window make its backup and then adds a category, which is therefore in the
 * live database but not in the backup. Counting that category afterwards tells the two apart: 1
 * means the live data stayed, 0 means the backup took its place. The answers are queued before the
 * command runs, in the order its windows appear.
 */
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "maintenance/uBackupDB.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"

#include <memory>
#include <QAction>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
// The restore command of the Database menu in a started window: a restored backup goes
// through the same version check as the database at start-up.
class RestoreMenuTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure is
        // checked here before the window is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(window_->tmrLoadOrdersTimer()); // makes today's automatic backup
        backup_ = AutoBackupFolder(*window_) + window_->LastAutoBackup;
        ASSERT_TRUE(QFile::exists(backup_));
        AddTestCategory("After the backup");
    }

    void SetBackupVersion(const QString& Version)
    {
        {
            // The backup is opened under a connection name of its own, leaving the application's
            // connection alone. The inner block destroys the query and the handle before
            // removeDatabase, which Qt requires to be called with no user of the connection left.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "backup");
            db.setDatabaseName(backup_);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.prepare("update Version set VersionStr=:p_Version"));
            query.bindValue(":p_Version", Version);
            ASSERT_TRUE(query.exec());
        }
        QSqlDatabase::removeDatabase("backup");
    }

    static int AfterTheBackupRows()
    {
        return Scalar("select count(*) from Categories where CategoryName='After the backup'")
            .toInt();
    }

    void Restore() { window_->MenuItem("tbiRestoreLastDatabaseBackup")->trigger(); }

    QString backup_;
};
} // namespace

TEST_F(RestoreMenuTest, OlderBackupIsRefusedByTheVersionCheckAndTheDatabaseStays)
{
    SetBackupVersion("2.1.1");
    answerer_.Answer(mrOK);  // close the other copies
    answerer_.Answer(mrYes); // replace the database
    answerer_.Answer(mrOK);  // the upgrade is not available
    answerer_.Answer(mrOK);  // the incompatible version
    answerer_.Answer(mrOK);  // the restore failed
    const qsizetype before = answerer_.Shown().size();
    Restore();
    const QStringList shown = answerer_.Shown().mid(before);
    ASSERT_EQ(shown.size(), 5);
    // Index 3 is the fourth window, the version message; the first two only ask for confirmation.
    EXPECT_TRUE(shown[3].contains("(2.1.1 instead of 3.1.0)"));
    EXPECT_TRUE(shown[4].contains("restoring the Automatic Database Backup"));

    ASSERT_TRUE(dmOrders->Connected());
    EXPECT_EQ(Scalar("select VersionStr from Version").toString(), "3.1.0");
    EXPECT_EQ(AfterTheBackupRows(), 1);
}

TEST_F(RestoreMenuTest, CurrentBackupIsRestoredAndTheWindowGoesOn)
{
    answerer_.Answer(mrOK);
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK); // completed
    Restore();
    EXPECT_TRUE(answerer_.Shown().last().contains("Restoral Completed"));
    ASSERT_TRUE(dmOrders->Connected());
    EXPECT_EQ(AfterTheBackupRows(), 0);
}
