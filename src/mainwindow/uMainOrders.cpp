// Loading the orders: the list of the tree by tab, sort, status filters and search, the
// whole database for the archive, a report period, and one order again after an edit.
//
// A load costs a fixed number of statements whatever the number of orders: the orders
// (two for the sort "orders then quotations"), all items, the open memos and, during a
// search, one per detail group. Items find their order, and orders their memo flag and
// search matches, through hash tables.

#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "DateTimeUtils.h"
#include "uMain.h"
#include "uScopeGuards.h"

#include <cmath>
#include <functional>
#include <optional>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTreeWidget>
#include <QVariant>
#include <unordered_map>
#include <unordered_set>

namespace {

const char* const OrderLoadError =
    "An Error occurred while PROGRAM_NAME was loading the Order Information.";
const char* const ItemLoadError =
    "An Error occurred while PROGRAM_NAME was loading the Order Item Information.";

enum TTreeTab { TabAll = 0, TabOrders = 1, TabQuotations = 2 };

using TOrderSet = std::unordered_set<int>;

QSqlQuery NewQuery()
{
    QSqlQuery query = dmOrders ? dmOrders->NewQuery() : QSqlQuery();
    // Rows are read once, front to back: nothing needs to be kept behind the cursor.
    query.setForwardOnly(true);
    return query;
}

bool Run(QSqlQuery& Query, const QString& Sql, const std::function<void(QSqlQuery&)>& Bind)
{
    if (!Query.prepare(Sql))
        return false;
    if (Bind)
        Bind(Query);
    return Query.exec();
}

bool Failed(const QSqlQuery& Query)
{
    return Query.lastError().type() != QSqlError::NoError;
}

// Only the letters A to Z are folded, as the search has always compared.
QString AsciiLower(const QString& Text)
{
    QString lowered = Text;
    for (QChar& c : lowered) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}

bool ContainsTerm(const QString& Text, const QString& LoweredTerm)
{
    return !LoweredTerm.isEmpty() && AsciiLower(Text).contains(LoweredTerm);
}

// The search in force, ready to be tested against many orders: the term, the groups
// ticked, and the orders whose items, memos or e-mails contain the term.
struct TSearch {
    QString Term; // lowered
    bool OrderDetails = false;
    bool CustomerDetails = false;
    bool ItemDetails = false;
    bool Memos = false;
    bool Emails = false;
    TOrderSet ItemMatches;
    TOrderSet MemoMatches;
    TOrderSet EmailMatches;
};

// A group of search details kept in rows of their own: a statement whose first column is
// the order's key and whose other columns are the texts searched.
struct TDetailGroup {
    const char* Sql;
    const char* KeyColumn;
    bool HasWhere;
};
const TDetailGroup ItemGroup = {"select OrderItems.QuillmarkID, Products.OrderCode, "
                                "Products.Description from OrderItems,Products\n"
                                "where OrderItems.ProductID = Products.ProductID",
                                "OrderItems.QuillmarkID", true};
const TDetailGroup MemoGroup = {"select OrderID, TaskShort from Tasks", "OrderID", false};
const TDetailGroup EmailGroup = {"select OrderID, \"To\", \"From\", CC, BCC, Title, Body, "
                                 "HTMLBody, FileAttachments from EmailStore",
                                 "OrderID", false};

// The orders (or only OrderID, when it is not -1) having a row of the group that contains
// the term. A failure matches nothing.
TOrderSet OrdersContaining(const TDetailGroup& Group, const QString& Term, int OrderID)
{
    TOrderSet found;
    QString sql = QString::fromLatin1(Group.Sql);
    if (OrderID != -1)
        sql += (Group.HasWhere ? "\nand " : "\nwhere ") + QLatin1String(Group.KeyColumn) +
               " = :p_OrderID";
    QSqlQuery query = NewQuery();
    if (!Run(query, sql, [OrderID](QSqlQuery& q) {
            if (OrderID != -1)
                q.bindValue(":p_OrderID", OrderID);
        }))
        return found;
    const int columns = query.record().count();
    while (query.next()) {
        const int key = query.value(0).toInt();
        if (found.count(key))
            continue;
        for (int column = 1; column < columns; ++column) {
            if (ContainsTerm(query.value(column).toString(), Term)) {
                found.insert(key);
                break;
            }
        }
    }
    return found;
}

// The search of Options, with the detail groups read for every order (OrderID -1) or for
// one.
TSearch PrepareSearch(const TOrderSearch& Options, int OrderID)
{
    TSearch search;
    search.Term = AsciiLower(Options.Term);
    search.OrderDetails = Options.OrderDetails;
    search.CustomerDetails = Options.CustomerDetails;
    search.ItemDetails = Options.ItemDetails;
    search.Memos = Options.Memos;
    search.Emails = Options.Emails;
    if (search.Term.isEmpty())
        return search;
    if (search.ItemDetails)
        search.ItemMatches = OrdersContaining(ItemGroup, search.Term, OrderID);
    if (search.Memos)
        search.MemoMatches = OrdersContaining(MemoGroup, search.Term, OrderID);
    if (search.Emails)
        search.EmailMatches = OrdersContaining(EmailGroup, search.Term, OrderID);
    return search;
}

bool Matches(const TSearch& Search, const TOrder& Order)
{
    const auto any = [&Search](std::initializer_list<const QString*> Texts) {
        for (const QString* text : Texts)
            if (ContainsTerm(*text, Search.Term))
                return true;
        return false;
    };
    const TOrder& o = Order;
    if (Search.OrderDetails &&
        any({&o.InternalOrderNo, &o.CustomerOrderNo, &o.DeliveryCourier, &o.TrackingNumber,
             &o.OrderNoteEntry, &o.OrderName, &o.AuthorisedBy, &o.PaymentMethod,
             &o.DeliveryPriceDescription, &o.SellerName, &o.QuoteNumber, &o.CustomerReference}))
        return true;
    if (Search.CustomerDetails && any({&o.AccountNumber,   &o.FullName,
                                       &o.CompanyName,     &o.EmailAddress,
                                       &o.Salutation,      &o.FaxNumber,
                                       &o.MobilePhone,     &o.HomePhone,
                                       &o.WorkExtension,   &o.WorkPhone,
                                       &o.Country,         &o.Region,
                                       &o.PostalCode,      &o.City,
                                       &o.Address1,        &o.Address2,
                                       &o.Address3,        &o.InvoiceCountry,
                                       &o.InvoiceRegion,   &o.InvoicePostalCode,
                                       &o.InvoiceCity,     &o.InvoiceAddress1,
                                       &o.InvoiceAddress2, &o.InvoiceAddress3,
                                       &o.LastName,        &o.FirstName,
                                       &o.Title,           &o.VATNumber,
                                       &o.Notes,           &o.WebSite}))
        return true;
    return (Search.ItemDetails && Search.ItemMatches.count(o.OrderID)) ||
           (Search.Memos && Search.MemoMatches.count(o.OrderID)) ||
           (Search.Emails && Search.EmailMatches.count(o.OrderID));
}

// The orders with a memo not yet completed (or only OrderID's, when it is not -1). A
// failure gives none: the flag only decides a picture.
TOrderSet OrdersWithOpenMemos(int OrderID = -1)
{
    TOrderSet found;
    QSqlQuery query = NewQuery();
    QString sql = "select distinct OrderID from Tasks where Completed = 0";
    if (OrderID != -1)
        sql += " and OrderID = :p_OrderID";
    if (!Run(query, sql, [OrderID](QSqlQuery& q) {
            if (OrderID != -1)
                q.bindValue(":p_OrderID", OrderID);
        }))
        return found;
    while (query.next())
        found.insert(query.value(0).toInt());
    return found;
}

// Appends the orders of one statement to List, keeping those Keep accepts (all without
// Keep). False after the order message when the statement failed; the orders read before
// the failure stay.
bool ReadOrders(const QString& Sql, TOrderList& List, const TOrderSet& OpenMemos,
                const std::function<bool(const TOrder&)>& Keep,
                const std::function<void(QSqlQuery&)>& Bind = {})
{
    QSqlQuery query = NewQuery();
    if (Run(query, Sql, Bind)) {
        const TOrderRowReader reader(query.record());
        while (query.next()) {
            auto order = std::make_unique<TOrder>();
            reader.Read(*order, query);
            order->HasOpenMemos = OpenMemos.count(order->OrderID) != 0;
            order->ChartLoaded = false;
            if (!Keep || Keep(*order))
                List.push_back(std::move(order));
        }
        if (!Failed(query))
            return true;
    }
    ShowMessageBox(TranslateText(OrderLoadError));
    return false;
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
    QSqlQuery query = NewQuery();
    if (Run(query, ItemSelectSql() + "\norder by OrderItems.OrderItemsID", {})) {
        const TItemRowReader reader(query.record());
        while (query.next()) {
            const auto found = byKey.find(reader.OrderID(query));
            if (found == byKey.end())
                continue;
            TOrder& order = *found->second;
            auto item = std::make_unique<TOrderItem>(&order);
            reader.Read(*item, query);
            item->ChartLoaded = order.ChartLoaded;
            order.Items.push_back(std::move(item));
        }
        if (!Failed(query))
            return true;
    }
    ShowMessageBox(TranslateText(ItemLoadError));
    return false;
}

// The statements of the order list, run one after the other, and whether the completed
// and cancelled settings still have to be applied to what they return.
struct TOrderStatements {
    QStringList Sql;
    bool FilterAfterReading = true;
};

// Equal sort keys keep a fixed order (the order's key in the sort's direction). Names sort
// without regard to case; Yes/No columns may hold 1 or -1 for true, so they are compared
// as "<> 0": ascending then lists false first, i.e. orders before quotations and unpaid
// before paid.
TOrderStatements OrderStatements(int Sort, int Tab, bool ShowCompleted, bool ShowCancelled)
{
    const QString base = OrderSelectSql();
    QString tab;
    if (Tab == TabOrders)
        tab = "\nand Quillmark.Quote = 0";
    else if (Tab == TabQuotations)
        tab = "\nand Quillmark.Quote <> 0";
    const QString newestFirst =
        "\norder by Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc";

    TOrderStatements statements;
    switch (Sort) {
    case 1: {
        QString sql = base;
        if (!ShowCompleted)
            sql += "\nand Quillmark.OrderCompleted = 0";
        if (!ShowCancelled)
            sql += "\nand Quillmark.OrderCancelled = 0";
        statements.Sql << sql + tab + "\norder by Quillmark.OrderDueDate, Quillmark.OrderID";
        statements.FilterAfterReading = false;
        return statements;
    }
    case 4:
        if (Tab != TabQuotations)
            statements.Sql << base + "\nand Quillmark.Quote = 0" + newestFirst;
        if (Tab != TabOrders)
            statements.Sql << base + "\nand Quillmark.Quote <> 0" + newestFirst;
        return statements;
    case 0:
        statements.Sql << base + tab + newestFirst;
        return statements;
    case 2:
        statements.Sql << base + tab +
                              "\norder by Customers.CompanyName COLLATE NOCASE Asc, "
                              "Quillmark.OrderID";
        return statements;
    case 5:
        statements.Sql << base + tab +
                              "\norder by Quillmark.CustomerOrderNo COLLATE NOCASE Desc, "
                              "Quillmark.QuoteNumber COLLATE NOCASE Desc, Quillmark.OrderID Desc";
        return statements;
    case 6:
        statements.Sql << base + tab +
                              "\norder by Quillmark.QuoteNumber COLLATE NOCASE Desc, "
                              "Quillmark.CustomerOrderNo COLLATE NOCASE Desc, "
                              "Quillmark.OrderID Desc";
        return statements;
    case 7:
        statements.Sql << base + tab +
                              "\norder by (Quillmark.Quote <> 0), (Quillmark.OrderPaid <> 0), "
                              "Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc";
        return statements;
    default:
        statements.Sql << base + tab +
                              "\norder by Quillmark.OrderName COLLATE NOCASE Asc, "
                              "Quillmark.OrderID";
        return statements;
    }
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

    // Pointers into the list go before the list does.
    CurrentOrder = nullptr;
    OrderChart = EmptyOrderChart_.get();
    FreeObjectListItems(Orders);
    OrderIndexStale_ = true;

    if (!KeepView) {
        if (EmptyOrderChart_)
            EmptyOrderChart_->ClearStages();
        treePurchaseOrders->hide();
        panDatabaseLoading->show();
        lblLoadingStatus->setText(TranslateText("Loading your Orders..."));
        pbLoading->setRange(0, 100);
        pbLoading->setValue(0);
        panDatabaseLoading->repaint();
    }

    const TOrderStatements statements =
        OrderStatements(Options.Sort, Options.Tab, Options.ShowCompleted, Options.ShowCancelled);
    const TSearch search = Options.Search ? PrepareSearch(*Options.Search, -1) : TSearch();
    const bool filter = statements.FilterAfterReading;
    const auto keep = [&](const TOrder& Order) {
        if (filter && ((!Options.ShowCompleted && Order.OrderCompleted) ||
                       (!Options.ShowCancelled && Order.OrderCancelled)))
            return false;
        return !Options.Search || Matches(search, Order);
    };

    const TOrderSet openMemos = OrdersWithOpenMemos();
    bool ok = true;
    for (const QString& sql : statements.Sql)
        ok = ReadOrders(sql, Orders, openMemos, keep) && ok;
    ok = ReadItems(Orders) && ok;
    for (const auto& order : Orders)
        CalculateOrderTotals(*order);

    if (!KeepView)
        panDatabaseLoading->hide();
    LastOrdersLoadTime = Now();
    if (!KeepView)
        EnableSearchControls();
    return ok;
}

bool TfrmMainQML::LoadAllOrdersInto(std::vector<std::unique_ptr<TOrder>>& List)
{
    if (&List == &Orders) {
        CurrentOrder = nullptr;
        OrderChart = EmptyOrderChart_.get();
        OrderIndexStale_ = true;
    }
    FreeObjectListItems(List);
    const TOrderSet openMemos = OrdersWithOpenMemos();
    const bool ordersRead = ReadOrders(OrderSelectSql(), List, openMemos, {});
    const bool itemsRead = ReadItems(List);
    return ordersRead && itemsRead;
}

bool TfrmMainQML::LoadOrdersForPeriod(const TOrderPeriod& Period)
{
    const QString department = Period.Department.toLower();
    FreeObjectListItems(ReportOrders);

    QString sql = OrderSelectSql() + "\nand Quillmark.OrderCreationDate >= :p_StartDate"
                                     "\nand Quillmark.OrderCreationDate < :p_EndDate";
    sql += Period.Quotations ? "\nand Quillmark.Quote <> 0" : "\nand Quillmark.Quote = 0";
    if (Period.CustomerID != -1)
        sql += "\nand Quillmark.CustomerID = :p_CustomerID";
    sql += "\norder by Quillmark.OrderCreationDate Asc, Quillmark.OrderID";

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
            return Order.DepartmentCode.toLower().contains(department);
        case TPeriodOrders::All:
            break;
        }
        return true;
    };
    const TOrderSet openMemos = OrdersWithOpenMemos();
    ReadOrders(sql, ReportOrders, openMemos, keep, [&](QSqlQuery& Query) {
        Query.bindValue(":p_StartDate", firstDay);
        Query.bindValue(":p_EndDate", dayAfter);
        if (Period.CustomerID != -1)
            Query.bindValue(":p_CustomerID", Period.CustomerID);
    });
    ReadItems(ReportOrders);
    for (const auto& order : ReportOrders)
        CalculateOrderTotals(*order);
    return true;
}

