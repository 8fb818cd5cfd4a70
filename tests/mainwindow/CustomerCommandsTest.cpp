/*
 * Drives the customer commands through the main window's menu and checks what each one leaves
 * behind: the audit row, the notice to colleagues, the reloaded lists and a released lock. Windows
 * are answered in advance through answerer_, so a test queues its answers before Run and compares
 * what was shown afterwards. Tests that look at the lock or notice file call ShareDatabase first.
 * A customer written straight to the database just before a command serves as a probe: it is
 * listed afterwards only if the command read the lists again.
 */
#include "catalogue/uEditACustomer.h"
#include "Clock.h"
#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "mainwindow/uCustomerListPane.h"
#include "mainwindow/uMain.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"

#include <memory>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <vector>

namespace {

// Both texts are compared exactly, in the audit row after the user's name and a colon and in the
// notice to colleagues, so they can change only together with the commands.
const char ManageAction[] = "Manager Customers";
const char EditAction[] = "Edit Customer Details";

// The main window with two customers, an order of each and their lists built; the newer
// order (Bo's) is selected.
class CustomerCommandsTest : public SharedMainWindowFixture {
protected:
    // The rows go in before the window starts, and the tree is built only once LoadOrders has read
    // them. A failed ASSERT returns from this method alone, leaving the tree unbuilt.
    void StartWindow() override
    {
        ann_ = AddTestCustomer("Ann", "Ann's Cafe");
        bo_ = AddTestCustomer("Bo", "Bo's Bakery");
        // The creation dates, 46090 and 46091, make Bo's order the newer one; the due dates are
        // equal and cannot decide it.
        annOrder_ = AddOrder(ann_, "W-00001", 46090);
        boOrder_ = AddOrder(bo_, "W-00002", 46091);
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->LoadOrders(false));
        window_->BuildOrderTree();
    }
    static int AddOrder(int Customer, const QString& Number, double Created)
    {
        // The States row has to exist first, because the order stores its key in MasterStatesID.
        const int chart = InsertRow("States", {{"State1Text", "Make"}, {"EntryKey", Number}});
        return AddTestOrder(Customer, {{"InternalOrderNo", Number},
                                       {"MasterStatesID", chart},
                                       {"OrderCreationDate", Created},
                                       {"OrderDueDate", 46200}});
    }

    // Looks at the window's own count and at the file on disk, since either could be left behind
    // without the other.
    void ExpectLockFree() const
    {
        EXPECT_EQ(window_->LockDepth(), 0);
        EXPECT_FALSE(QFile::exists(LockFile()));
    }

    TCustomerListPane& Pane() const { return *window_->tabCustomerList; }
    QTreeWidget* Contacts() const { return Pane().treeContactList; }
    // Matches the whole text of column 0, the default column of findItems, so part of a company
    // name is not enough.
    bool Listed(const QString& Company) const
    {
        return !Contacts()->findItems(Company, Qt::MatchExactly).isEmpty();
    }
    void SelectOrderOf(int OrderID) const
    {
        OrderTreeRows::Select(*window_, OrderTreeRows::Of(*window_, OrderID));
    }

    int ann_ = 0;
    int bo_ = 0;
    int annOrder_ = 0;
    int boOrder_ = 0;
};

