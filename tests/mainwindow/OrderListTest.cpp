/*
 * Exercises the main window's order list against a test database: reading orders with a given tab,
 * sort, status filter or search, building the tree from them, and keeping the selection and its
 * chart in step when the data changes. A test inserts rows, calls a window method such as
 * ReloadOrders, LoadOrders or ReloadOrderById, then compares the Orders list, the tree's rows and
 * the selected order with what the rows imply. Order IDs link the database, the list and the tree,
 * while CurrentOrder and OrderChart point at objects held by the list. Replies to message boxes
 * are queued on answerer_ before the call that shows them.
 */
#include "core/uClasses.h"
#include "core/uOrderListModel.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DocumentTestOrders.h"
#include "IsolatedText.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "reports/uReportOrderDetails.h"
#include "reports/uReportPurchaseOrders.h"
#include "reports/uReportRun.h"
#include "RichText.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeView>
#include <QUrl>

namespace {

// 2026-03-15 10:30, the tests' clock, as a day count.
constexpr double Today = 46096.4375;

// The icon the tree's delegate draws in a cell.
QIcon DrawnIcon(const QTreeView& Tree, const QModelIndex& Cell)
{
    // initStyleOption is protected in QStyledItemDelegate, so the pointer to it has to be named
    // through a derived class. Its type still belongs to the base class, which lets it be applied
    // to the tree's own delegate although that is no Peek. The call stays virtual, so an override
    // in the real delegate is the one that runs.
    struct Peek : QStyledItemDelegate {
        static void Init(const QStyledItemDelegate& Delegate, QStyleOptionViewItem& Option,
                         const QModelIndex& Index)
        {
            (Delegate.*&Peek::initStyleOption)(&Option, Index);
        }
    };
    // The cast gives null for a delegate that is no QStyledItemDelegate. The null icon returned
    // then makes the caller's check fail instead of crashing the test.
    const auto* delegate =
        qobject_cast<const QStyledItemDelegate*>(Tree.itemDelegateForIndex(Cell));
    if (!delegate)
        return {};
    QStyleOptionViewItem option;
    Peek::Init(*delegate, option, Cell);
    // The icon counts only when the delegate has also set the decoration flag, since a style draws
    // no icon without it.
    return option.features.testFlag(QStyleOptionViewItem::HasDecoration) ? option.icon : QIcon();
}

// A window shown as at start-up, on the test's database, with the orders loaded by the test.
class OrderListTest : public MainWindowFixture {
protected:
    // An ASSERT that fails in the base SetUp returns from that function only, so the failure has
    // to be asked for here before the database is used. The category must exist before AddItem is
    // called, as each product it makes is put in category_.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        category_ = AddTestCategory("Parts");
    }

    // While sample orders are offered every order is listed, whatever the status filters.
    QByteArray SettingsFileText() const override
    {
        return MainWindowFixture::SettingsFileText() + "SampleOrdersCheckbox=0\r\n";
    }

    // Adds an item together with a new product for it, described as "About " and the code, and
    // returns the item's ID, not the product's. Quantity and Price are inserted into Columns last,
    // so they replace values of the same name passed there.
    int AddItem(int Order, const QString& Code, int Quantity, double Price,
                QVariantMap Columns = {}) const
    {
        const int product =
            AddTestProduct(Code, {{"Description", "About " + Code}, {"CategoryID", category_}});
        Columns.insert({{"Quantity", Quantity}, {"Price", Price}});
        return AddTestItem(Order, product, Columns);
    }

    // Reads the names from the window's list, not from the tree. A test that also cares about the
    // rows has to call ExpectTreeMatchesList as well.
    QStringList Listed() const
    {
        QStringList names;
        for (const auto& order : window_->Orders)
            names << order->OrderName;
        return names;
    }

    // Every row leads to the order at its own position in the list.
    void ExpectTreeMatchesList() const
    {
        // The counts are compared with ASSERT because the loop indexes Orders by tree row and
        // would run past its end if the tree had more rows. The orders are then compared by
        // address, so a row leading to an equal copy would fail.
        ASSERT_EQ(OrderTreeRows::Count(*window_), int(window_->Orders.size()));
        for (int i = 0; i < OrderTreeRows::Count(*window_); ++i)
            EXPECT_EQ(window_->OrderOfNode(OrderTreeRows::At(*window_, i)),
                      window_->Orders[std::size_t(i)].get());
    }

    // The item row at Row under an order row, its rows made first.
    QModelIndex ItemRow(const QModelIndex& OrderRow, int Row) const
    {
        OrderTreeRows::ItemCount(*window_, OrderRow);
        return OrderRow.model()->index(Row, 0, OrderRow);
    }

    // The OrderItemsIDs of the item rows the view shows under the order OrderID.
    QList<int> ShownItems(int OrderID) const
    {
        // An order the tree does not show gives an empty list, the same as an order with no item
        // rows. Tests that expect an item to be absent therefore check separately whether the
        // order itself is shown.
        const QModelIndex order = window_->OrderNode(OrderID);
        QList<int> items;
        if (!order.isValid())
            return items;
        for (int row = 0; row < OrderTreeRows::ItemCount(*window_, order); ++row)
            items << ItemRow(order, row).data(OrderItemIDRole).toInt();
        return items;
    }

    void Select(int Row) const { OrderTreeRows::Select(*window_, Row); }

    // The ID of the "Parts" category, set by SetUp and given to the products that AddItem makes.
    int category_ = 0;
};

// Six orders and quotations whose columns put them in a different order for every sort,
// with names and numbers whose letter case would change a binary sort.
class OrderListSortTest : public OrderListTest {
protected:
    // The creation dates run Figs, Cherries, Apples, dates, bananas, pears from newest to oldest,
    // and the due dates Figs, bananas, Apples, pears, Cherries, dates from earliest to latest. A
    // change to one value here can alter several expected lists in the tests below. The orphan has
    // the newest creation date of all, 45006, so it would stand first in the newest-first lists if
    // it were let in.
    void SetUp() override
    {
        OrderListTest::SetUp();
        struct Row {
            const char* Name;
            bool Quote;
            double Created;
            double Due;
            const char* Company;
            const char* CustomerOrderNo;
            const char* QuoteNumber;
            bool Paid;
            bool Completed;
            bool Cancelled;
        };
        // The mixed case is deliberate data: a binary sort would put "Beta Ltd" before "alpha
        // Ltd", and in a descending sort "c-100" before "C-300" and "q-1" before "Q-2". Figs is a
        // quotation that also has a customer order number, so it takes part in both number sorts.
        const Row rows[] = {
            {"pears", false, 45000, 45010, "Beta Ltd", "c-100", "", false, false, false},
            {"Apples", false, 45003, 45005, "alpha Ltd", "C-300", "", true, false, false},
            {"bananas", false, 45001, 45002, "delta Ltd", "C-200", "", false, true, false},
            {"Cherries", false, 45004, 45020, "Gamma Ltd", "C-050", "", false, false, true},
            {"dates", true, 45002, 45030, "Epsilon", "", "Q-2", false, false, false},
            {"Figs", true, 45005, 45001, "beta two", "R-1", "q-1", false, false, false},
        };
        for (const Row& row : rows) {
            const int customer = AddTestCustomer(QString("Buyer of ") + row.Name, row.Company);
            AddTestOrder(customer, {{"OrderName", row.Name},
                                    {"Quote", int(row.Quote)},
                                    {"OrderCreationDate", row.Created},
                                    {"OrderDueDate", row.Due},
                                    {"CustomerOrderNo", row.CustomerOrderNo},
                                    {"QuoteNumber", row.QuoteNumber},
                                    {"OrderPaid", int(row.Paid)},
                                    {"OrderCompleted", int(row.Completed)},
                                    {"OrderCancelled", int(row.Cancelled)}});
        }
        // Its customer has gone: it is never listed.
        AddTestOrder(9999, {{"OrderName", "orphan"}, {"OrderCreationDate", 45006.0}});
    }
};

