/*
 * Opens the audit log from the menu while a colleague holds the database lock, and checks that
 * viewing neither waits, adds an audit row nor takes a lock.
 */
#include "core/uFileLock.h"
#include "core/uTarnwellShow.h"
#include "maintenance/uAuditLog.h"
#include "mainwindow/uMain.h"
#include "SharedMainWindowFixture.h"

#include <QFile>
#include <QTableWidget>

// Tools > "Show Audit Log..." on a shared database.
namespace {
class AuditLogCommandTest : public SharedMainWindowFixture {};
} // namespace

TEST_F(AuditLogCommandTest, ShowsTheLogWhileAColleagueHoldsTheLockAndTakesNoLockOfItsOwn)
{
    StartSharedWithOneOrder();
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Manage Products", false, true));
    const QString before = TableRows({"Audit"});
    // Stays at -1 if another window than the audit log appears, so the row count check then fails.
    int rows = -1;
    answerer_.AnswerWith([&rows](QDialog& Dialog) {
        auto* log = qobject_cast<TfrmAuditLog*>(&Dialog);
        if (log) {
            log->show();
            rows = log->dbgrdAuditLog->rowCount();
        }
        return int(mrOK);
    });

    Run("tbiAuditLog");

    EXPECT_EQ(rows, RowCount("Audit"));
    EXPECT_GE(rows, 1); // Bob's
    EXPECT_EQ(TableRows({"Audit"}), before);
    EXPECT_FALSE(ModalFormOpen());
    EXPECT_EQ(window_->LockDepth(), 0);
    // Once Bob's lock is gone, a remaining lock file could only be the window's.
    bob_->link.UnlockDatabase(false);
    EXPECT_FALSE(QFile::exists(LockFile()));
}
