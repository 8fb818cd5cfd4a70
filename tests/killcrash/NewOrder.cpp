/*
 * Builds one order or quotation from stored rows and saves it, once per call. RunNewOrder
 * connects, lets the count of stored orders pick the kind, and takes a free number from the
 * numbering settings. FillOrder then adds customer, delivery and items before the facts are read
 * from the order, and the commit gets settings, order, facts and number together. The first step
 * that fails ends the run with its reason in Error.
 */
#include "core/uClasses.h"
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "data/uOrders.h"
#include "KillCommands.h"
#include "KillConnection.h"
#include "orderentry/uInsertNewOrder.h"
#include "orderentry/uOrderSummaryFacts.h"

#include <memory>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The first stored customer and the first three stored products, as the wizard's steps
// put them into a new order, with a delivery charge and charts of stages.
bool FillOrder(TOrder& Order, QString& Error)
{
    QSqlQuery customer = dmOrders->NewQuery();
    if (!customer.exec("select CustomerID, FullName, CompanyName from Customers "
                       "order by CustomerID limit 1") ||
        !customer.next()) {
        Error = "no customer";
        return false;
    }
    Order.CustomerID = customer.value(0).toInt();
    Order.FullName = customer.value(1).toString();
    Order.CompanyName = customer.value(2).toString();
    Order.OrderCurrency = "£";
    Order.DeliveryCost = 12.5;
    Order.DeliveryTax1 = 20;
    Order.DeliveryTax1Used = true;
    for (const char* stage : {"Ordered", "Made", "Dispatched"})
        Order.Chart->AddStage(stage, false, false, false, false, false, "", 0, 0);

    QSqlQuery products = dmOrders->NewQuery();
    if (!products.exec("select ProductID, OrderCode, Description, CategoryName from Products "
                       "join Categories using (CategoryID) order by ProductID limit 3")) {
        Error = "no products";
        return false;
    }
    while (products.next()) {
        Order.Items.push_back(std::make_unique<TOrderItem>(&Order));
        TOrderItem& item = *Order.Items.back();
        item.ProductID = products.value(0).toInt();
        item.OrderCode = products.value(1).toString();
        item.Description = products.value(2).toString();
        item.CategoryName = products.value(3).toString();
        // The item is already in the list, so the size counts it: prices come out as 2.5, 5 and
        // 7.5, quantities as 1, 2 and 3.
        item.Price = 2.5 * double(Order.Items.size());
        item.Quantity = int(Order.Items.size());
        item.Chart->AddStage("Packed", false, false, false, false, false, "", 0, 0);
    }
    // The query is capped at three rows, so this catches a database with fewer products.
    if (Order.Items.size() != 3)
        Error = "not three products";
    // Success is read from Error, so the caller must pass it in empty; text left from an earlier
    // run would fail a well-filled order.
    return Error.isEmpty();
}

} // namespace

// As Finish of the wizard's new order (or quotation, every other time) stores it: the
// proposed number, one transaction, then the counter in the numbering file.
bool RunNewOrder(const QStringList& Args, QString& Error)
{
    DataFolder = Args[1].endsWith('/') ? Args[1] : Args[1] + "/";
    SettingsFolder = DataFolder;
    if (!ConnectOnce(Args[0], Error))
        return false;
    QSqlQuery count = dmOrders->NewQuery();
    if (!count.exec("select count(*) from Quillmark") || !count.next()) {
        Error = "orders not counted";
        return false;
    }
    // With 0 stored the run makes an order, with 1 a quotation, with 2 an order again.
    const bool quotation = count.value(0).toInt() % 2 == 1;

    TSettings settings;
    if (!LoadOrderNumbering(settings)) {
        Error = "numbering not read: " + ShownMessage();
        return false;
    }
    const QString proposed = ProposeFreeNumber(settings, quotation);
    TOrder order;
    order.Quote = quotation;
    order.OrderCreationDate = 46000.5;
    (quotation ? order.QuoteNumber : order.InternalOrderNo) = proposed;
    if (!FillOrder(order, Error))
        return false;
    const TNewOrderFacts facts = ReadNewOrderFacts(order, settings);
    if (!facts.Ok()) {
        Error = facts.Error;
        return false;
    }
    // A commit that returns true but has shown a message still counts as a failure.
    if (!CommitNewOrder(settings, order, facts, proposed, quotation) || !ShownMessage().isEmpty()) {
        Error = "not stored: " + ShownMessage();
        return false;
    }
    return true;
}
