/*
 * Checks the commands that open the reference-data windows, looking mostly at what happens around
 * a window rather than inside it. A table pairs a menu item with the window and the lock action it
 * should lead to, and the tests loop over that table. An answerer stands in for the user: it runs
 * while the window would be open, so it can note the lock at that moment. The lock file, notice
 * file, audit rows and order list are then compared with the table's row.
 */
#include "catalogue/uReferenceList.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"

#include <memory>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>

namespace {

// The main window started on a database with one order, shared through its folder with
// Bob.
class ReferenceCommandsTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        customer_ = StartSharedWithOneOrder([this] {
            EXPECT_FALSE(window_->MenuItem("tbsManage")->isEnabled()); // no database yet
        });
    }

    // Key returned by the start-up; further test orders are added for this customer.
    int customer_ = 0;
};

// One expected command. Form is the dialog's object name, and Action must match the text in the
// lock file, in the audit row and, where Notice is set, in the notice.
struct TCommand {
    const char* Item;
    const char* Form;
    const char* Action;
    bool Notice;        // the release tells colleagues that data changed
    bool ReloadsOrders; // the orders are read again once the window has closed
};

const TCommand Commands[] = {
    {"tbiManageCarriers", "frmManageCarriers", "Manage Delivery Method", false, true},
    {"tbiManageDeliveryCharges", "frmManageDeliveryPrices", "Manage Delivery Charges", false,
     false},
    {"tbiManagePaymentMethods", "frmManagePaymentMethods", "Manage Payment Methods", false, false},
    {"tbiManageAuthorisers", "frmManageAuthorisers", "Manage Authorisers", false, false},
    {"tbiManageDepartmentCode", "frmManageDepartmentCode", "Manage Department/Project Codes", true,
     false},
    {"tbiManageCurrencies", "frmManageCurrencies", "Manage Currency", false, false},
    {"tbiManageCategories", "frmManageCategories", "Manage Categories", false, false},
    {"tbiManageOrderTemplates", "frmManageOrderTemplates", "Manage Templates", false, false},
};

TEST_F(ReferenceCommandsTest, TheAdministrationMenuOffersEveryList)
{
    auto* manage = window_->findChild<QMenu*>("tbsManage");
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->title(), "&Administration");
    EXPECT_TRUE(manage->menuAction()->isEnabled());
    for (const TCommand& command : Commands) {
        SCOPED_TRACE(command.Item);
        QAction* item = window_->MenuItem(command.Item);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(manage->actions().contains(item));
    }
    EXPECT_TRUE(window_->findChild<QMenu*>("tbsProducts")
                    ->actions()
                    .contains(window_->MenuItem("tbiManageCategories")));
    EXPECT_EQ(window_->MenuItem("tbiManageOrderTemplates")->text(), "Manage Progress Charts...");
}

// Each pass adds one order to the database from inside the dialog, so a reload can be told from no
// reload. The delivery methods come first and reload, taking the list from 1 order to 2. The seven
// later commands must leave it at 2 while the database grows to 9.
TEST_F(ReferenceCommandsTest, EachListRunsUnderItsLockAndOnlyDepartmentCodesTellColleagues)
{
    // Separators that swap the English ones, so that 1234.5 must come out as 1.234,50 and a fixed
    // format would be noticed.
    window_->DecimalSeparator = ",";
    window_->ThousandSeparator = ".";
    InsertRow("DeliveryPrices", {{"DeliveryPriceDescription", "Courier"},
                                 {"DeliveryPrice", 1234.5},
                                 {"DeliveryPriceCurrency", "€"}});
    int orders = 1;
    for (const TCommand& command : Commands) {
        SCOPED_TRACE(command.Item);
        // A notice left by the previous command would otherwise be taken for this one's.
        QFile::remove(NoticeFile());
        QString shown;
        QString lockAction;
        QString lockHolder;
        QString firstRow;
        ModalHost::SetAnswerer([&](QDialog& Dialog) -> std::optional<int> {
            shown = Dialog.objectName();
            // The lock has to be read here, while the command is still running, because it is gone
            // once Run returns.
            ReadLockHolder(LockFile(), lockAction, lockHolder);
            // Answered unshown: the list is read as showing would.
            if (auto* form = qobject_cast<TReferenceListWindow*>(&Dialog)) {
                form->RequeryList(form->FilterText);
                if (form->Tree->topLevelItemCount() > 0)
                    firstRow = form->Tree->topLevelItem(0)->text(0);
            }
            // A colleague's order stands in for what changed meanwhile.
            AddTestOrder(customer_, {{"InternalOrderNo", QString("W-1%1").arg(orders)},
                                     {"OrderCreationDate", 46090 + orders}});
            // Counts the order just added, so after the dialog this equals the number of orders in
            // the database.
            ++orders;
            return mrOK;
        });
        const size_t before = window_->Orders.size();
        Run(command.Item);
        // The answerer holds references to this pass's local variables, so it is taken out before
        // they go out of scope.
        ModalHost::SetAnswerer({});

        EXPECT_EQ(shown, command.Form);
        EXPECT_EQ(lockAction, command.Action);
        EXPECT_EQ(lockHolder, "Tess Tester");
        EXPECT_EQ(Scalar("select Detail from Audit order by AuditID desc").toString(),
                  command.Action);
        EXPECT_EQ(NoticedAction(), command.Notice ? command.Action : "");
        EXPECT_EQ(window_->LockDepth(), 0);
        EXPECT_FALSE(QFile::exists(LockFile()));
        if (command.ReloadsOrders) {
            EXPECT_EQ(window_->Orders.size(), size_t(orders));
            EXPECT_EQ(OrderTreeRows::Count(*window_), orders);
        } else {
            EXPECT_EQ(window_->Orders.size(), before);
        }
        // The charges are shown in the totals format with the settings' separators.
        if (QString(command.Item) == "tbiManageDeliveryCharges") {
            EXPECT_EQ(firstRow, "<html>Courier<br><font color=clGray>€1.234,50</font>");
        }
    }
    EXPECT_EQ(RowCount("Audit"), 8);
}

// Bob holds the lock throughout, so each command may show one message and must open nothing else.
TEST_F(ReferenceCommandsTest, AColleaguesLockKeepsEveryListClosed)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    for (const TCommand& command : Commands) {
        SCOPED_TRACE(command.Item);
        const qsizetype shown = answerer_.Shown().size();
        answerer_.Answer(mrOK); // the in-use window, and no list
        Run(command.Item);
        // Exactly one window per command: a second would mean that the list opened after the
        // refusal.
        ASSERT_EQ(answerer_.Shown().size() - shown, 1);
        EXPECT_TRUE(answerer_.Shown().last().contains("Bob\nEdit an Order"));
        EXPECT_EQ(window_->LockDepth(), 0);
    }
    EXPECT_EQ(RowCount("Audit"), 0);
    EXPECT_FALSE(QFile::exists(NoticeFile()));
    // Bob can still release his lock normally, so the eight refused attempts did not take it over
    // or remove it.
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

} // namespace
