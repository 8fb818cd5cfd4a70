// One order listed, unlisted or shown again after a command changed it, at the cost of
// that order: its place comes from the list's keys alone.

#include "uOrderRefresh.h"

#include "core/uClasses.h"
#include "core/uOrderListFilter.h"
#include "core/uOrderListModel.h"
#include "core/uStoreMessages.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "uCustomerListPane.h"
#include "uMain.h"
#include "uOrderData.h"
#include "uScopeGuards.h"

#include <algorithm>
#include <QItemSelectionModel>
#include <QTreeView>
#include <vector>

namespace {

// The first order after OrderID in Keys that is listed; nullptr when none is.
const TOrder* NextListed(const TfrmMainQML& Window, const std::vector<int>& Keys, int OrderID)
{
    // Keys are in the list's order and may hold orders not loaded in the window. With keys 7, 9,
    // 4, 12 and OrderID 9, an unlisted 4 is passed over and 12 is returned.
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

QModelIndex TfrmMainQML::OrderNode(int OrderID) const
{
    // The tree works with the filter's indexes, so the list model's index has to be mapped before
    // it is used there.
    return OrderListFilter->mapFromSource(OrderList->IndexOf(OrderID));
}

TOrder* TfrmMainQML::ListNewOrder(int OrderID)
{
    // An order already listed is returned as it stands, neither read again nor announced.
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
    // The other list options still apply to the keys, so an order they leave out is dropped here
    // and freed with its pointer.
    if (std::find(keys.begin(), keys.end(), OrderID) == keys.end())
        return nullptr;

    // Before the first listed order that the list's order puts after it, else last.
    const TOrder* next = NextListed(*this, keys, OrderID);
    const std::size_t row = next ? std::size_t(OrderList->RowOf(next->OrderID)) : Orders.size();
    TOrder* listed = nullptr;
    {
        const TScopedFlag rebuilding(TreeRebuilding);
        listed = OrderList->InsertOrder(row, std::move(order));
    }
    // Announced only once the order has its row and the flag's scope has ended; the local pointer
    // was moved from, so the listed one is used.
    Session->AnnounceOrderAdded(*listed);
    return listed;
}

std::unique_ptr<TOrder> TfrmMainQML::UnlistOrder(int OrderID)
{
    QTreeView* tree = treePurchaseOrders;
    const TOrder* listed = OrderByID(OrderID);
    // Worked out before the order is taken from the list. The test of listed keeps an unlisted
    // order from matching a CurrentOrder that is null as well.
    const bool wasSelected = SelectedOrderID == OrderID || (listed && CurrentOrder == listed);
    std::unique_ptr<TOrder> taken;
    if (TOrder* leaving = OrderByID(OrderID))
        Session->AnnounceOrderRemoving(*leaving);
    {
        const TScopedFlag rebuilding(TreeRebuilding);
        taken = OrderList->TakeOrder(OrderID);
    }
    // The caller now owns the order and may free it, so ShownOrder must not go on pointing to it.
    if (ShownOrder == taken.get())
        ShownOrder = nullptr;
    if (!wasSelected)
        return taken;

    SelectedOrderID = -1;
    const QModelIndex first = OrderListFilter->index(0, 0);
    if (!first.isValid()) {
        CurrentOrder = nullptr;
        {
            const TScopedFlag quiet(TreeRebuilding);
            tree->selectionModel()->clear();
        }
        // The selection was cleared under the flag, so the handler is called by hand to bring the
        // window to the empty state.
        treePurchaseOrdersAfterSelectionChange();
        return taken;
    }
    {
        // Selected quietly; the selection then runs once, below.
        const TScopedFlag quiet(TreeRebuilding);
        tree->setCurrentIndex(first);
    }
    tree->scrollTo(first);
    treePurchaseOrdersItemSelectedChange(first);
    tree->expand(first);
    return taken;
}

void ShowChangedOrder(TfrmMainQML& Window, TOrder& Order, TOrderChange Change)
{
    Window.Session->AnnounceOrderChanged(Order, Change);
}

TOrder* RefreshListedOrder(TfrmMainQML& Window, int OrderID, TOrderChange Change)
{
    TOrder* order = Window.OrderByID(OrderID);
    if (!order)
        return nullptr;
    // The reload overwrites the order in place, so its former customer has to be remembered first.
    const int formerCustomerID = order->CustomerID;
    if (!Window.ReloadOrderById(OrderID, *order))
        return nullptr;
    // If the order moves from customer 3 to 5, customer 3 is announced here and the order itself,
    // now with 5, just below, so both customers' orders can be refreshed.
    if (Change.Customer && formerCustomerID != order->CustomerID)
        Window.Session->AnnounceCustomerChanged(formerCustomerID);
    ShowChangedOrder(Window, *order, Change);
    return order;
}

void RefreshCustomerOrders(TfrmMainQML& Window, int CustomerID, int ExceptOrderID)
{
    // The cheap tests come before the reload, so only this customer's orders are read from the
    // store; one that fails to reload is not redrawn.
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
    // The current index stays the same, so the tree would signal nothing; the handler is run
    // directly after ShownOrder is forgotten.
    Window.ShownOrder = nullptr;
    if (const QModelIndex current = Window.treePurchaseOrders->currentIndex(); current.isValid())
        Window.treePurchaseOrdersItemSelectedChange(current);
    else
        Window.treePurchaseOrdersAfterSelectionChange();
}

// Call it once per window: a second call would connect the lambdas again and double each refresh.
// Window as context ends the connections with it.
void ListenToSession(TfrmMainQML& Window)
{
    const TOrderSession* session = Window.Session;
    QObject::connect(session, &TOrderSession::OrderChanged, &Window,
                     [&Window](TOrder& Order, TOrderChange Change) {
                         // The changed order is excepted because its own object is already up to
                         // date; it only needs its node redrawn.
                         if (Change.Customer)
                             RefreshCustomerOrders(Window, Order.CustomerID, Order.OrderID);
                         Window.UpdateOrderNode(Order);
                     });
    QObject::connect(session, &TOrderSession::CustomerChanged, &Window,
                     [&Window](int CustomerID) { RefreshCustomerOrders(Window, CustomerID, -1); });
    KeepFiguresUpToDate(Window);
}
