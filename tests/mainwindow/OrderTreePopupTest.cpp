/*
 * Opens the order tree's context menu and the Orders menu by signal alone and reads back which of
 * four on-hold items each one leaves enabled. StartWindow stores a plain order, a held one and a
 * quotation before the window starts, so its first load lists them. The test then walks a table of
 * cases through that one window, setting the selection and the archive flag before either menu
 * opens.
 */
#include "core/uClasses.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"

#include <array>
#include <QAction>
#include <QMenu>
#include <QTreeWidget>

// The on-hold items as the order tree's context menu (or the Orders menu) opens.
namespace {

const char* const OnHoldItems[] = {"tbiOrderOnHold", "tbiRemoveOrderOnHold", "tbiMenuOrderOnHold",
                                   "tbiMenuRemoveOrderOnHold"};

class OrderTreePopupTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann Oak", "Oak Ltd");
        order_ = AddTestOrder(customer, {{"InternalOrderNo", "W-00001"}});
        held_ = AddTestOrder(customer, {{"InternalOrderNo", "W-00002"}, {"OrderOnHold", true}});
        quote_ = AddTestOrder(customer, {{"Quote", true}, {"QuoteNumber", "Q-00001"}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    // The four items' enabled state after the menu opened, as "1111" or "0000".
    QString OnHoldState(QMenu* Menu) const
    {
        // Emitting the signal by hand runs the directly connected handlers before the next line,
        // without showing a popup that would wait for input.
        emit Menu->aboutToShow();
        QString state;
        for (const char* name : OnHoldItems)
            state += window_->MenuItem(name)->isEnabled() ? "1" : "0";
        return state;
    }

    int order_ = 0;
    int held_ = 0;
    int quote_ = 0;
};

TEST_F(OrderTreePopupTest, OnHoldItemsFollowTheOrderKindAndTheArchiveMode)
{
    const struct {
        const char* name;
        int order; // -1: none selected
        bool archived;
        const char* state;
    } cases[] = {
        {"customer order", 0, false, "1111"},
        {"order on hold", 1, false, "1111"},
        {"quotation", 2, false, "0000"},
        {"no order selected", -1, false, "1111"},
        {"customer order of an archive", 0, true, "0000"},
    };
    QMenu* orders = window_->findChild<QMenu*>("tbsOrders");
    ASSERT_NE(orders, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.order < 0) {
            OrderTreeRows::Unselect(*window_);
            window_->treePurchaseOrders->clearSelection();
            window_->treePurchaseOrdersAfterSelectionChange();
            ASSERT_EQ(window_->CurrentOrder, nullptr);
        } else {
            // c.order is an index into this array, not an OrderID: 1 picks held_, 2 picks quote_.
            SelectOrder(std::array{order_, held_, quote_}[std::size_t(c.order)]);
        }
        // Written on each pass because the window outlives the case; only the last row turns it
        // on.
        window_->ArchivedDatabaseOpen = c.archived;
        // Both menus apply the rule; each starts from the other state.
        for (QMenu* menu : {window_->popupmenuCustomerTree, orders}) {
            // For an expected "1111" the comparison is false, so all four items start disabled and
            // only the menu's own handler can enable them.
            for (const char* name : OnHoldItems)
                window_->MenuItem(name)->setEnabled(QString(c.state) == "0000");
            EXPECT_EQ(OnHoldState(menu), c.state) << menu->objectName().toStdString();
        }
    }
}

} // namespace
