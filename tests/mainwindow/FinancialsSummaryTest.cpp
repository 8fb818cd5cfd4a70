/*
 * Checks what the main window's Financials, Product Quantities and Stock Levels grids show for
 * orders, quotations and products placed in the test's database. A test adds its data through the
 * fixture's helpers and then calls Load, which picks a tab and reloads; until then the grids know
 * nothing of the new data. Rows flattens a grid to text, while Shown renders a Financials cell's
 * HTML and reduces it to its visible lines. Row order in the expectations rests on AddOrder giving
 * later orders earlier creation dates.
 */
#include "mainwindow/uFinancialsPanes.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "RichText.h"

#include <QAction>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>

namespace {

// 2026-03-15 10:30, the tests' clock, as a day count.
constexpr double Today = 46096.4375;
// Due dates on either side of the clock, whole days away, so that the time of day cannot decide a
// case. The moment itself is tested with Today.
constexpr double Valid = Today + 4;
constexpr double Expired = Today - 6;

// The defaults describe an open order that is not yet due, so a test names only what differs.
// Designated initialisers must follow the order of the fields, so moving a field here breaks the
// tests that name it.
struct TTestOrder {
    bool Quote = false;
    bool Completed = false;
    bool Cancelled = false;
    double Due = Valid;
    QString Currency = "$";
    QString Department = {};
    double Net = 100; // one item of this price
};

// The main window on the test's database; the orders are loaded newest first, in the order
// the test adds them.
class FinancialsSummaryTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on to use a window that may not exist.
        if (HasFatalFailure())
            return;
        category_ = AddTestCategory("Parts");
        customer_ = AddTestCustomer("Ann Buyer", "Buyers Ltd");
        window_->SortItems[0]->setChecked(true);
    }

    QByteArray SettingsFileText() const override
    {
        // The line is appended, so it falls into whichever section the base text ends with.
        return MainWindowFixture::SettingsFileText() + "SampleOrdersCheckbox=0\r\n";
    }

    int AddProduct(const QString& Code, QVariantMap Columns = {}) const
    {
        // Inserting a map replaces keys that are already there, so a Description or CategoryID
        // passed by the caller is lost. Tests that need their own values for these call
        // AddTestProduct directly.
        Columns.insert({{"Description", "About " + Code}, {"CategoryID", category_}});
        return AddTestProduct(Code, Columns);
    }

    int AddOrder(const TTestOrder& Order)
    {
        // The creation date falls by a day with each order: 45999 for the first, 45998 for the
        // second. Sorted newest first, the orders therefore load in the order they were added.
        return AddTestOrder(customer_, {{"Quote", int(Order.Quote)},
                                        {"OrderCompleted", int(Order.Completed)},
                                        {"OrderCancelled", int(Order.Cancelled)},
                                        {"OrderDueDate", Order.Due},
                                        {"OrderCurrency", Order.Currency},
                                        {"DepartmentCode", Order.Department},
                                        {"OrderCreationDate", 46000 - ++added_}});
    }

    void AddOrderOfNet(const TTestOrder& Order)
    {
        // The product is created on first use and then shared, so tests that never call this have
        // no extra product in their grids. Zero means it has not been added yet.
        if (!product_)
            product_ = AddProduct("P-1");
        AddTestItem(AddOrder(Order), product_, {{"Quantity", 1}, {"Price", Order.Net}});
    }

    // Tab is the index of the order tab: 0 is "All" and 2 shows quotations. The explicit reload is
    // needed because setting a tab that is already current signals no change, and orders added
    // since the last load would stay unseen.
    void Load(int Tab = 0) const
    {
        window_->OrderTreeTabs->setCurrentIndex(Tab);
        window_->ReloadOrders();
    }

    QTableWidget* Financials() const { return window_->tabFinancials->sgrdFinancialsSummary; }

    // The cells of a grid, row by row, the columns of a row joined by "|".
    static QStringList Rows(const QTableWidget* Grid)
    {
        QStringList rows;
        for (int row = 0; row < Grid->rowCount(); ++row) {
            QStringList cells;
            // A cell that was never set has no item and is skipped, not shown as empty. A message
            // in the first cell thus reads as plain text without trailing bars.
            for (int column = 0; column < Grid->columnCount(); ++column)
                if (const QTableWidgetItem* item = Grid->item(row, column))
                    cells << item->text();
            rows << cells.join('|');
        }
        return rows;
    }

    // What a Financials cell shows: its lines but the empty ones, each indent within a line
    // as " | ".
    static QStringList Shown(const QString& Html)
    {
        QTextDocument document;
        SetCellHtml(document, Html);
        QStringList lines;
        // Trimming comes before the replacement, so a line's leading indent vanishes and only
        // inner tabs become bars: "\tTotal\t1, $100" gives "Total | 1, $100".
        for (const QString& line : document.toPlainText().split('\n'))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed().replace('\t', " | ");
        return lines;
    }

    // The grid has one row for a currency, with the whole summary as HTML in column 0. Row must
    // exist, since a missing item would be a null pointer.
    QStringList ShownCell(int Row) const { return Shown(Financials()->item(Row, 0)->text()); }

    int category_ = 0;
    int customer_ = 0;
    int product_ = 0;
    int added_ = 0;
};

