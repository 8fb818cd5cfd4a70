#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "KillCommands.h"
#include "KillConnection.h"
#include "orderentry/uUpdateExistingOrder.h"

#include <memory>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The stored order with its items and chart, as the wizard's edit loads it.
bool Load(int OrderID, TOrder& Order, QString& Error)
{
    const QSqlDatabase database = SharedConnection();
    if (!OrderListStore::ReadOne(database, OrderID, Order).Found) {
        Error = "no order";
        return false;
    }
    const TStoreResult items =
        OrderListStore::ReadItems(database, OrderID, [&](int, const TReadItem& Read) {
            Order.Items.push_back(std::make_unique<TOrderItem>(&Order));
            Read(*Order.Items.back());
        });
    if (!items.Ok() || Order.Items.size() != 2 ||
        !Order.Chart->LoadFromStates(Order.MasterStatesID, Order.OrderDueDate)) {
        Error = "order not loaded: " + items.Error;
        return false;
    }
    return true;
}

// The stored product that takes the place of Item: the order's items are its first product
// and one of the second and third, in turn.
bool Swapped(const TOrderItem& Item, int& ProductID, QString& Code)
{
    QSqlQuery other = dmOrders->NewQuery();
    other.prepare("select ProductID, OrderCode from Products where ProductID<>:id and "
                  "ProductID>(select min(ProductID) from Products) order by ProductID limit 1");
    other.bindValue(":id", Item.ProductID);
    if (!other.exec() || !other.next())
        return false;
    ProductID = other.value(0).toInt();
    Code = other.value(1).toString();
    return true;
}

} // namespace

// Finish of the wizard's edit of the order ORDERID, over and over: its second item removed,
// its first kept with a new price, and the other of two products added. The order's name
// counts the edits stored, in the same transaction as the items.
bool RunEditOrder(const QStringList& Args, QString& Error)
{
    if (!ConnectOnce(Args[0], Error))
        return false;
    TOrder order;
    if (!Load(Args[1].toInt(), order, Error))
        return false;
    const int loadedChart = order.MasterStatesID;
    const int edits = order.OrderName.section(' ', 1).toInt() + 1;
    order.OrderName = QString("edit %1").arg(edits);

    int productID = -1;
    QString code;
    if (!Swapped(*order.Items[1], productID, code)) {
        Error = "no product to add";
        return false;
    }
    QStringList log = {QString("Remove OrderItemID: %1").arg(order.Items[1]->OrderItemsID)};
    order.Items.pop_back();
    order.Items[0]->Price = edits;
    order.Items.push_back(std::make_unique<TOrderItem>(&order));
    TOrderItem& added = *order.Items.back();
    added.OrderItemsID = 0;
    added.StatesID = 0;
    added.ProductID = productID;
    added.OrderCode = code;
    added.CategoryName = order.Items[0]->CategoryName;
    added.Price = 4;
    added.Quantity = 1;
    added.Chart->AddStage("Packed", false, false, false, false, false, "", 0, 0);
    log << "Add OrderItem in OrderItemList at: 1";

    if (!UpdateExistingOrder(order, log, loadedChart) || !ShownMessage().isEmpty()) {
        Error = "not stored: " + ShownMessage();
        return false;
    }
    return true;
}
