// Loading the orders: the list of the tree by tab, sort, status filters and search, the
// whole database for the archive, a report period, and one order again after an edit.
// The rows come from the order-list store; items find their order, and orders their memo
// flag and search matches, through hash tables.

#include "core/uClasses.h"
#include "core/uOrderListModel.h"
#include "core/uOrderSession.h"
#include "core/uOrderTotals.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "DateTimeUtils.h"
#include "FoldedText.h"
#include "uMain.h"
#include "uOrderSearchCommands.h"
#include "uScopeGuards.h"

#include <cmath>
#include <functional>
#include <optional>
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <QTreeView>
#include <span>
#include <unordered_map>

namespace {

const char* const OrderLoadError =
    "An Error occurred while PROGRAM_NAME was loading the Order Information.";
const char* const ItemLoadError =
    "An Error occurred while PROGRAM_NAME was loading the Order Item Information.";

// An empty term is no search, so it matches nothing.
bool ContainsTerm(const QString& Text, const QString& Term)
{
    return !Term.isEmpty() && ContainsFolded(Text, Term);
}

// The search in force, ready to be tested against many orders: the term, the groups
// ticked, and the orders whose items, memos or e-mails contain the term.
struct TSearch {
    QString Term;
    bool OrderDetails = false;
    bool CustomerDetails = false;
    bool ItemDetails = false;
    bool Memos = false;
    bool Emails = false;
    TOrderKeys ItemMatches;
    TOrderKeys MemoMatches;
    TOrderKeys EmailMatches;
};

// The search of Options, with the detail groups read for every order (OrderID -1) or for
// one.
TSearch PrepareSearch(const TOrderSearch& Options, int OrderID)
{
    TSearch search;
    search.Term = Options.Term;
    search.OrderDetails = Options.OrderDetails;
    search.CustomerDetails = Options.CustomerDetails;
    search.ItemDetails = Options.ItemDetails;
    search.Memos = Options.Memos;
    search.Emails = Options.Emails;
    if (search.Term.isEmpty())
        return search;
    const auto containing = [&search, OrderID](TOrderDetails Group) {
        return OrderListStore::OrdersWithDetail(
            SharedConnection(), Group, OrderID, search.Term,
            [&search](const QString& Text) { return ContainsTerm(Text, search.Term); });
    };
    if (search.ItemDetails)
        search.ItemMatches = containing(TOrderDetails::Items);
    if (search.Memos)
        search.MemoMatches = containing(TOrderDetails::Memos);
    if (search.Emails)
        search.EmailMatches = containing(TOrderDetails::Emails);
    return search;
}

bool Matches(const TSearch& Search, const TOrder& Order)
{
    const auto any = [&Search, &Order](std::span<const TOrderText> Texts) {
        for (const TOrderText text : Texts)
            if (ContainsTerm(Order.*text, Search.Term))
                return true;
        return false;
    };
    if (Search.OrderDetails && any(OrderListStore::OrderSearchTexts()))
        return true;
    if (Search.CustomerDetails && any(OrderListStore::CustomerSearchTexts()))
        return true;
    const TOrder& o = Order;
    return (Search.ItemDetails && Search.ItemMatches.count(o.OrderID)) ||
           (Search.Memos && Search.MemoMatches.count(o.OrderID)) ||
           (Search.Emails && Search.EmailMatches.count(o.OrderID));
}

// Reads orders into List, keeping those Keep accepts (all without Keep), each with its
// memo flag. False after the order message when a statement failed; the orders read
// before the failure stay.
bool ReportedOrderRead(const TStoreResult& Read)
{
    if (Read.Ok())
        return true;
    ShowMessageBox(TranslateText(OrderLoadError));
    return false;
}

TOrderRow AppendTo(TOrderList& List, const TOrderKeys& OpenMemos,
                   const std::function<bool(const TOrder&)>& Keep)
{
    return [&List, &OpenMemos, Keep](const TReadOrder& Read) {
        auto order = std::make_unique<TOrder>();
        Read(*order);
        order->HasOpenMemos = OpenMemos.count(order->OrderID) != 0;
        order->ChartLoaded = false;
        if (!Keep || Keep(*order))
            List.push_back(std::move(order));
    };
}

// Empties the items of every order of List and attaches the items of the database to
// their orders, in the order of the items' keys. Items of orders not in List are passed
// over. False after the item message when the query failed.
bool ReadItems(TOrderList& List)
{
    std::unordered_map<int, TOrder*> byKey;
    byKey.reserve(List.size());
    for (const auto& order : List) {
        if (!order)
            continue;
        order->Items.clear();
        // The first order of a key takes its items, as a search from the front would.
        byKey.emplace(order->OrderID, order.get());
    }
    if (byKey.empty())
        return true;
    const TStoreResult read = OrderListStore::ReadItems(
        SharedConnection(), -1, [&byKey](int OrderID, const TReadItem& Read) {
            const auto found = byKey.find(OrderID);
            if (found == byKey.end())
                return;
            TOrder& order = *found->second;
            auto item = std::make_unique<TOrderItem>(&order);
            Read(*item);
            item->ChartLoaded = order.ChartLoaded;
            order.Items.push_back(std::move(item));
        });
    if (read.Ok())
        return true;
    ShowMessageBox(TranslateText(ItemLoadError));
    return false;
}

} // namespace

