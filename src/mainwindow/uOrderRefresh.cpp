// One order listed, unlisted or shown again after a command changed it, at the cost of
// that order: its place comes from the list's keys alone, its node is found through its
// position in Orders.

#include "uOrderRefresh.h"

#include "core/uClasses.h"
#include "core/uStoreMessages.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "uCustomerListPane.h"
#include "uMain.h"
#include "uOrderData.h"
#include "uOrderTree.h"
#include "uScopeGuards.h"

#include <algorithm>
#include <QTreeWidget>
#include <vector>

namespace {

bool IsNodeOf(const QTreeWidgetItem* Node, int OrderID)
{
    return Node && Node->data(OrderTreeColumn::Name, OrderIDRole).toInt() == OrderID;
}

// The position of Order in Orders: its ListIndex when that still holds, else searched.
std::size_t PositionOf(const TOrderList& Orders, const TOrder& Order)
{
    const auto at = std::size_t(Order.ListIndex);
    if (Order.ListIndex >= 0 && at < Orders.size() && Orders[at].get() == &Order)
        return at;
    const auto found = std::find_if(Orders.begin(), Orders.end(), [&Order](const auto& Listed) {
        return Listed.get() == &Order;
    });
    return std::size_t(found - Orders.begin());
}

// The first order after OrderID in Keys that is listed; nullptr when none is.
const TOrder* NextListed(const TfrmMainQML& Window, const std::vector<int>& Keys, int OrderID)
{
    auto next = std::find(Keys.begin(), Keys.end(), OrderID);
    if (next == Keys.end())
        return nullptr;
    for (++next; next != Keys.end(); ++next) {
        if (const TOrder* listed = Window.OrderByID(*next))
            return listed;
    }
    return nullptr;
}

} // namespace

QTreeWidgetItem* TfrmMainQML::OrderNode(int OrderID) const
{
    QTreeWidget* tree = treePurchaseOrders;
    // Nodes are made in the order of Orders, so an order's position is its node's row unless
    // the list holds empty places.
    if (const TOrder* order = OrderByID(OrderID)) {
        QTreeWidgetItem* node = tree->topLevelItem(int(PositionOf(Orders, *order)));
        if (IsNodeOf(node, OrderID))
            return node;
    }
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        if (IsNodeOf(tree->topLevelItem(row), OrderID))
            return tree->topLevelItem(row);
    }
    return nullptr;
}

TOrder* TfrmMainQML::ListNewOrder(int OrderID)
{
    if (TOrder* listed = OrderByID(OrderID))
        return listed;
    auto order = std::make_unique<TOrder>();
    if (!ReloadOrderById(OrderID, *order) || !OrderMatchesSearch(*order))
        return nullptr;
    // The order itself was matched against the search just now; the keys place it.
    TOrderListOptions options = OrderListOptions();
    options.Search.reset();
    std::vector<int> keys;
    const TStoreResult read = OrderListStore::ReadListKeys(SharedConnection(), options, keys);
    if (!read.Ok()) {
        ReportStoreFailure(
            "An Error occurred while PROGRAM_NAME was loading the Order Information.", read.Error);
        return nullptr;
    }
    if (std::find(keys.begin(), keys.end(), OrderID) == keys.end())
        return nullptr;

    // Before the first listed order that the list's order puts after it, else last.
    const TOrder* next = NextListed(*this, keys, OrderID);
    const std::size_t position = next ? PositionOf(Orders, *next) : Orders.size();
    QTreeWidget* tree = treePurchaseOrders;
    QTreeWidgetItem* nextNode = next ? OrderNode(next->OrderID) : nullptr;
    const int row = nextNode ? tree->indexOfTopLevelItem(nextNode) : tree->topLevelItemCount();

    TOrder* listed =
        Orders.insert(Orders.begin() + std::ptrdiff_t(position), std::move(order))->get();
    for (std::size_t at = position + 1; at < Orders.size(); ++at) {
        if (Orders[at])
            Orders[at]->ListIndex = int(at);
    }
    {
        const TScopedFlag rebuilding(TreeRebuilding);
        tree->insertTopLevelItem(row, MakeOrderNode(*listed, int(position)));
    }
    if (SelectedNodeIndex >= row)
        ++SelectedNodeIndex;
    return listed;
}

std::unique_ptr<TOrder> TfrmMainQML::UnlistOrder(int OrderID)
{
    QTreeWidget* tree = treePurchaseOrders;
    QTreeWidgetItem* node = OrderNode(OrderID);
    std::unique_ptr<TOrder> taken = TakeOrderFromList(Orders, OrderID);
    const bool wasSelected = SelectedOrderID == OrderID || (taken && CurrentOrder == taken.get());
    if (node) {
        const TScopedFlag rebuilding(TreeRebuilding);
        delete tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
    }
    // The rows after it moved up.
    SelectedNodeIndex = -1;
    if (!wasSelected)
        return taken;

    SelectedOrderID = -1;
    QTreeWidgetItem* first = tree->topLevelItem(0);
    if (!first) {
        CurrentOrder = nullptr;
        treePurchaseOrdersAfterSelectionChange();
        return taken;
    }
    {
        // Selected quietly; the selection then runs once, below.
        const TScopedFlag quiet(TreeRebuilding);
        tree->setCurrentItem(first);
    }
    tree->scrollToItem(first);
    treePurchaseOrdersItemSelectedChange(first);
    first->setExpanded(true);
    return taken;
}

void ShowChangedOrder(TfrmMainQML& Window, TOrder& Order, TOrderChange Change)
{
    if (Change.Customer)
        RefreshCustomerOrders(Window, Order.CustomerID, Order.OrderID);
    Window.UpdateOrderNode(Order);
    if (Change.Figures)
        Window.BuildFinancialsSummary();
}

TOrder* RefreshListedOrder(TfrmMainQML& Window, int OrderID, TOrderChange Change)
{
    TOrder* order = Window.OrderByID(OrderID);
    if (!order)
        return nullptr;
    const int formerCustomerID = order->CustomerID;
    if (!Window.ReloadOrderById(OrderID, *order))
        return nullptr;
    if (Change.Customer && formerCustomerID != order->CustomerID)
        RefreshCustomerOrders(Window, formerCustomerID, OrderID);
    ShowChangedOrder(Window, *order, Change);
    return order;
}

void RefreshCustomerOrders(TfrmMainQML& Window, int CustomerID, int ExceptOrderID)
{
    for (const auto& order : Window.Orders) {
        if (order && order->CustomerID == CustomerID && order->OrderID != ExceptOrderID &&
            Window.ReloadOrderById(order->OrderID, *order))
            Window.UpdateOrderNode(*order);
    }
    ReloadCustomerList(Window);
}

void ReloadCustomerList(TfrmMainQML& Window)
{
    Window.LoadCustomerList();
    if (Window.CurrentOrder)
        Window.tabCustomerList->SelectCustomer(Window.CurrentOrder->CustomerID);
}

void ShowSelectedOrderAgain(TfrmMainQML& Window)
{
    Window.SelectedNodeIndex = -1;
    if (QTreeWidgetItem* current = Window.treePurchaseOrders->currentItem())
        Window.treePurchaseOrdersItemSelectedChange(current);
    else
        Window.treePurchaseOrdersAfterSelectionChange();
}
