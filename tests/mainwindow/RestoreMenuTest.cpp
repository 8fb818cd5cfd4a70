#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "maintenance/uBackupDB.h"
#include "mainwindow/uMain.h"

#include <memory>
#include <QAction>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
// The restore command of the Database menu in a started window: a restored backup goes
// through the same version check as the database at start-up.
class RestoreMenuTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteFile(SettingsFolder + "TarnwellQuillmark.ini",
                  "[Registration]\r\nName=Tess Tester\r\nCompany=Test Ltd\r\n"
                  "[Preferences]\r\nShowTutorial=0\r\nShowTips=0\r\nFirstRun=0\r\n"
                  "ArchivePDFsOnStartup=0\r\nCarriersPricesInserted=1\r\n"
                  "CurrenciesInserted=1\r\nDepartmentCodesInserted=1\r\n"
                  "OrderTemplatesInserted=1\r\nAddAuthorisersSellersAndPurchaseMethods=1\r\n"
                  "SetAttachmentMemosToComplete=1\r\n");
        window_ = std::make_unique<TfrmMainQML>();
        window_->FormShow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer()); // makes today's automatic backup
        backup_ = AutoBackupFolder(*window_) + window_->LastAutoBackup;
        ASSERT_TRUE(QFile::exists(backup_));
        InsertRow("Categories", {{"CategoryName", "After the backup"}});
    }
    void TearDown() override
    {
        window_.reset();
        DatabaseTest::TearDown();
    }

    void SetBackupVersion(const QString& Version)
    {
        {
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

    std::unique_ptr<TfrmMainQML> window_;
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