TOrderListOptions TfrmMainQML::OrderListOptions() const
{
    TOrderListOptions options{.Tab = std::max(OrderTreeTabs->currentIndex(), 0),
                              .Sort = 3,
                              .ShowCompleted = ShowCompletedOrders,
                              .ShowCancelled = ShowCancelledOrders};
    // The first ticked sort item in the order the loader has always tested them.
    for (const int value : {1, 4, 0, 2, 5, 6, 7}) {
        if (SortItems[std::size_t(value)]->isChecked()) {
            options.Sort = value;
            break;
        }
    }
    if (SearchActive)
        options.Search = TOrderSearch{.Term = SearchTerm,
                                      .OrderDetails = tbiSearchOrderDetails->isChecked(),
                                      .CustomerDetails = tbiSearchSupplierDetails->isChecked(),
                                      .ItemDetails = tbiSearchOrderItemDetails->isChecked(),
                                      .Memos = tbiSearchOrderMemos->isChecked(),
                                      .Emails = tbiSearchOrderEmails->isChecked()};
    return options;
}

bool TfrmMainQML::LoadOrders(bool KeepView)
{
    return LoadOrders(OrderListOptions(), KeepView);
}

bool TfrmMainQML::LoadOrders(const TOrderListOptions& Options, bool KeepView)
{
    // Nothing here lets events through, but a message box runs a modal loop: a reload
    // started from there would free the list being read.
    if (LoadingOrders_)
        return false;
    const TScopedFlag loading(LoadingOrders_);
    const TBusyCursor busy;
    if (!KeepView)
        DisableSearchControls();

    // Pointers into the list go before the list does; the view sees the list empty
    // meanwhile, and its emptied selection does nothing.
    const TScopedFlag emptied(TreeRebuilding);
    CurrentOrder = nullptr;
    ShownOrder = nullptr;
    OrderChart = EmptyOrderChart_.get();
    OrderList->ResetOrders({});

    if (!KeepView) {
        ClearOrderSummary();
        if (EmptyOrderChart_)
            EmptyOrderChart_->ClearStages();
        treePurchaseOrders->hide();
        panDatabaseLoading->show();
        lblLoadingStatus->setText(TranslateText("Loading your Orders..."));
        pbLoading->setRange(0, 100);
        pbLoading->setValue(0);
        panDatabaseLoading->repaint();
    }

    const TSearch search = Options.Search ? PrepareSearch(*Options.Search, -1) : TSearch();
    std::function<bool(const TOrder&)> keep;
    if (Options.Search)
        keep = [&search](const TOrder& Order) {
            return Matches(search, Order);
        };

    const QSqlDatabase database = SharedConnection();
    const TOrderKeys openMemos = OrderListStore::OrdersWithOpenMemos(database);
    TOrderList orders;
    bool ok = ReportedOrderRead(
        OrderListStore::ReadList(database, Options, AppendTo(orders, openMemos, keep)));
    ok = ReadItems(orders) && ok;
    for (const auto& order : orders)
        CalculateOrderTotals(*order);
    OrderList->ResetOrders(std::move(orders));
    Session->AnnounceListReloaded();

    if (!KeepView)
        panDatabaseLoading->hide();
    LastOrdersLoadTime = Now();
    if (!KeepView)
        EnableSearchControls();
    return ok;
}