// Runs one set of six orders through combinations of tab, sort and status filter, and checks both
// the names listed and that the tree has the same orders in the same places.
TEST_F(OrderListSortTest, TabSortAndStatusFiltersGiveTheListedOrder)
{
    // Tab 0 lists orders and quotations together, 1 orders alone and 2 quotations alone. Sort is
    // an index into the window's SortItems.
    struct Case {
        int Tab;
        int Sort;
        bool ShowCompleted;
        bool ShowCancelled;
        QStringList Expected;
    };
    // For sort 6, for example, the quotation numbers come first in descending order, Q-2 (dates)
    // and q-1 (Figs). The four orders have none, so they follow by customer order number: C-300,
    // C-200, c-100, C-050. With completed orders hidden, bananas drops out; with cancelled ones
    // hidden, Cherries does.
    const Case cases[] = {
        // Most recent entry at top.
        {0, 0, true, true, {"Figs", "Cherries", "Apples", "dates", "bananas", "pears"}},
        // Most overdue at top.
        {0, 1, true, true, {"Figs", "bananas", "Apples", "pears", "Cherries", "dates"}},
        // Customer A-Z, without regard to case.
        {0, 2, true, true, {"Apples", "pears", "Figs", "bananas", "dates", "Cherries"}},
        // Description A-Z, without regard to case.
        {0, 3, true, true, {"Apples", "bananas", "Cherries", "dates", "Figs", "pears"}},
        // Orders newest first, then quotations newest first.
        {0, 4, true, true, {"Cherries", "Apples", "bananas", "pears", "Figs", "dates"}},
        // Customer order number, then quotation number, both descending without case.
        {0, 5, true, true, {"Figs", "Apples", "bananas", "pears", "Cherries", "dates"}},
        {0, 6, true, true, {"dates", "Figs", "Apples", "bananas", "pears", "Cherries"}},
        // Orders before quotations, unpaid before paid, then newest first.
        {0, 7, true, true, {"Cherries", "bananas", "pears", "Apples", "Figs", "dates"}},
        // Tabs.
        {1, 0, true, true, {"Cherries", "Apples", "bananas", "pears"}},
        {2, 0, true, true, {"Figs", "dates"}},
        {1, 1, true, true, {"bananas", "Apples", "pears", "Cherries"}},
        {2, 4, true, true, {"Figs", "dates"}},
        {1, 7, true, true, {"Cherries", "bananas", "pears", "Apples"}},
        // Status filters, in the statement (sort 1) and after reading (the others).
        {0, 0, false, true, {"Figs", "Cherries", "Apples", "dates", "pears"}},
        {0, 1, true, false, {"Figs", "bananas", "Apples", "pears", "dates"}},
        {0, 1, false, false, {"Figs", "Apples", "pears", "dates"}},
        {0, 4, false, false, {"Apples", "pears", "Figs", "dates"}},
        {1, 2, false, false, {"Apples", "pears"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("tab %1, sort %2, completed %3, cancelled %4")
                         .arg(c.Tab)
                         .arg(c.Sort)
                         .arg(c.ShowCompleted)
                         .arg(c.ShowCancelled)
                         .toStdString());
        window_->SortItems[std::size_t(c.Sort)]->setChecked(true);
        window_->ShowCompletedOrders = c.ShowCompleted;
        window_->ShowCancelledOrders = c.ShowCancelled;
        window_->OrderTreeTabs->setCurrentIndex(c.Tab);
        // The explicit reload is needed because most cases keep the tab of the case before, and a
        // tab bar reports no change when it is given the index it already has.
        window_->ReloadOrders();
        EXPECT_EQ(Listed(), c.Expected);
        ExpectTreeMatchesList();
    }
}

// Two orders hold the same word in different places: Figs in a memo, dates in an e-mail title.
// Switching off one search option must then remove just the order that matched through it.
TEST_F(OrderListSortTest, SearchKeepsTheOrdersMatchingInTheTickedGroups)
{
    const int figs = Scalar("SELECT OrderID FROM Quillmark WHERE OrderName = 'Figs'").toInt();
    const int dates = Scalar("SELECT OrderID FROM Quillmark WHERE OrderName = 'dates'").toInt();
    InsertRow("Tasks", {{"OrderID", figs}, {"TaskShort", "Ring the WAREHOUSE"}});
    AddItem(dates, "WH-9", 1, 5, {});
    InsertRow("EmailStore", {{"OrderID", dates}, {"Title", "Warehouse closed"}});

    struct Case {
        const char* Term;
        const char* Unticked; // a search option switched off, or nullptr
        QStringList Expected;
    };
    // "warehouse" finds Figs by its memo and dates by its e-mail, so without the memo option only
    // dates is left. "wh-9" occurs only in an item of dates: leaving out e-mails changes nothing,
    // leaving out item details empties the list. "EPSILON" is the company of dates and "q-1" the
    // quotation number of Figs.
    const Case cases[] = {
        // Letters A to Z match without regard to case, in memos, items and e-mails.
        {"warehouse", nullptr, {"Figs", "dates"}},
        {"warehouse", "tbiSearchOrderMemos", {"dates"}},
        {"wh-9", "tbiSearchOrderEmails", {"dates"}},
        {"wh-9", "tbiSearchOrderItemDetails", {}},
        // Customer and order details.
        {"EPSILON", nullptr, {"dates"}},
        {"EPSILON", "tbiSearchSupplierDetails", {}},
        {"q-1", nullptr, {"Figs"}},
    };
    window_->SearchActive = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 without %2").arg(c.Term, c.Unticked).toStdString());
        // Each case sets every option afresh, so one switched off by the case before is on again.
        // A null Unticked settles the condition at its first half and is never compared with a
        // name.
        for (QAction* option : window_->tbsSearch->actions())
            option->setChecked(!c.Unticked || option->objectName() != c.Unticked);
        window_->SearchTerm = c.Term;
        window_->ReloadOrders();
        EXPECT_EQ(Listed(), c.Expected);
        // Orders that the load has let through must also pass the window's check of a single
        // order, so that the two cannot disagree about an order that is listed.
        for (const auto& order : window_->Orders)
            EXPECT_TRUE(window_->OrderMatchesSearch(*order));
    }
}