// Orders count as in progress until completed, whatever their due date. An open quotation counts
// only while its due date lies after the present moment, so one due exactly now is already out.
// Completion keeps a quotation in Total even when expired, and cancelling removes either kind from
// both lines.
TEST_F(FinancialsSummaryTest, EachKindAndStateCountsInItsLines)
{
    struct Case {
        const char* Name;
        TTestOrder Order;
        // Counts of the orders' In Progress and Total lines, then the quotations'.
        int Counts[4];
    };
    const Case cases[] = {
        {"open order", {.Due = Expired}, {1, 1, 0, 0}},
        {"completed order", {.Completed = true, .Due = Expired}, {0, 1, 0, 0}},
        {"cancelled order", {.Cancelled = true}, {0, 0, 0, 0}},
        {"open quotation", {.Quote = true}, {0, 0, 1, 1}},
        {"expired quotation", {.Quote = true, .Due = Expired}, {0, 0, 0, 0}},
        {"quotation due now", {.Quote = true, .Due = Today}, {0, 0, 0, 0}},
        {"completed expired quotation",
         {.Quote = true, .Completed = true, .Due = Expired},
         {0, 0, 0, 1}},
        {"completed quotation", {.Quote = true, .Completed = true}, {0, 0, 0, 1}},
        {"cancelled quotation", {.Quote = true, .Cancelled = true}, {0, 0, 0, 0}},
    };
    // One currency a case, so that each has a cell of its own.
    for (const Case& c : cases) {
        TTestOrder order = c.Order;
        // The colon parts the currency from the amount that follows it, as in "open-order:100".
        order.Currency = QString(c.Name).replace(' ', '-') + ":";
        AddOrderOfNet(order);
    }
    Load();

    // Fatal because the loop indexes cases by row. The count also shows that a currency keeps its
    // cell when none of its orders count, as with the cancelled one.
    ASSERT_EQ(Financials()->rowCount(), int(std::size(cases)));
    for (int row = 0; row < Financials()->rowCount(); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.Name);
        const QString currency = QString(c.Name).replace(' ', '-') + ":";
        // Net is 100 in these cases, so the amount is the count times 100. For the completed
        // order, the Total line is "Total | 1, completed-order:100" and the In Progress line ends
        // in "completed-order:0".
        const auto line = [&](const char* Caption, int Count) {
            return QString("%1 | %2, %3%4").arg(Caption).arg(Count).arg(currency).arg(Count * 100);
        };
        const QStringList shown = ShownCell(row);
        ASSERT_GE(shown.size(), 7);
        EXPECT_EQ(shown[0], "Currency: " + currency);
        EXPECT_EQ(shown.mid(2, 2),
                  QStringList({line("In Progress", c.Counts[0]), line("Total", c.Counts[1])}));
        EXPECT_EQ(shown.mid(5, 2),
                  QStringList({line("In Progress", c.Counts[2]), line("Total", c.Counts[3])}));
    }
}

