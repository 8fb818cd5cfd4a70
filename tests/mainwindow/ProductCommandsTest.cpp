/*
 * Tests the menu command that opens the product manager on a shared database. Triggering it takes
 * the lock, shows the manager as a modal dialog, releases the lock and loads the orders again,
 * with scripted answers in place of a user. The tests look at the lock, the audit row and the
 * update notice, at how a typed price is read, and at a lock held by Bob, which keeps the manager
 * closed.
 */
#include "catalogue/uManageProducts.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "ProductManagerAnswers.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>

namespace {

// The main window started on a shared database with one order.
class ProductCommandsTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        customer_ = StartSharedWithOneOrder([this] {
            // Before the database is open its menus are closed to the user.
            EXPECT_FALSE(window_->MenuItem("tbsProducts")->isEnabled());
        });
    }
    QAction* Item() const { return window_->MenuItem("tbiManageProducts"); }

    int customer_ = 0;
};

TEST_F(ProductCommandsTest, TheManagerRunsUnderTheLockAndTheOrdersAreLoadedAgain)
{
    ASSERT_NE(Item(), nullptr);
    EXPECT_TRUE(Item()->isEnabled());
    EXPECT_TRUE(window_->MenuItem("tbsProducts")->isEnabled());
    EXPECT_TRUE(window_->MenuItem("tbsManage")->isEnabled());
    ASSERT_EQ(window_->Orders.size(), 1u);

    QString shown;
    QString lockAction;
    QString lockHolder;
    // The lock has to be read from inside the answer, while the manager is still open; after the
    // command its file is gone. The order added here reaches the window only if the orders are
    // loaded after the dialog closes.
    ModalHost::SetAnswerer([&](QDialog& Dialog) -> std::optional<int> {
        shown = Dialog.objectName();
        if (qobject_cast<TfrmManageProducts*>(&Dialog)) {
            ReadLockHolder(LockFile(), lockAction, lockHolder);
            // A colleague's order stands in for what changed meanwhile.
            AddTestOrder(customer_, {{"InternalOrderNo", "W-00002"}, {"OrderCreationDate", 46091}});
        }
        return mrOK;
    });
    Item()->trigger();

    EXPECT_EQ(shown, "frmManageProducts");
    EXPECT_EQ(lockAction, "Manage Products");
    EXPECT_EQ(lockHolder, "Tess Tester");
    EXPECT_FALSE(QFile::exists(LockFile()));
    EXPECT_EQ(RowCount("Audit"), 1);
    EXPECT_EQ(Scalar("select Detail from Audit").toString(), "Manage Products");
    EXPECT_EQ(Scalar("select Name from Audit").toString(), "Tess Tester");
    EXPECT_EQ(IniFile(UpdateNoticeFileName(LockFile())).readString("Update", "Action"),
              "Manage Products");
    EXPECT_EQ(window_->Orders.size(), 2u);
    EXPECT_EQ(OrderTreeRows::Count(*window_), 2);
}

TEST_F(ProductCommandsTest, TheManagerReadsPricesWithTheFirmsSeparators)
{
    // With these separators 1.234,5 reads as 1234.5. They are set before the command opens the
    // manager.
    window_->DecimalSeparator = ",";
    window_->ThousandSeparator = ".";
    InsertRow("Currencies", {{"CurrencySymbol", "EUR"}, {"CurrencyDefault", 1}});
    AnswerAddingANutPricedAt(answerer_, "1.234,5");
    Item()->trigger();

    EXPECT_EQ(answerer_.Shown(), QStringList({"Manage Products", "Add a new Product"}));
    EXPECT_EQ(Scalar("select Price from Products where OrderCode='N-1'").toDouble(), 1234.5);
}

TEST_F(ProductCommandsTest, ALockHeldByAColleagueKeepsTheManagerClosed)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));

    answerer_.Answer(mrOK);
    Item()->trigger();

    // A single dialog: the message with the holder and his action, and no manager after it.
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("Bob\nEdit an Order"));
    EXPECT_EQ(RowCount("Audit"), 0);
    EXPECT_FALSE(QFile::exists(UpdateNoticeFileName(LockFile())));
    // Bob can still release his lock, so the refused command left it in place.
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

} // namespace