// Follows one order from its database rows to the list, the tree's cells and the chart. LoadOrders
// and BuildOrderTree are called separately here, so that the state between them, an order loaded
// with its chart still unread, can be checked.
TEST_F(OrderListTest, AnOrderLoadsWithItsItemsTotalsMemoFlagAndChart)
{
    // Two stages are given a text, and the chart is expected to have just these two, the first one
    // completed.
    const int states = InsertRow(
        "States", {{"State1Text", "Ordered"}, {"State1Completed", 1}, {"State2Text", "Delivered"}});
    const int customer = AddTestCustomer("Ann Archer", "Archer & Co");
    const int order = AddTestOrder(customer, {{"OrderName", "Shelves"},
                                              {"MasterStatesID", states},
                                              {"OrderCurrency", "£"},
                                              {"OrderDiscount", 10},
                                              {"DeliveryCost", 5},
                                              {"DeliveryTax1", 20},
                                              {"DeliveryTax1Used", 1},
                                              {"CustomerOrderNo", "C-7"},
                                              {"OrderDueDate", Today + 10}});
    AddItem(order, "SH-1", 3, 10, {{"Tax1Rate", 20}, {"Tax1Used", 1}, {"StockDecremented", 1}});
    AddItem(order, "SH-2", 1, 1234.5);
    // An item whose product has gone, and one whose product's category has gone: both stay.
    AddTestItem(order, 9999, {{"Quantity", 1}});
    AddTestItem(order, AddTestProduct("X", {{"CategoryID", 9999}}), {{"Quantity", 1}});
    InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "Call back"}, {"Completed", 0}});

    ASSERT_TRUE(window_->LoadOrders(false));
    ASSERT_EQ(window_->Orders.size(), 1u);
    const TOrder& loaded = *window_->Orders[0];
    EXPECT_EQ(loaded.FullName, "Ann Archer");
    EXPECT_EQ(loaded.CustomerID, customer);
    EXPECT_TRUE(loaded.HasOpenMemos);
    ASSERT_EQ(loaded.Items.size(), 4u);
    EXPECT_EQ(loaded.Items[0]->OrderCode, "SH-1");
    EXPECT_EQ(loaded.Items[0]->CategoryName, "Parts");
    EXPECT_TRUE(loaded.Items[0]->StockDecremented);
    // 3 x 10 is 30, less the order's discount of 10 per cent. The discount is already in the
    // item's net total, and the tax of 5.4 is 20 per cent of the reduced 27.
    EXPECT_DOUBLE_EQ(loaded.Items[0]->NetTotal, 27);
    // Items 27 + 1111.05, delivery 5 before its tax; tax 5.4 on the items and 1 on delivery.
    EXPECT_NEAR(loaded.NetTotal, 1143.05, 1e-9);
    // 1143.05 net, plus 5.4 and 1 of tax. The sums are compared within a small tolerance because
    // amounts such as 1111.05 have no exact binary form.
    EXPECT_NEAR(loaded.GrossTotal, 1149.45, 1e-9);
    // Loading the list does not read the charts. An order's chart is read once the order is
    // selected, which BuildOrderTree brings about below.
    EXPECT_FALSE(loaded.ChartLoaded);

    ASSERT_TRUE(window_->BuildOrderTree());
    const QModelIndex node = OrderTreeRows::At(*window_, 0);
    // The order's cell shows its net total with two decimals, while an item's cell shows the
    // item's net total, after discount, with three. The second item's 1234.5 less 10 per cent thus
    // appears as 1,111.050.
    EXPECT_EQ(OrderTreeRows::Cell(node, OrderTreeColumn::Order),
              "<html><font color=\"clNavy\">C-7</font><br><font color=clGray>£1,143.05</font>");
    const QModelIndex item = ItemRow(node, 1);
    EXPECT_EQ(OrderTreeRows::Cell(item, OrderTreeColumn::Name),
              "<html><font color=\"clGray\">1 x SH-2, About SH-2</font>");
    EXPECT_EQ(OrderTreeRows::Cell(item, OrderTreeColumn::Order),
              "<html><font color=clGray>£1,111.050</font>");
    EXPECT_TRUE(OrderTreeRows::Cell(node, OrderTreeColumn::UnpaidImage).contains("\"Unpaid\""));
    EXPECT_TRUE(OrderTreeRows::Cell(node, OrderTreeColumn::MemoImage).contains("\"Outstanding\""));
    // Picture 0 is the one for an open order: it is neither completed, on hold nor cancelled, and
    // its due date is ten days ahead.
    EXPECT_EQ(node.siblingAtColumn(OrderTreeColumn::Name).data(StatusPictureRole).toInt(), 0);

    // The first node was selected: its chart is read and drawn.
    EXPECT_EQ(window_->CurrentOrder, window_->Orders[0].get());
    EXPECT_EQ(window_->SelectedOrderID, order);
    ASSERT_TRUE(loaded.ChartLoaded);
    // The window does not copy the chart but points at the one held by the order, so the pointer
    // is good only as long as that order keeps that chart.
    EXPECT_EQ(window_->OrderChart, loaded.Chart.get());
    ASSERT_EQ(loaded.Chart->Stages.size(), 2u);
    EXPECT_TRUE(loaded.Chart->Stages[0]->Completed);
    EXPECT_EQ(loaded.Chart->Stages[1]->Text, "Delivered");
    EXPECT_FALSE(window_->imgOrderProgress->pixmap().isNull());
}