TEST_F(CustomerCommandsTest, OnlyTheCustomerCommandsThatExistAreOffered)
{
    EXPECT_FALSE(window_->MenuItem("tbsCustomers")->isEnabled()); // no database yet
    window_->EnableCommands(true);

    const struct {
        const char* item;
        bool enabled;
    } cases[] = {
        {"tbsCustomers", true},
        {"tbiManageCustomers", true},
        {"tbiContactsManageSuppliers", true},
        {"tbiContactsEditSupplierDetails", true},
        {"tbiContactsEmailSupplier", true},
        {"tbiImport", true},
        {"tbiImportSuppliersFromACT", true},
        {"tbiCustomerList", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Fatal, because the next line dereferences the item.
        ASSERT_NE(window_->MenuItem(c.item), nullptr);
        EXPECT_EQ(window_->MenuItem(c.item)->isEnabled(), c.enabled);
    }
    // Being enabled does not show where the command sits, so its place in the tbsManage menu is
    // checked separately.
    EXPECT_TRUE(window_->findChild<QMenu*>("tbsManage")
                    ->actions()
                    .contains(window_->MenuItem("tbiManageCustomers")));
    EXPECT_TRUE(Contacts()->isEnabled());
    EXPECT_EQ(window_->pgcInfo->currentWidget(), window_->tabCustomerList);
}

// Both menu items must behave as one command with the same audit text. Audit rows and shown
// windows pile up over the loop, which is why the totals after it are 2.
TEST_F(CustomerCommandsTest, ManageCustomersRunsUnderItsLockAndReloadsBothLists)
{
    ShareDatabase();
    int added = 0;
    for (const char* item : {"tbiManageCustomers", "tbiContactsManageSuppliers"}) {
        SCOPED_TRACE(item);
        // Without this the second pass could be satisfied by the notice of the first.
        QFile::remove(NoticeFile());
        // What the user adds in the manager.
        const QString company = QStringLiteral("New Co %1").arg(++added);
        AddTestCustomer("Nina", company);
        answerer_.Answer(mrOK);
        Run(item);

        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(AuditDetails().last(), QStringLiteral("Tess Tester: ") + ManageAction);
        EXPECT_EQ(NoticedAction(), ManageAction);
        EXPECT_TRUE(Listed(company));
        // Still the two orders of StartWindow: a reload replaces them and does not add to them.
        EXPECT_EQ(window_->Orders.size(), 2u);
        ExpectLockFree();
    }
    EXPECT_EQ(AuditDetails().size(), 2);
    EXPECT_EQ(answerer_.Shown().size(), 2);
}

// With no customer chosen the audit row is still written, but no dialog appears, no notice is left
// and nothing is reloaded. Finishing and cancelling the dialog have the same effect on everything
// checked here.
TEST_F(CustomerCommandsTest, EditDetailsWithoutAChosenCustomerGivesTheLockBackUnchanged)
{
    ShareDatabase();
    const struct {
        const char* name;
        bool chosen;
        int answer; // of the edit dialog
    } cases[] = {
        {"none chosen", false, 0},
        {"finished", true, mrOK},
        {"cancelled", true, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(NoticeFile());
        // The audit is compared as a whole list of one entry, so rows of earlier passes must go.
        Exec("delete from Audit");
        const qsizetype shown = answerer_.Shown().size();
        // Clearing has to be explicit: building the tree in StartWindow has already selected Bo.
        if (c.chosen)
            Pane().SelectCustomer(ann_);
        else
            Contacts()->clearSelection();
        // The case name makes each probe unique, such as "Later Co finished", so a customer listed
        // by an earlier pass cannot be mistaken for it.
        const QString company = QString("Later Co ") + c.name;
        AddTestCustomer("Lou", company);
        // An answer of 0 means that no dialog is expected, so none is queued.
        if (c.answer)
            answerer_.Answer(c.answer);
        Run("tbiContactsEditSupplierDetails");

        EXPECT_EQ(answerer_.Shown().size() - shown, c.chosen ? 1 : 0);
        EXPECT_EQ(AuditDetails(), QStringList({QStringLiteral("Tess Tester: ") + EditAction}));
        // Whatever the dialog did, the orders and lists are read again and colleagues told.
        EXPECT_EQ(NoticedAction(), c.chosen ? EditAction : "");
        EXPECT_EQ(Listed(company), c.chosen);
        ExpectLockFree();
    }
}

// Bob holds a real lock through his own link. Each command must name him and his action, then give
// up without an audit row or notice, leaving a lock that Bob can still release.
TEST_F(CustomerCommandsTest, AColleaguesLockRefusesBothCommands)
{
    ShareDatabase();
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    Pane().SelectCustomer(ann_);
    for (const char* item : {"tbiManageCustomers", "tbiContactsEditSupplierDetails"}) {
        SCOPED_TRACE(item);
        const qsizetype shown = answerer_.Shown().size();
        answerer_.Answer(mrOK); // the in-use window, and no other
        Run(item);
        // Fatal, because the next line reads the last window and it has to be the one of this
        // pass.
        ASSERT_EQ(answerer_.Shown().size() - shown, 1);
        EXPECT_TRUE(answerer_.Shown().last().contains("Bob\nEdit an Order"));
        EXPECT_EQ(window_->LockDepth(), 0);
    }
    EXPECT_TRUE(AuditDetails().isEmpty());
    EXPECT_FALSE(QFile::exists(NoticeFile()));
    EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Username"), "Bob");
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

TEST_F(CustomerCommandsTest, AColleaguesChangeReloadsInsteadOfRunningTheCommand)
{
    ShareDatabase();
    int minutes = 0;
    for (const char* item : {"tbiManageCustomers", "tbiContactsEditSupplierDetails"}) {
        SCOPED_TRACE(item);
        Pane().SelectCustomer(ann_);
        // The notices are dated 60 and then 120 seconds on, so the second counts as a new change
        // after the reload of the first.
        Clock::SetFixed(FixedNow().addSecs(60 * ++minutes));
        ASSERT_TRUE(WriteUpdateNotice(LockFile(), "Bob", "Edit an Order"));
        const QString company = QStringLiteral("Bob's Co %1").arg(minutes);
        AddTestCustomer("Bob", company);
        answerer_.Answer(mrOK); // the notice of the change, and no window of the command
        Run(item);
        EXPECT_TRUE(answerer_.Shown().last().contains("updated by another User"));
        EXPECT_TRUE(Listed(company));
        ExpectLockFree();
    }
    // One notice window for each pass and no dialog of a command.
    EXPECT_EQ(answerer_.Shown().size(), 2);
    EXPECT_TRUE(AuditDetails().isEmpty());
}

TEST_F(CustomerCommandsTest, TheEditDialogIsGivenTheChosenCustomer)
{
    Pane().SelectCustomer(ann_);
    std::vector<int> loaded;
    // Stands in for the fixture's answerer so that the dialog itself can be examined. It holds
    // loaded by reference and must be replaced before this method returns.
    ModalHost::SetAnswerer([&loaded](QDialog& Dialog) -> std::optional<int> {
        if (auto* form = dynamic_cast<TfrmEditACustomer*>(&Dialog)) {
            loaded.push_back(form->CustomerID);
            return mrOK;
        }
        // ADD_FAILURE only records the failure; the answer is still needed to let the command
        // finish.
        ADD_FAILURE() << "unexpected window: " << Dialog.windowTitle().toStdString();
        return mrCancel;
    });
    Run("tbiContactsEditSupplierDetails");
    // No window may wait on a real modal loop for the rest of the test.
    ModalHost::SetAnswerer([](QDialog& Dialog) -> std::optional<int> {
        ADD_FAILURE() << "unexpected window: " << Dialog.windowTitle().toStdString();
        return mrCancel;
    });
    // A single entry also shows that the dialog was opened just once.
    EXPECT_EQ(loaded, std::vector<int>({ann_}));
}

TEST_F(CustomerCommandsTest, SelectingAnOrderSelectsItsCustomer)
{
    // The newest order was selected by the build, and its customer with it.
    EXPECT_EQ(Pane().SelectedCustomerID(), bo_);
    EXPECT_EQ(Pane().txtListFullName->text(), "Bo");

    SelectOrderOf(annOrder_);
    EXPECT_EQ(Pane().SelectedCustomerID(), ann_);
    EXPECT_EQ(Pane().txtListCompany->text(), "Ann's Cafe");

    // A customer deleted after the orders were read is not listed: the choice stays.
    ASSERT_TRUE(window_->LoadOrders(false));
    // The delete falls between reading and building on purpose: the window keeps Bo's order from
    // LoadOrders but no longer lists Bo as a customer.
    Exec("delete from Customers where CustomerID=:id", {{"id", bo_}});
    window_->BuildOrderTree();
    SelectOrderOf(annOrder_);
    ASSERT_EQ(Pane().SelectedCustomerID(), ann_);
    SelectOrderOf(boOrder_);
    // The order selection does move on; only the choice of customer stays behind.
    EXPECT_EQ(window_->CurrentOrder->OrderID, boOrder_);
    EXPECT_EQ(Pane().SelectedCustomerID(), ann_);
    EXPECT_EQ(Pane().txtListFullName->text(), "Ann");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

} // namespace