bool TfrmMainQML::LoadAllOrdersInto(TOrderList& List)
{
    FreeObjectListItems(List);
    const QSqlDatabase database = SharedConnection();
    const TOrderKeys openMemos = OrderListStore::OrdersWithOpenMemos(database);
    const bool ordersRead =
        ReportedOrderRead(OrderListStore::ReadAll(database, AppendTo(List, openMemos, {})));
    const bool itemsRead = ReadItems(List);
    return ordersRead && itemsRead;
}

bool TfrmMainQML::LoadOrdersForPeriod(const TOrderPeriod& Period)
{
    FreeObjectListItems(ReportOrders);

    // Whole days: from the start day's midnight to the midnight after the end day, so an
    // order of the end day's last minute is in and one of the next midnight is out.
    const TDateTime firstDay = std::trunc(Period.Start);
    const TDateTime dayAfter = std::trunc(Period.End) + 1;
    const TDateTime now = Now();
    const auto keep = [&](const TOrder& Order) {
        const bool open = !Order.OrderCancelled && !Order.OrderCompleted;
        switch (Period.Keep) {
        case TPeriodOrders::Open:
            return open;
        case TPeriodOrders::Overdue:
            return open && now > Order.OrderDueDate;
        case TPeriodOrders::Cancelled:
            return Order.OrderCancelled;
        case TPeriodOrders::OfDepartment:
            return ContainsFolded(Order.DepartmentCode, Period.Department);
        case TPeriodOrders::All:
            break;
        }
        return true;
    };
    const QSqlDatabase database = SharedConnection();
    const TOrderKeys openMemos = OrderListStore::OrdersWithOpenMemos(database);
    ReportedOrderRead(OrderListStore::ReadPeriod(database,
                                                 {.From = firstDay,
                                                  .Before = dayAfter,
                                                  .Quotations = Period.Quotations,
                                                  .CustomerID = Period.CustomerID},
                                                 AppendTo(ReportOrders, openMemos, keep)));
    ReadItems(ReportOrders);
    for (const auto& order : ReportOrders)
        CalculateOrderTotals(*order);
    return true;
}

bool TfrmMainQML::ReloadOrderById(int OrderID, TOrder& Order)
{
    // The order and its items are read aside first: a failure then leaves Order as it was,
    // not half new.
    const QSqlDatabase database = SharedConnection();
    TOrderRecord row;
    const OrderListStore::TOneOrder found = OrderListStore::ReadOne(database, OrderID, row);
    if (!found.Found) {
        ShowMessageBox(TranslateText("Error while obtaining Order Information by Order ID"));
        return false;
    }
    std::vector<std::unique_ptr<TOrderItem>> items;
    const TStoreResult itemsRead =
        OrderListStore::ReadItems(database, OrderID, [&](int, const TReadItem& Read) {
            auto item = std::make_unique<TOrderItem>(&Order);
            Read(*item);
            items.push_back(std::move(item));
        });
    if (!itemsRead.Ok()) {
        ShowMessageBox(TranslateText(ItemLoadError));
        return false;
    }

    static_cast<TOrderRecord&>(Order) = row;
    Order.HasOpenMemos = OrderListStore::OrdersWithOpenMemos(database, OrderID).count(OrderID) != 0;
    Order.ChartLoaded = false;
    Order.Items.swap(items);
    FreeObjectListItems(items);
    CalculateOrderTotals(Order);
    return true;
}

bool TfrmMainQML::OrderMatchesSearch(const TOrder& Order) const
{
    const std::optional<TOrderSearch> search = OrderListOptions().Search;
    return !search || Matches(PrepareSearch(*search, Order.OrderID), Order);
}

bool TfrmMainQML::TextMatchesSearch(const QString& Text) const
{
    return ContainsTerm(Text, SearchTerm);
}

void TfrmMainQML::DisableSearchControls()
{
    SetOrderSearchControlsEnabled(*this, false);
}

void TfrmMainQML::EnableSearchControls()
{
    SetOrderSearchControlsEnabled(*this, true);
}