// A product of no category and one deleted since: their items are listed, counted and
// printed with the rest, from the list, the report loader and a reload alike.
TEST_F(OrderListTest, AnItemOfNoCategoryOrOfADeletedProductStaysInItsOrder)
{
    const int customer = AddTestCustomer("Ann Archer", "Archer & Co");
    const int order = AddTestOrder(
        customer,
        {{"InternalOrderNo", "W-00001"}, {"OrderCurrency", "£"}, {"OrderCreationDate", Today - 1}});
    AddItem(order, "SH-1", 2, 10);
    const QVariantMap taxed = {{"Quantity", 3}, {"Price", 5}, {"Tax1Rate", 20}, {"Tax1Used", 1}};
    AddTestItem(order, AddTestProduct("NC-1", {{"Description", "Loose"}, {"CategoryID", 0}}),
                taxed);
    const int gone = AddTestProduct("GONE-1", {{"Description", "Old"}, {"CategoryID", category_}});
    AddTestItem(order, gone, {{"Quantity", 4}, {"Price", 2.5}, {"Tax1Rate", 20}, {"Tax1Used", 1}});
    // The product is deleted only after its item has been added, so the item keeps a ProductID
    // that leads to no row.
    Exec("delete from Products where ProductID = :id", {{"id", gone}});

    // One check serves the list, the reloaded order and the report's order, so the three ways of
    // reading must agree. The items are 2 x 10, 3 x 5 and 4 x 2.5. The ASSERT protects the
    // indexing after it, but it leaves only this lambda and the test goes on.
    const auto expectWhole = [gone](const TOrder& Loaded) {
        ASSERT_EQ(Loaded.Items.size(), 3u);
        EXPECT_EQ(Loaded.Items[1]->OrderCode, "NC-1");
        EXPECT_EQ(Loaded.Items[1]->CategoryName, "");
        EXPECT_EQ(Loaded.Items[2]->ProductID, gone);
        EXPECT_EQ(Loaded.Items[2]->Description, "");
        EXPECT_EQ(Loaded.Items[2]->Quantity, 4);
        // 20 + 15 + 10 net; tax 3 on the second item and 2 on the third.
        EXPECT_DOUBLE_EQ(Loaded.NetTotal, 45);
        EXPECT_DOUBLE_EQ(Loaded.GrossTotal, 50);
    };
    ASSERT_TRUE(window_->LoadOrders(false));
    ASSERT_EQ(window_->Orders.size(), 1u);
    TOrder& listed = *window_->Orders[0];
    expectWhole(listed);
    // The reload writes into the same object, so the reference stays good and the items must be
    // replaced, not added to: there are still three afterwards.
    EXPECT_TRUE(window_->ReloadOrderById(order, listed));
    expectWhole(listed);
    ASSERT_TRUE(window_->BuildOrderTree());
    const QModelIndex node = OrderTreeRows::At(*window_, 0);
    ASSERT_EQ(OrderTreeRows::ItemCount(*window_, node), 3);
    EXPECT_EQ(OrderTreeRows::Cell(ItemRow(node, 2), OrderTreeColumn::Name),
              "<html><font color=\"clGray\">4 x , </font>");

    TSettings settings;
    FillDocumentSettings(settings);
    TfrmReportOrderDetails invoice(settings);
    // The report is given a bare pointer to an order in the window's list, so the list must not be
    // loaded again before the report has been prepared.
    invoice.Order = &listed;
    invoice.ReportTitle = "Invoice";
    invoice.PrintPricesAndTotals = true;
    const PreparedReport printed = PrepareReport(*invoice.Run());
    const QString pound = QString::fromUtf8("\u00a3");
    // The columns after the quantity are the unit price, the item's tax and its total with tax:
    // 5.000, then 20 per cent of 15 as 3.000, then 18.00. For the deleted product's item they are
    // 2.500, 2.000 and 12.00.
    EXPECT_EQ(LineOf(printed, ", Loose, NC-1"),
              QStringList({", Loose, NC-1", "3 unit(s)", pound + "5.000", pound + "3.000",
                           pound + "18.00"}));
    // The deleted product's item: its description is the separators alone.
    EXPECT_EQ(LineOf(printed, ", ,"),
              QStringList({", ,", "4 unit(s)", pound + "2.500", pound + "2.000", pound + "12.00"}));
    EXPECT_EQ(LineOf(printed, "Order Total:"), QStringList({"Order Total:", pound + "50.00"}));

    // The report orders go into a list of their own, ReportOrders. The period runs from the day
    // the order was created up to today.
    window_->LoadOrdersForPeriod({.Start = Today - 1, .End = Today});
    ASSERT_EQ(window_->ReportOrders.size(), 1u);
    expectWhole(*window_->ReportOrders[0]);
    TReportRun run;
    run.Title = "Full Customer Order Listing";
    TfrmReportPurchaseOrders listing(settings);
    const PreparedReport report = PrepareReport(*listing.Run(window_->ReportOrders, run));
    // This listing has the net and gross amounts in its last two columns, 15.00 and 18.00 for this
    // item. The item of the deleted product is still counted: without its 10.00 and 12.00 the
    // totals could not reach 45.00 and 50.00.
    EXPECT_EQ(LineOf(report, "NC-1"),
              QStringList({"NC-1", ", Loose", "3", pound + "15.00", pound + "18.00"}));
    EXPECT_EQ(LineOf(report, ","), QStringList({",", "4", pound + "10.00", pound + "12.00"}));
    EXPECT_EQ(LineOf(report, "Overdue"),
              QStringList({"Overdue", pound + "45.00", pound + "50.00"}));
}