TEST_F(FinancialsSummaryTest, GroupsInOrderOfFirstAppearanceWithoutRegardToCase)
{
    // Shown as $1,235: amounts are rounded to whole units and get a thousands separator.
    AddOrderOfNet({.Currency = "$", .Department = "Sales", .Net = 1234.56});
    AddOrderOfNet({.Completed = true, .Currency = "eur", .Department = "", .Net = 50});
    // Texts that differ only in letter case join the group of the text seen first, amounts
    // and all.
    AddOrderOfNet({.Quote = true, .Currency = "EUR", .Department = "sales", .Net = 100});
    // Joins the group that "eur" opened. In progress that is 10.4, shown as 10; with the completed
    // 50 the total is 60.4, shown as 60.
    AddOrderOfNet({.Currency = "Eur", .Department = "", .Net = 10.4});
    Load();

    ASSERT_EQ(Financials()->rowCount(), 2);
    // Departments are gathered over the whole list, not for each currency. The "$" cell therefore
    // has a block of zeros for the empty department, which only euro orders use.
    EXPECT_EQ(ShownCell(0), QStringList({"Currency: $",
                                         "Total Orders (All Departments/Project Codes)",
                                         "In Progress | 1, $1,235",
                                         "Total | 1, $1,235",
                                         "Total Quotations (All Departments/Project Codes)",
                                         "In Progress | 0, $0",
                                         "Total | 0, $0",
                                         "Department/Project Code: Sales",
                                         "Orders",
                                         "In Progress | 1, $1,235",
                                         "Total | 1, $1,235",
                                         "Quotations",
                                         "In Progress | 0, $0",
                                         "Total | 0, $0",
                                         "Department/Project Code:",
                                         "Orders",
                                         "In Progress | 0, $0",
                                         "Total | 0, $0",
                                         "Quotations",
                                         "In Progress | 0, $0",
                                         "Total | 0, $0"}));
    // The group keeps the spelling seen first, "eur" and "Sales", though the quotation was entered
    // as "EUR" and "sales".
    EXPECT_EQ(ShownCell(1), QStringList({"Currency: eur",
                                         "Total Orders (All Departments/Project Codes)",
                                         "In Progress | 1, eur10",
                                         "Total | 2, eur60",
                                         "Total Quotations (All Departments/Project Codes)",
                                         "In Progress | 1, eur100",
                                         "Total | 1, eur100",
                                         "Department/Project Code: Sales",
                                         "Orders",
                                         "In Progress | 0, eur0",
                                         "Total | 0, eur0",
                                         "Quotations",
                                         "In Progress | 1, eur100",
                                         "Total | 1, eur100",
                                         "Department/Project Code:",
                                         "Orders",
                                         "In Progress | 1, eur10",
                                         "Total | 2, eur60",
                                         "Quotations",
                                         "In Progress | 0, eur0",
                                         "Total | 0, eur0"}));
}

TEST_F(FinancialsSummaryTest, DataTextsShowAsThemselvesInTheCells)
{
    // Both texts hold markup, and the currency also holds a ready-made entity. Unless escaped, the
    // tags would act as formatting and "&amp;" would show as a bare ampersand.
    AddOrderOfNet({.Currency = "<b>&amp;", .Department = "<i>R&D</i>"});
    Load();

    const QString html = Financials()->item(0, 0)->text();
    // Looks at the raw HTML, where the currency must not appear as typed. The checks after it look
    // at the rendered text, where it must.
    EXPECT_FALSE(html.contains("<b>&amp;")) << html.toStdString();
    const QStringList shown = Shown(html);
    EXPECT_EQ(shown.value(0), "Currency: <b>&amp;");
    EXPECT_EQ(shown.value(2), "In Progress | 1, <b>&amp;100");
    // Index 7 is the first department line, after the currency and two blocks of three lines.
    // value() returns an empty string for a missing line, so a short cell fails the check and does
    // not index out of range.
    EXPECT_EQ(shown.value(7), "Department/Project Code: <i>R&D</i>");
}

TEST_F(FinancialsSummaryTest, WithoutOrdersOrTrackedProductsEachGridSaysSo)
{
    // This product has neither an order nor stock tracking, so it must not keep the messages from
    // appearing.
    AddProduct("UNTRACKED");
    Load();
    EXPECT_EQ(Rows(Financials()), QStringList({"Unable to find any Orders or Quotations."}));
    EXPECT_EQ(Rows(window_->tabSummary->Grid),
              QStringList({"Unable to find any valid Order Items."}));
    EXPECT_EQ(Rows(window_->tabStockLevels->Grid),
              QStringList({"Unable to find any valid Products with Stock Level Tracking."}));

    // Quotations alone give the "All" tab no items to sum.
    AddOrderOfNet({.Quote = true});
    // The quotation gives Financials its currency row, but Product Quantities sums only orders on
    // this tab and keeps its message.
    Load();
    EXPECT_EQ(Financials()->rowCount(), 1);
    EXPECT_EQ(Rows(window_->tabSummary->Grid),
              QStringList({"Unable to find any valid Order Items."}));
}

