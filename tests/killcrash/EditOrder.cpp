#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "KillCommands.h"
#include "KillConnection.h"
#include "mainwindow/uOrderPartEditCommands.h"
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

// The edit of the stored order ORDERID that each run makes: its second item removed, its first
// kept with the run's count as its price, and the other of two products added. Edits is that
// count, one more than the kept item's price as stored.
struct TEdit {
    TOrder Order;
    QStringList Log;
    int LoadedChart = 0;
    int Edits = 0;
};

bool PrepareEdit(const QStringList& Args, TEdit& Edit, QString& Error)
{
    if (!ConnectOnce(Args[0], Error) || !Load(Args[1].toInt(), Edit.Order, Error))
        return false;
    TOrder& order = Edit.Order;
    Edit.LoadedChart = order.MasterStatesID;
    Edit.Edits = int(order.Items[0]->Price) + 1;

    int productID = -1;
    QString code;
    if (!Swapped(*order.Items[1], productID, code)) {
        Error = "no product to add";
        return false;
    }
    Edit.Log = QStringList{QString("Remove OrderItemID: %1").arg(order.Items[1]->OrderItemsID)};
    order.Items.pop_back();
    order.Items[0]->Price = Edit.Edits;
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
    Edit.Log << "Add OrderItem in OrderItemList at: 1";
    return true;
}

bool Stored(bool Written, QString& Error)
{
    if (Written && ShownMessage().isEmpty())
        return true;
    Error = "not stored: " + ShownMessage();
    return false;
}

} // namespace

// Finish of the wizard's edit of the order ORDERID, over and over. The order's name also
// counts the edits stored, in the same transaction as the items.
bool RunEditOrder(const QStringList& Args, QString& Error)
{
    TEdit edit;
    if (!PrepareEdit(Args, edit, Error))
        return false;
    edit.Order.OrderName = QString("edit %1").arg(edit.Edits);
    return Stored(UpdateExistingOrder(edit.Order, edit.Log, edit.LoadedChart), Error);
}

// Finish of "Items..." on the order ORDERID, over and over: the same edit of its items.
bool RunEditItems(const QStringList& Args, QString& Error)
{
    TEdit edit;
    return PrepareEdit(Args, edit, Error) &&
           Stored(WriteEditedOrderItems(edit.Order, edit.Log), Error);
}
