/*
 * Drives the import menu items of the main window, with every dialog answered by a callback set
 * through ModalHost. ImportItems ties each menu item to the lock action it takes and to a test for
 * its wizard's class, and both tests walk that table. The first looks at the lock while the wizard
 * is open, then at the audit trail, the notice and the reloaded orders once it has closed. The
 * second has a colleague hold the lock and expects nothing to open or be recorded.
 */
#include "catalogue/uCustomerImport.h"
#include "catalogue/uImportFromACT.h"
#include "catalogue/uProductsImport.h"
#include "core/uFileLock.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QTreeWidget>

namespace {

class ImportCommandsTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override { customer_ = StartSharedWithOneOrder(); }

    int customer_ = 0;
};

struct TImportItem {
    const char* Item;
    const char* Action;
    bool (*IsWizard)(QDialog&);
};

const TImportItem ImportItems[] = {
    {"tbiImportProducts", "Import Products",
     [](QDialog& Dialog) {
         return qobject_cast<TfrmProductsImport*>(&Dialog) != nullptr;
     }},
    {"tbiImport", "Import Customers from CSV",
     [](QDialog& Dialog) {
         return qobject_cast<TfrmCustomerImport*>(&Dialog) != nullptr;
     }},
    {"tbiImportSuppliersFromACT", "Import Customers from ACT!",
     [](QDialog& Dialog) {
         return qobject_cast<TfrmImportFromACT*>(&Dialog) != nullptr;
     }},
};

TEST_F(ImportCommandsTest, EachWizardRunsUnderItsLockAndTheOrdersAreLoadedAgain)
{
    // The count runs on through the items: one order at the start, then 2, 3 and 4 after the three
    // wizards.
    int orders = 1;
    for (const TImportItem& item : ImportItems) {
        SCOPED_TRACE(item.Item);
        // Removes the previous item's notice, so the one read below must come from this run.
        QFile::remove(NoticeFile());
        bool wizardShown = false;
        QString lockAction;
        QString lockHolder;
        ModalHost::SetAnswerer([&](QDialog& Dialog) -> std::optional<int> {
            if (item.IsWizard(Dialog)) {
                wizardShown = true;
                // Has to be read while the wizard is still open, since the lock is gone once Run
                // returns.
                ReadLockHolder(LockFile(), lockAction, lockHolder);
                // A colleague's order stands in for what changed meanwhile.
                AddTestOrder(customer_, {{"InternalOrderNo", QString("W-1%1").arg(orders)},
                                         {"OrderCreationDate", 46091}});
            }
            return 2;
        });
        Run(item.Item);

        EXPECT_TRUE(wizardShown);
        EXPECT_EQ(lockAction, item.Action);
        EXPECT_EQ(lockHolder, "Tess Tester");
        ExpectReleased();
        EXPECT_EQ(Scalar("select Detail from Audit order by AuditID desc limit 1").toString(),
                  item.Action);
        EXPECT_EQ(NoticedAction(), item.Action);
        EXPECT_EQ(window_->Orders.size(), size_t(++orders));
        EXPECT_EQ(OrderTreeRows::Count(*window_), orders);
    }
    EXPECT_EQ(RowCount("Audit"), 3);
}

TEST_F(ImportCommandsTest, ALockHeldByAColleagueOpensNoWizard)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    for (const TImportItem& item : ImportItems) {
        SCOPED_TRACE(item.Item);
        bool wizardShown = false;
        ModalHost::SetAnswerer([&](QDialog& Dialog) -> std::optional<int> {
            // Adds up over all dialogs, so a later one of another class cannot clear a wizard
            // already seen.
            wizardShown = wizardShown || item.IsWizard(Dialog);
            return mrOK;
        });
        Run(item.Item);
        EXPECT_FALSE(wizardShown);
    }
    EXPECT_EQ(RowCount("Audit"), 0);
    EXPECT_FALSE(QFile::exists(NoticeFile()));
    // The colleague still holds the lock after all three attempts, so none of them took it over.
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

} // namespace