// Checks first the rule that picks a status picture, which needs no window or database, then the
// images by name, and last the cells of three stored orders.
TEST_F(OrderListTest, StatusPicturesAndImagesFollowTheOrdersState)
{
    struct Case {
        const char* Name;
        bool Quote, Cancelled, OnHold, Completed, Overdue;
        int Picture;
    };
    // Several flags are set at once to fix which one wins. For an order, cancelled comes before on
    // hold, then completed, then overdue. A quotation takes no notice of being on hold: with that
    // flag alone it keeps picture 5, and with the due date passed it gets 7 as any overdue
    // quotation does. Orders use pictures 0 to 4 and quotations 5 to 8.
    const Case cases[] = {
        {"open order", false, false, false, false, false, 0},
        {"completed order", false, false, false, true, true, 1},
        {"overdue order", false, false, false, false, true, 2},
        {"cancelled order on hold", false, true, true, true, true, 3},
        {"order on hold", false, false, true, true, true, 4},
        {"open quotation", true, false, false, false, false, 5},
        {"quotation on hold", true, false, true, false, false, 5},
        {"completed quotation", true, false, true, true, true, 6},
        {"overdue quotation on hold", true, false, true, false, true, 7},
        {"cancelled quotation", true, true, false, true, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TOrder order;
        order.Quote = c.Quote;
        order.OrderCancelled = c.Cancelled;
        order.OrderOnHold = c.OnHold;
        order.OrderCompleted = c.Completed;
        // The due date lies one whole day to either side of the moment passed as now, so the
        // result does not hang on how the time of day is compared.
        order.OrderDueDate = c.Overdue ? Today - 1 : Today + 1;
        EXPECT_EQ(TfrmMainQML::OrderStatusPicture(order, Today), c.Picture);
    }

    // The images the cells name are found by any rich-text document.
    for (const QString& name : {StatusImageOutstanding, StatusImageOutstandingDisabled,
                                StatusImageUnpaid, StatusImageUnpaidDisabled}) {
        // A new document for each name holds no resources of its own. An unknown name would give a
        // null pixmap of size 0 x 0, which the size check catches.
        QTextDocument document;
        const QVariant image = document.resource(QTextDocument::ImageResource, QUrl(name));
        EXPECT_EQ(image.value<QPixmap>().size(), QSize(16, 16)) << name.toStdString();
    }

    const int customer = AddTestCustomer("Pat", "Pat Ltd");
    AddTestOrder(customer, {{"OrderName", "paid"}, {"OrderPaid", 1}, {"OrderCreationDate", 3.0}});
    AddTestOrder(customer, {{"OrderName", "quotation"}, {"Quote", 1}, {"OrderCreationDate", 2.0}});
    AddTestOrder(customer, {{"OrderName", "unpaid"}, {"OrderCreationDate", 1.0}});
    window_->ReloadOrders();
    ASSERT_EQ(Listed(), QStringList({"paid", "quotation", "unpaid"}));
    // The creation dates 3, 2 and 1 fix the rows as paid, quotation, unpaid. A quotation shows the
    // disabled image like a paid order, although its OrderPaid was never set. None of the three
    // has a memo, so the memo image is the disabled one in each row.
    const QString expected[] = {StatusImageUnpaidDisabled, StatusImageUnpaidDisabled,
                                StatusImageUnpaid};
    for (int row = 0; row < 3; ++row) {
        const QModelIndex node = OrderTreeRows::At(*window_, row);
        EXPECT_TRUE(OrderTreeRows::Cell(node, OrderTreeColumn::UnpaidImage)
                        .contains(QString("src=\"%1\"").arg(expected[row])))
            << row;
        EXPECT_TRUE(OrderTreeRows::Cell(node, OrderTreeColumn::MemoImage)
                        .contains(QString("src=\"%1\"").arg(StatusImageOutstandingDisabled)))
            << row;
        EXPECT_FALSE(
            DrawnIcon(*window_->treePurchaseOrders, node.siblingAtColumn(OrderTreeColumn::Name))
                .isNull())
            << row;
    }
}

// Names, numbers and the currency contain characters that mean something in HTML. Cells are rich
// text, so a value put in unescaped would lose its tags or change the look of the cell.
TEST_F(OrderListTest, DataValuesShowAsWrittenInTheirCells)
{
    const int customer = AddTestCustomer("Smith & <Sons>", "<b>Bold</b> \"Co\"");
    const int order =
        AddTestOrder(customer, {{"CustomerOrderNo", "A<1>"}, {"OrderCurrency", "<$>"}});
    AddItem(order, "<i>", 2, 1);
    window_->ReloadOrders();
    const QModelIndex node = OrderTreeRows::At(*window_, 0);
    ASSERT_TRUE(node.isValid());

    // The marks that set the values off as direction runs are not seen.
    const auto shown = [](const QString& Cell) {
        // Reading the cell back through a text document gives what a user would see: markup goes,
        // escapes become characters and the line break in the cell becomes a newline. Colour names
        // such as clNavy are resolved before the HTML is parsed.
        QTextDocument document;
        document.setHtml(ResolveColourNames(Cell));
        return WithoutIsolateMarks(document.toPlainText());
    };
    EXPECT_EQ(shown(OrderTreeRows::Cell(node, OrderTreeColumn::Name)),
              "Smith & <Sons>\n<b>Bold</b> \"Co\"");
    EXPECT_EQ(shown(OrderTreeRows::Cell(node, OrderTreeColumn::Order)), "A<1>\n<$>2.00");
    const QModelIndex item = ItemRow(node, 0);
    EXPECT_EQ(shown(OrderTreeRows::Cell(item, OrderTreeColumn::Name)), "2 x <i>, About <i>");
    EXPECT_EQ(shown(OrderTreeRows::Cell(item, OrderTreeColumn::Order)), "<$>2.000");
}

// Follows the selection through reloads in four steps: nothing chosen yet, a chosen order that is
// still listed, a chosen order that the tab leaves out, and an empty list.
TEST_F(OrderListTest, RebuildReselectsTheRememberedOrderOrTheFirstNode)
{
    const int states = InsertRow("States", {{"State1Text", "Ordered"}});
    const int customer = AddTestCustomer("Lee", "Lee Ltd");
    const int newest = AddTestOrder(
        customer,
        {{"OrderName", "newest"}, {"OrderCreationDate", 3.0}, {"MasterStatesID", states}});
    const int middle = AddTestOrder(
        customer,
        {{"OrderName", "middle"}, {"OrderCreationDate", 2.0}, {"MasterStatesID", states}});
    AddTestOrder(customer, {{"OrderName", "quotation"}, {"Quote", 1}, {"OrderCreationDate", 1.0}});
    window_->ReloadOrders();
    EXPECT_EQ(window_->SelectedOrderID, newest);

    Select(1);
    ASSERT_EQ(window_->SelectedOrderID, middle);
    ASSERT_EQ(window_->CurrentOrder->OrderName, "middle");
    EXPECT_EQ(window_->CurrentOrder->Chart->Stages.at(0)->Text, "Ordered");

    // After a reload the same order is selected again, and its chart is read again.
    Exec("UPDATE States SET State1Text = 'Packed'");
    // The order is found again by its remembered ID. The text changed in the database shows that
    // the chart is read anew and not carried over from before the reload.
    window_->ReloadOrders();
    // The current index may lie in any column of the row, so it is brought to the first one before
    // the comparison.
    EXPECT_EQ(window_->treePurchaseOrders->currentIndex().siblingAtColumn(0),
              OrderTreeRows::At(*window_, 1));
    ASSERT_NE(window_->CurrentOrder, nullptr);
    EXPECT_EQ(window_->CurrentOrder->OrderID, middle);
    EXPECT_EQ(window_->CurrentOrder->Chart->Stages.at(0)->Text, "Packed");

    // Not among the quotations: the first node is selected and remembered instead.
    window_->OrderTreeTabs->setCurrentIndex(2);
    // Changing the tab has reloaded the list by itself, with no call to ReloadOrders.
    ASSERT_EQ(Listed(), QStringList({"quotation"}));
    EXPECT_EQ(window_->CurrentOrder, window_->Orders[0].get());
    EXPECT_EQ(window_->SelectedOrderID, window_->Orders[0]->OrderID);

    // An empty list: nothing selected, no order, the empty chart.
    Exec("DELETE FROM Quillmark");
    window_->ReloadOrders();
    EXPECT_EQ(OrderTreeRows::Count(*window_), 0);
    EXPECT_EQ(window_->CurrentOrder, nullptr);
    EXPECT_EQ(window_->SelectedOrderID, -1);
    // With no order selected the chart pointer is not null but leads to a chart without stages,
    // while CurrentOrder is null and SelectedOrderID is -1. Code that uses the order must test for
    // null.
    ASSERT_NE(window_->OrderChart, nullptr);
    EXPECT_TRUE(window_->OrderChart->Stages.empty());
}

// The list model is changed without rebuilding the tree through ReloadOrders. Row numbers then no
// longer say which order a row stood for, so each lookup is checked against the order's ID.
TEST_F(OrderListTest, ANodeLeadsToItsOwnOrderOrToNoneAfterTheListChangesBeneathIt)
{
    const int customer = AddTestCustomer("Ida", "Ida Ltd");
    for (int n = 0; n < 4; ++n)
        AddTestOrder(customer,
                     {{"OrderName", QString::number(n)}, {"OrderCreationDate", double(n)}});
    struct Case {
        const char* Name;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"reversed",
         [this] {
             // Taking the orders out and putting them back moves the same objects, so only their
             // places change: 3, 2, 1, 0 becomes 0, 1, 2, 3.
             TOrderList orders = window_->OrderList->TakeOrders();
             std::reverse(orders.begin(), orders.end());
             window_->OrderList->ResetOrders(std::move(orders));
         }},
        // Not the first: it is the selected order.
        {"one taken out",
         [this] {
             ASSERT_NE(window_->OrderList->TakeOrder(window_->Orders.at(2)->OrderID), nullptr);
         }},
        {"loaded again in another order",
         [this] {
             // Sort 3 is by description, here the names "0" to "3", so the newest-first list comes
             // back the other way round. LoadOrders is called without BuildOrderTree after it.
             window_->SortItems[3]->setChecked(true);
             window_->LoadOrders(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Back to newest first, with everything read from the database again, so an order taken
        // out of the list by the case before is present once more.
        window_->SortItems[0]->setChecked(true);
        window_->ReloadOrders();
        ExpectTreeMatchesList();
        QList<int> keys;
        // Persistent indexes are kept up to date by the model or made invalid when their row goes.
        // Plain ones must not be used after the model has changed.
        QList<QPersistentModelIndex> nodes;
        for (int row = 0; row < OrderTreeRows::Count(*window_); ++row) {
            keys << window_->Orders[std::size_t(row)]->OrderID;
            nodes << OrderTreeRows::At(*window_, row);
        }

        c.Change();

        for (int row = 0; row < keys.size(); ++row) {
            const auto own =
                std::find_if(window_->Orders.begin(), window_->Orders.end(),
                             [&](const auto& Order) { return Order->OrderID == keys[row]; });
            // For an order no longer listed the expected result is null. OrderNode then has no row
            // to give, and OrderOfNode must turn that into null as well.
            const TOrder* expected = own == window_->Orders.end() ? nullptr : own->get();
            // A row kept through the change still leads to its own order, never another's.
            if (nodes[row].isValid()) {
                EXPECT_EQ(window_->OrderOfNode(nodes[row]), expected) << row;
            }
            EXPECT_EQ(window_->OrderOfNode(window_->OrderNode(keys[row])), expected) << row;
        }
    }
}

// Repeats selecting and reloading 50 times over three orders, so each row is selected many times,
// and ends by destroying the window while an order is selected. A pointer kept to an order or
// chart from before a reload would show up as a wrong address or a crash.
TEST_F(OrderListTest, ReloadWhileAnOrderIsSelectedLeavesNothingDangling)
{
    const int states = InsertRow("States", {{"State1Text", "Ordered"}, {"State2Text", "Sent"}});
    const int customer = AddTestCustomer("Kim", "Kim Ltd");
    for (int n = 0; n < 3; ++n) {
        const int order = AddTestOrder(customer, {{"OrderName", QString::number(n)},
                                                  {"OrderCreationDate", double(n)},
                                                  {"MasterStatesID", states}});
        AddItem(order, "K" + QString::number(n), 1, 2);
    }
    window_->ReloadOrders();
    for (int round = 0; round < 50; ++round) {
        Select(round % 3);
        // An item node of the selected order: nothing is read or drawn again.
        const TGraphicalStateChart* chart = window_->OrderChart;
        // Selecting an item row keeps its parent order as the selected one. The chart's address
        // must stay the same, which shows that it was not read again.
        OrderTreeRows::Select(*window_, ItemRow(OrderTreeRows::At(*window_, round % 3), 0));
        ASSERT_EQ(window_->OrderChart, chart);
        window_->ReloadOrders();
        ASSERT_NE(window_->CurrentOrder, nullptr);
        // The sort does not change, so the remembered order comes back at the same row, round % 3.
        // Both window pointers must lead into the list as it is now; Redraw then uses the chart
        // and not just its address.
        ASSERT_EQ(window_->CurrentOrder, window_->Orders[std::size_t(round % 3)].get());
        ASSERT_EQ(window_->OrderChart, window_->CurrentOrder->Chart.get());
        window_->OrderChart->Redraw();
    }
    // Destroying the window with an order selected.
    window_.reset();
}

// On hold changes the colour of an order but not of a quotation, and a cancelled order on hold
// goes back to the plain order colour. Null gets that colour too, so a caller with no order
// selected needs no test of its own.
TEST_F(OrderListTest, OrderColourByKind)
{
    struct Case {
        const char* Name;
        bool Quote, OnHold, Cancelled;
        QRgb Colour;
    };
    const Case cases[] = {
        {"order", false, false, false, 0xFFDAE2F4},
        {"quotation", true, false, false, 0xFFCCE7CC},
        {"quotation on hold", true, true, false, 0xFFCCE7CC},
        {"order on hold", false, true, false, 0xFFFBDCBC},
        {"cancelled order on hold", false, true, true, 0xFFDAE2F4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TOrder order;
        order.Quote = c.Quote;
        order.OrderOnHold = c.OnHold;
        order.OrderCancelled = c.Cancelled;
        EXPECT_EQ(TfrmMainQML::OrderColour(&order), c.Colour);
    }
    EXPECT_EQ(TfrmMainQML::OrderColour(nullptr), 0xFFDAE2F4);

    // The selected order's chart takes its colour.
    AddTestOrder(AddTestCustomer("Hal", "Hal Ltd"), {{"OrderOnHold", 1}});
    // The only order becomes the selected one through the reload, and its chart is expected in the
    // on-hold colour.
    window_->ReloadOrders();
    ASSERT_NE(window_->OrderChart, nullptr);
    EXPECT_EQ(window_->OrderChart->BackgroundColor, 0xFFFBDCBC);
}

TEST_F(OrderListTest, CommandsEnabledByMode)
{
    struct Case {
        bool Enable;
        bool Archive;
        bool Browsing; // sorting, the tabs
        bool Editing;  // the edit menus
    };
    // An open archive can be browsed but not edited. With commands switched off nothing is
    // enabled, whether or not an archive is open.
    const Case cases[] = {
        {true, false, true, true},
        {true, true, true, false},
        {false, false, false, false},
        {false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("enable %1, archive %2").arg(c.Enable).arg(c.Archive).toStdString());
        // EnableCommands is not told about the archive by its argument, so the flag has to be set
        // before the call.
        window_->ArchivedDatabaseOpen = c.Archive;
        window_->EnableCommands(c.Enable);
        EXPECT_EQ(window_->MenuItem("tbsMenuSort")->isEnabled(), c.Browsing);
        EXPECT_EQ(window_->MenuItem("tbsOrders")->isEnabled(), c.Browsing);
        EXPECT_EQ(window_->OrderTreeTabs->isEnabled(), c.Browsing);
        EXPECT_EQ(window_->MenuItem("tbsMenuEditOrder")->isEnabled(), c.Editing);
        EXPECT_EQ(window_->MenuItem("tbsEditOrderPopup")->isEnabled(), c.Editing);
    }
}

// An update that finds no row must count as a failure, not as a save with nothing to do. The first
// save, with the row still there, gives the normal result to compare with.
TEST_F(OrderListTest, SaveOrderStatusReportsARowThatHasGone)
{
    const int order = AddTestOrder(AddTestCustomer("Viv", "Viv Ltd"), {});
    window_->ReloadOrders();
    TOrder& loaded = *window_->Orders.at(0);
    loaded.OrderPaid = true;
    loaded.OrderPaidDate = Today;
    EXPECT_TRUE(window_->SaveOrderStatus(loaded));
    EXPECT_EQ(
        Scalar("SELECT OrderPaid FROM Quillmark WHERE OrderID = :id", {{"id", order}}).toInt(), 1);

    Exec("DELETE FROM Quillmark");
    loaded.OrderCancelled = true;
    // The reply is queued before the call, because the message box appears and is answered inside
    // SaveOrderStatus. The single message counted afterwards also shows that the first save
    // displayed none.
    answerer_.Answer(mrOK);
    EXPECT_FALSE(window_->SaveOrderStatus(loaded));
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(answerer_.Shown()[0], "Error updating Order Information");
    // The order in memory keeps its new status.
    EXPECT_TRUE(loaded.OrderCancelled);
}

TEST_F(OrderListTest, ATreeThatCannotShowEveryOrderSaysSo)
{
    AddTestOrder(AddTestCustomer("Sam", "Sam Ltd"), {{"OrderName", "shown"}});
    ASSERT_TRUE(window_->LoadOrders(false));
    // A null entry at the end of the list stands in for an order the tree cannot show.
    window_->OrderList->InsertOrder(window_->Orders.size(), nullptr);

    answerer_.Answer(mrOK);
    EXPECT_FALSE(window_->BuildOrderTree());
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("1 of them could not be shown"));
    // The order that can be shown keeps its row and is selected, although BuildOrderTree returns
    // false. The list has two entries here and the tree one row, so positions in the two agree
    // only up to the null entry.
    EXPECT_EQ(OrderTreeRows::Count(*window_), 1);
    EXPECT_EQ(window_->CurrentOrder, window_->Orders[0].get());
    // The null entry is the last one, so pop_back removes it and the window is torn down with real
    // orders only.
    TOrderList orders = window_->OrderList->TakeOrders();
    orders.pop_back();
    window_->OrderList->ResetOrders(std::move(orders));
}

// An order stays visible when one of its items matches, as with "bolt", but its other items are
// hidden. The order's own text does not contain that term.
TEST_F(OrderListTest, FindFastShowsTheNodesContainingTheTerm)
{
    const int customer = AddTestCustomer("Jo", "Jo Ltd");
    const int first = AddTestOrder(customer, {{"OrderCreationDate", 2.0}});
    const int bolt = AddItem(first, "BOLT", 1, 1);
    const int nut = AddItem(first, "NUT", 1, 1);
    const int second =
        AddTestOrder(AddTestCustomer("Max", "Max Ltd"), {{"OrderCreationDate", 1.0}});
    window_->ReloadOrders();
    ASSERT_EQ(window_->OrderOfNode(OrderTreeRows::At(*window_, 0))->OrderID, first);
    ASSERT_EQ(window_->OrderOfNode(OrderTreeRows::At(*window_, 1))->OrderID, second);

    window_->txtOrderTreeFindFast->setText("bolt");
    window_->btnOrderTreeSearchClick();
    EXPECT_TRUE(window_->OrderNode(first).isValid());
    EXPECT_TRUE(ShownItems(first).contains(bolt));
    EXPECT_FALSE(ShownItems(first).contains(nut));
    EXPECT_FALSE(window_->OrderNode(second).isValid());

    // The selected order is hidden by another term: nothing is selected.
    window_->txtOrderTreeFindFast->setText("max");
    // The first order was selected and is now hidden. The selection is dropped and does not move
    // to the second order, although that one is visible, unlike a reload, which falls back to the
    // first row.
    window_->btnOrderTreeSearchClick();
    EXPECT_FALSE(window_->OrderNode(first).isValid());
    EXPECT_EQ(window_->CurrentOrder, nullptr);
    EXPECT_EQ(window_->SelectedOrderID, -1);

    // An empty term shows everything again, the items hidden by an earlier term included.
    window_->txtOrderTreeFindFast->clear();
    window_->btnOrderTreeSearchClick();
    EXPECT_TRUE(window_->OrderNode(first).isValid());
    EXPECT_TRUE(ShownItems(first).contains(nut));
}

TEST_F(OrderListTest, FindFastSearchesTheTextAsShownNotItsMarkup)
{
    const int first =
        AddTestOrder(AddTestCustomer("Smith & <Sons>", "Smith Ltd"), {{"OrderCreationDate", 2.0}});
    const int second = AddTestOrder(AddTestCustomer("Jo", "Jo Ltd"), {{"OrderCreationDate", 1.0}});
    window_->ReloadOrders();

    // "font" occurs only in the tags of a cell and "amp;" only in the escaped form of the
    // ampersand, so neither may find anything. "& <sons>" has to match the name as it is read on
    // screen, without regard to case.
    const struct {
        const char* Term;
        bool FirstShown;
        bool SecondShown;
    } cases[] = {
        {"& <sons>", true, false}, {"font", false, false}, {"amp;", false, false},
        {"jo ltd", false, true},   {"smith", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Term);
        window_->txtOrderTreeFindFast->setText(c.Term);
        window_->btnOrderTreeSearchClick();
        EXPECT_EQ(window_->OrderNode(first).isValid(), c.FirstShown);
        EXPECT_EQ(window_->OrderNode(second).isValid(), c.SecondShown);
    }
}

// After an edit the order is read again into the same object and UpdateOrderNode refreshes its
// row. The call order matters: the row is drawn from the object, so ReloadOrderById comes first.
TEST_F(OrderListTest, AnEditedOrderIsShownAgainInPlace)
{
    const int states = InsertRow("States", {{"State1Text", "Ordered"}});
    const int customer = AddTestCustomer("Flo", "Flo Ltd");
    const int order =
        AddTestOrder(customer, {{"OrderCreationDate", 2.0}, {"MasterStatesID", states}});
    AddItem(order, "A", 1, 4);
    AddTestOrder(customer, {{"OrderCreationDate", 1.0}});
    window_->ReloadOrders();
    // A persistent index becomes invalid if its row is removed, so its equality with the first row
    // further down shows that the row was kept and not replaced. Counting the items has the item
    // rows made before the edit, so the update must renew rows that already exist.
    const QPersistentModelIndex node = OrderTreeRows::At(*window_, 0);
    ASSERT_EQ(OrderTreeRows::ItemCount(*window_, node), 1);

    // Another item and another chart, as an edit of the order would leave them.
    AddItem(order, "B", 2, 3);
    Exec("UPDATE States SET State1Text = 'Quoted'");
    TOrder& edited = *window_->CurrentOrder;
    ASSERT_TRUE(window_->ReloadOrderById(order, edited));
    window_->UpdateOrderNode(edited);

    EXPECT_EQ(node, OrderTreeRows::At(*window_, 0));
    ASSERT_EQ(OrderTreeRows::ItemCount(*window_, node), 2);
    EXPECT_TRUE(OrderTreeRows::Cell(ItemRow(node, 1), OrderTreeColumn::Name).contains("2 x B"));
    // 1 x 4 from the old item and 2 x 3 from the new one make 10.00.
    EXPECT_TRUE(OrderTreeRows::Cell(node, OrderTreeColumn::Order).contains(">10.00<"));
    // The reload has given the order a new chart, and the window must have moved on to it, since
    // the old one no longer belongs to the order.
    EXPECT_EQ(window_->OrderChart, edited.Chart.get());
    EXPECT_EQ(edited.Chart->Stages.at(0)->Text, "Quoted");
    EXPECT_EQ(window_->CurrentOrder, &edited);
}

TEST_F(OrderListTest, AnOrderEditedWhileAnotherIsSelectedLeavesTheSelectedChartShown)
{
    const int customer = AddTestCustomer("Gus", "Gus Ltd");
    AddTestOrder(customer, {{"OrderName", "selected"}, {"OrderCreationDate", 2.0}});
    const int other = AddTestOrder(customer, {{"OrderName", "edited"}, {"OrderCreationDate", 1.0}});
    window_->ReloadOrders();
    TOrder* selected = window_->CurrentOrder;
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->OrderName, "selected");
    TOrder& edited = *window_->Orders.at(1);
    ASSERT_EQ(edited.OrderID, other);

    // The updated order is not the selected one. Its row is refreshed, but the chart on show must
    // remain that of the selected order.
    window_->UpdateOrderNode(edited);

    EXPECT_EQ(window_->CurrentOrder, selected);
    EXPECT_EQ(window_->OrderChart, selected->Chart.get());
}

// A reload that fails half-way must change nothing. The order's own row can still be read, with
// its new name, and only the reading of the items fails because a table is missing, so a name of
// "after" would mean the object was filled too early.
TEST_F(OrderListTest, AnOrderWhoseItemsCannotBeReadAgainKeepsWhatItHeld)
{
    const int customer = AddTestCustomer("Hal", "Hal Ltd");
    const int order = AddTestOrder(customer, {{"OrderName", "before"}, {"OrderCreationDate", 1.0}});
    AddItem(order, "A", 2, 3);
    window_->ReloadOrders();
    TOrder& loaded = *window_->Orders.at(0);
    ASSERT_EQ(loaded.Items.size(), 1u);

    Exec("UPDATE Quillmark SET OrderName = 'after'");
    Exec("ALTER TABLE Categories RENAME TO CategoriesGone");
    answerer_.Answer(mrOK);
    EXPECT_FALSE(window_->ReloadOrderById(order, loaded));
    EXPECT_EQ(answerer_.Shown().last(),
              "An Error occurred while Quillmark was loading the Order Item Information.");
    EXPECT_EQ(loaded.OrderName, "before");
    ASSERT_EQ(loaded.Items.size(), 1u);
    EXPECT_EQ(loaded.Items[0]->OrderCode, "A");
    // 2 x 3, the total from before the failed reload.
    EXPECT_DOUBLE_EQ(loaded.NetTotal, 6);
}

// Six entries around the end of March try the loaders that do not depend on the tab or filters of
// the list: by period, all at once, and one by ID.
TEST_F(OrderListTest, PeriodArchiveAndSingleOrderLoaders)
{
    const double march31 = 46112; // 2026-03-31
    const int customer = AddTestCustomer("Di", "Di Ltd");
    const int other = AddTestCustomer("Ed", "Ed Ltd");
    // 1439 of a day's 1440 minutes is 23:59, so this order falls on the last day but long after
    // its midnight.
    const int last = AddTestOrder(
        customer, {{"OrderName", "last minute"}, {"OrderCreationDate", march31 + 1439.0 / 1440}});
    AddItem(last, "P", 2, 3);
    AddTestOrder(customer, {{"OrderName", "next day"}, {"OrderCreationDate", march31 + 1}});
    AddTestOrder(customer, {{"OrderName", "first day"}, {"OrderCreationDate", march31 - 30}});
    AddTestOrder(
        customer,
        {{"OrderName", "completed"}, {"OrderCreationDate", march31 - 2}, {"OrderCompleted", 1}});
    AddTestOrder(customer,
                 {{"OrderName", "quotation"}, {"Quote", 1}, {"OrderCreationDate", march31}});
    AddTestOrder(other, {{"OrderName", "other customer"}, {"OrderCreationDate", march31 - 1}});

    const auto reported = [this] {
        QStringList names;
        for (const auto& order : window_->ReportOrders)
            names << order->OrderName;
        return names;
    };
    // March, all customers, oldest first; the order of 23:59 on the 31st is in.
    window_->LoadOrdersForPeriod({.Start = march31 - 30 + 0.7, .End = march31 + 0.2});
    EXPECT_EQ(reported(), QStringList({"first day", "completed", "other customer", "last minute"}));
    EXPECT_DOUBLE_EQ(window_->ReportOrders.back()->NetTotal, 6);
    // The customer drops the order of the other customer, and Open drops the completed one.
    window_->LoadOrdersForPeriod({.Start = march31 - 30,
                                  .End = march31,
                                  .CustomerID = customer,
                                  .Keep = TPeriodOrders::Open});
    EXPECT_EQ(reported(), QStringList({"first day", "last minute"}));
    window_->LoadOrdersForPeriod({.Start = march31, .End = march31, .Quotations = true});
    EXPECT_EQ(reported(), QStringList({"quotation"}));

    TOrderList archive;
    EXPECT_TRUE(window_->LoadAllOrdersInto(archive));
    // Everything is read without regard to period, kind or status: five orders and one quotation.
    EXPECT_EQ(archive.size(), 6u);

    // One order read again after an edit; a deleted one is reported and left as it was.
    window_->ReloadOrders();
    // The place in the list depends on the sort and the tab, so the order is looked up by its ID.
    const auto found = std::find_if(window_->Orders.begin(), window_->Orders.end(),
                                    [last](const auto& Order) { return Order->OrderID == last; });
    ASSERT_NE(found, window_->Orders.end());
    TOrder& order = **found;
    Exec("UPDATE OrderItems SET Quantity = 5");
    EXPECT_TRUE(window_->ReloadOrderById(last, order));
    // The order has a single item at a price of 3, so a quantity of 5 gives 15 where it was 6.
    EXPECT_DOUBLE_EQ(order.NetTotal, 15);
    Exec("DELETE FROM Quillmark WHERE OrderID = :id", {{"id", last}});
    answerer_.Answer(mrOK);
    EXPECT_FALSE(window_->ReloadOrderById(last, order));
    EXPECT_EQ(answerer_.Shown().last(), "Error while obtaining Order Information by Order ID");
    EXPECT_EQ(order.OrderName, "last minute");
}

} // namespace