// The quantities follow the selected tab, and completion does not matter to them. Cancelled orders
// count here too, unlike in the Financials figures.
TEST_F(FinancialsSummaryTest, ProductQuantitiesSumTheItemsOfTheTabsKindByCode)
{
    const int a1 = AddProduct("A-1");
    const int b1 = AddProduct("B-1");
    const int b2 = AddProduct("b-2");
    const int c3 = AddProduct("c-3");
    const auto items = [](int Order, std::initializer_list<std::pair<int, int>> Lines) {
        for (const auto& [product, quantity] : Lines)
            AddTestItem(Order, product, {{"Quantity", quantity}, {"Price", 1}});
    };
    // b-2 is entered before A-1, so the expected rows show that sorting goes by code and not by
    // first appearance.
    items(AddOrder({}), {{b2, 1}, {a1, 2}});
    items(AddOrder({.Completed = true}), {{a1, 3}});
    items(AddOrder({.Cancelled = true}), {{c3, 5}});
    items(AddOrder({.Quote = true}), {{a1, 7}, {b1, 1}});

    // A-1 adds up to 5, from 2 in the open order and 3 in the completed one. The 5 of c-3 come
    // from the cancelled order alone, and the quotation's 7 of A-1 are left out.
    const QStringList orderRows = {"A-1|About A-1|Parts|5", "b-2|About b-2|Parts|1",
                                   "c-3|About c-3|Parts|5"};
    const struct {
        int Tab;
        QStringList Expected;
    } cases[] = {
        {0, orderRows},
        {1, orderRows},
        {2, {"A-1|About A-1|Parts|7", "B-1|About B-1|Parts|1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tab);
        Load(c.Tab);
        EXPECT_EQ(Rows(window_->tabSummary->Grid), c.Expected);
    }
}

TEST_F(FinancialsSummaryTest, RowHeightsFitTheirTexts)
{
    const int order = AddOrder({});
    const std::pair<const char*, const char*> products[] = {
        {"A", "One line"}, {"B", "Two\nlines"}, {"C", "One line again"}};
    for (const auto& [code, description] : products)
        AddTestItem(order,
                    AddTestProduct(code, {{"Description", description}, {"CategoryID", category_}}),
                    {{"Quantity", 1}});
    Load();

    // Rows are sorted by code, so row 1 is product B with the two-line description.
    QTableWidget* grid = window_->tabSummary->Grid;
    ASSERT_EQ(grid->rowCount(), 3);
    QList<int> heights;
    for (int row = 0; row < grid->rowCount(); ++row)
        heights << grid->rowHeight(row);
    // Lets Qt compute the fitting heights after the grid's own have been noted. Equal values mean
    // that loading had already sized the rows.
    grid->resizeRowsToContents();
    for (int row = 0; row < grid->rowCount(); ++row)
        EXPECT_EQ(heights[row], grid->rowHeight(row)) << row;
    // Without this, a grid giving the same height to a one-line and a two-line text could still
    // pass.
    EXPECT_GT(heights[1], heights[0]);
}

// Sorting ignores letter case: b-2 stands between ANVIL and HAMMER, where a plain character
// comparison would put it after both. A negative level is listed as it is.
TEST_F(FinancialsSummaryTest, StockLevelsListTrackedProductsByCode)
{
    const int bolts = AddTestCategory("Bolts");
    AddProduct("saw", {{"TrackStock", 1}, {"StockLevel", 2}});
    AddProduct("ANVIL", {{"TrackStock", 1}, {"StockLevel", 1}});
    AddProduct("HAMMER", {{"TrackStock", 1}, {"StockLevel", -3}});
    // Added without a StockLevel, so the expected row shows 0.
    AddTestProduct("b-2", {{"Description", "Long"}, {"CategoryID", bolts}, {"TrackStock", 1}});
    AddProduct("AXE", {{"StockLevel", 9}});
    // No category 999 is created here, and the expected rows leave this product out even though
    // its stock is tracked.
    AddTestProduct("LOST", {{"CategoryID", 999}, {"TrackStock", 1}});
    Load();

    EXPECT_EQ(Rows(window_->tabStockLevels->Grid),
              QStringList({"ANVIL|About ANVIL|Parts|1", "b-2|Long|Bolts|0",
                           "HAMMER|About HAMMER|Parts|-3", "saw|About saw|Parts|2"}));
}

TEST_F(FinancialsSummaryTest, FirstColumnsTakeWhatThePageLeaves)
{
    // The expected widths leave 20 of the page unused and never fall below 50. At 600 that gives
    // 580 for Financials and 600 - 20 - 330 = 250 for the product grids. At 300 the product grids
    // would get -50, so they take 50, and at 40 the minimum applies to both.
    const struct {
        int Width;
        int Financials;
        int ProductRows; // the other columns take 330
    } cases[] = {{600, 580, 250}, {300, 280, 50}, {40, 50, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        // The casts give the list a single element type; three different page classes could not be
        // deduced as one.
        for (QWidget* page : {static_cast<QWidget*>(window_->tabFinancials),
                              static_cast<QWidget*>(window_->tabSummary),
                              static_cast<QWidget*>(window_->tabStockLevels)})
            page->resize(c.Width, 300);
        // Called by hand after the resize, because the columns are fitted to the width the pages
        // have at that moment.
        window_->SizeFinancialsColumns();
        window_->SizeStockColumns();
        EXPECT_EQ(Financials()->columnWidth(0), c.Financials);
        EXPECT_EQ(window_->tabSummary->Grid->columnWidth(0), c.ProductRows);
        EXPECT_EQ(window_->tabStockLevels->Grid->columnWidth(0), c.ProductRows);
    }
}

} // namespace