bool TfrmMainQML::ReloadOrderById(int OrderID, TOrder& Order)
{
    QSqlQuery query = dmOrders ? dmOrders->Query(qryOrderDetailsByOrderID) : QSqlQuery();
    query.bindValue(":P_OrderID", OrderID);
    if (!query.exec() || !query.next()) {
        ShowMessageBox(TranslateText("Error while obtaining Order Information by Order ID"));
        return false;
    }

    // The items are read aside first: a failure then leaves Order as it was, not half new.
    std::vector<std::unique_ptr<TOrderItem>> items;
    QSqlQuery itemQuery = NewQuery();
    bool itemsRead = Run(itemQuery,
                         ItemSelectSql() + "\nand OrderItems.QuillmarkID = :p_QuillmarkID"
                                           "\norder by OrderItems.OrderItemsID",
                         [OrderID](QSqlQuery& q) { q.bindValue(":p_QuillmarkID", OrderID); });
    if (itemsRead) {
        const TItemRowReader reader(itemQuery.record());
        while (itemQuery.next()) {
            auto item = std::make_unique<TOrderItem>(&Order);
            reader.Read(*item, itemQuery);
            items.push_back(std::move(item));
        }
        itemsRead = !Failed(itemQuery);
    }
    if (!itemsRead) {
        ShowMessageBox(TranslateText(ItemLoadError));
        return false;
    }

    TOrderRowReader(query.record()).Read(Order, query);
    query.finish();
    Order.HasOpenMemos = OrdersWithOpenMemos(OrderID).count(OrderID) != 0;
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
    return ContainsTerm(Text, AsciiLower(SearchTerm));
}

void TfrmMainQML::DisableSearchControls()
{
    for (QWidget* control :
         {static_cast<QWidget*>(txtOrderTreeFindFast), static_cast<QWidget*>(lblOrderTreeFindFast),
          static_cast<QWidget*>(btnOrderTreeSearch)})
        control->setEnabled(false);
    tbsSearch->menuAction()->setEnabled(false);
}

void TfrmMainQML::EnableSearchControls()
{
    for (QWidget* control :
         {static_cast<QWidget*>(txtOrderTreeFindFast), static_cast<QWidget*>(lblOrderTreeFindFast),
          static_cast<QWidget*>(btnOrderTreeSearch)})
        control->setEnabled(true);
    tbsSearch->menuAction()->setEnabled(true);
}
