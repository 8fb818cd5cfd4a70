/*
 * Works out the order figures per currency and department, the quantities per product and the
 * tracked stock, and shows them on three pages of the information pager. The figures reach the
 * pages in two ways. The Build functions count Window.Orders afresh, while TFiguresKeeper follows
 * the session's signals, adjusts a running tally by the one order concerned and falls back to a
 * recount when the tally cannot follow. Stock is read from the database each time. AddSummaryPages
 * creates the pages, so it must run before anything is shown on them.
 */
#include "uFinancialsSummary.h"

#include "core/uNumberText.h"
#include "core/uOrderSession.h"
#include "core/uTextGroups.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uProductStore.h"
#include "RichText.h"
#include "uFinancialsPanes.h"
#include "uFinancialsTally.h"
#include "uMain.h"

#include <algorithm>
#include <QTabBar>
#include <QTabWidget>
#include <unordered_map>
#include <utility>

namespace {

void Add(TFinancialsCount& Count, double Amount)
{
    ++Count.Count;
    Count.Amount += Amount;
}

void Add(TFinancialsCount& Sum, const TFinancialsCount& Count)
{
    Sum.Count += Count.Count;
    Sum.Amount += Count.Amount;
}

void Add(TFinancialsLines& Sum, const TFinancialsLines& Lines)
{
    Add(Sum.InProgress, Lines.InProgress);
    Add(Sum.Total, Lines.Total);
}

// Adds one order to the lines it belongs to. Whatever counts as in progress also counts in the
// total, and cancellation outranks completion. The comparison is strict: at the very moment of its
// due date an open quotation has already dropped out.
void Classify(const TOrder& Order, TDateTime Now, TFinancialsFigures& Figures)
{
    if (Order.OrderCancelled)
        return;
    // A quotation is valid until its due date; an order always is.
    const bool valid = !Order.Quote || Now < Order.OrderDueDate;
    TFinancialsLines& lines = Order.Quote ? Figures.Quotations : Figures.Orders;
    if (valid || Order.OrderCompleted)
        Add(lines.Total, Order.ItemsNet);
    if (valid && !Order.OrderCompleted)
        Add(lines.InProgress, Order.ItemsNet);
}

// The lines of a cell; the grid's delegate reads its indents and font sizes (RichText).
QString Heading(int Indent, const QString& Text)
{
    return "<IND x=\"" + QString::number(Indent) + "\"><font size=10><b>" + Text +
           "</b></font><br>";
}

// Holds references, so it may not outlive the currency text and the separators it was made from.
struct TCellLine {
    int Indent;
    int Column;
    const QString& Currency; // as stored
    const NumberSeparators& Separators;
};

QString Line(const TCellLine& At, const QString& Caption, const TFinancialsCount& Count)
{
    // A count of 3 and an amount of 1234 in the currency £ give "3, £1,234" when the thousand
    // separator is a comma. The count itself is never grouped.
    const QString figures = QString::number(Count.Count) + ", " + At.Currency +
                            FormatFloat(QStringLiteral("#,##0"), Count.Amount, At.Separators);
    // The second IND moves on to the column of the figures, which lines them up whatever the
    // caption's length. The currency is stored data, hence the escape.
    return "<IND x=\"" + QString::number(At.Indent) + "\"><font size=8><font color=\"clGray\">" +
           Caption + "<IND x=\"" + QString::number(At.Column) + "\">" + HtmlEscape(figures) +
           "</font></font><br>";
}

QString Lines(const TCellLine& At, const TFinancialsLines& Lines)
{
    return Line(At, TranslateText("In Progress"), Lines.InProgress) +
           Line(At, TranslateText("Total"), Lines.Total);
}

// Codes that differ only in letter case compare equal, so the callers use a stable sort to keep
// such rows in their order.
bool CodeBefore(const TOrderItemSummary& A, const TOrderItemSummary& B)
{
    return A.OrderCode.compare(B.OrderCode, Qt::CaseInsensitive) < 0;
}

} // namespace

// Currency must be a valid index into Figures; it is not checked.
TFinancialsFigures TFinancialsSummary::Overall(std::size_t Currency) const
{
    TFinancialsFigures sum;
    for (const TFinancialsFigures& department : Figures[Currency]) {
        Add(sum.Orders, department.Orders);
        Add(sum.Quotations, department.Quotations);
    }
    return sum;
}

TFinancialsSummary SummariseFinancials(const TOrderList& Orders, TDateTime Now)
{
    TTextGroups currencies, departments;
    // The size of the table is known only when every order has been seen, so the first pass notes
    // each order's group and the second one counts. Orders (GBP, A), (EUR, B), (gbp, a) give the
    // groups (0,0), (1,1), (0,0) and a table of 2 by 2, in which [0][1] and [1][0] stay zero.
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    groups.reserve(Orders.size());
    for (const auto& order : Orders)
        groups.emplace_back(currencies.IndexOf(order->OrderCurrency),
                            departments.IndexOf(order->DepartmentCode));

    // Names are taken only now, after the loop has met every currency and department.
    TFinancialsSummary summary{currencies.Names, departments.Names, {}};
    summary.Figures.assign(
        std::size_t(summary.Currencies.size()),
        std::vector<TFinancialsFigures>(std::size_t(summary.Departments.size())));
    for (std::size_t i = 0; i < Orders.size(); ++i) {
        const auto [currency, department] = groups[i];
        Classify(*Orders[i], Now, summary.Figures[currency][department]);
    }
    return summary;
}

QString FinancialsCell(const TFinancialsSummary& Summary, std::size_t Currency,
                       const NumberSeparators& Separators)
{
    // Kept unescaped, because Line escapes it together with the figures; the title below escapes
    // it separately.
    const QString& currency = Summary.Currencies[qsizetype(Currency)];
    const TFinancialsFigures overall = Summary.Overall(Currency);
    const TCellLine total{40, 150, currency, Separators};
    QString cell = "<html><font size=12><b>" + TranslateText("Currency: ") + HtmlEscape(currency) +
                   "</b></font><br><br>";
    cell += Heading(20, TranslateText("Total Orders (All Departments/Project Codes)"));
    cell += Lines(total, overall.Orders);
    cell += Heading(20, TranslateText("Total Quotations (All Departments/Project Codes)"));
    cell += Lines(total, overall.Quotations);
    cell += "<br>";
    // Both positions lie 20 further in than those of the totals.
    const TCellLine department{60, 170, currency, Separators};
    // A department without orders in this currency still gets its section, filled with zeros.
    for (std::size_t d = 0; d < Summary.Figures[Currency].size(); ++d) {
        const TFinancialsFigures& figures = Summary.Figures[Currency][d];
        cell += "<br>" + Heading(40, TranslateText("Department/Project Code: ") +
                                         HtmlEscape(Summary.Departments[qsizetype(d)]));
        cell += Heading(40, TranslateText("Orders")) + Lines(department, figures.Orders);
        cell += Heading(40, TranslateText("Quotations")) + Lines(department, figures.Quotations);
    }
    return cell + "</html>";
}

std::vector<TOrderItemSummary> SummariseItemQuantities(const TOrderList& Orders, int Tab)
{
    const bool quotations = Tab == 2;
    std::vector<TOrderItemSummary> rows;
    std::unordered_map<int, std::size_t> rowOfProduct;
    for (const auto& order : Orders) {
        if (order->Quote != quotations)
            continue;
        for (const auto& item : order->Items) {
            // rows.size() is the index the new row will get, so map and vector stay in step as
            // long as each insertion is followed by a push. Products 7, 9, 7 with quantities 2, 1,
            // 3 give two rows: 7 with 5 and 9 with 1.
            const auto [found, added] = rowOfProduct.try_emplace(item->ProductID, rows.size());
            if (added)
                rows.push_back({item->ProductID, item->Quantity, item->OrderCode, item->Description,
                                item->CategoryName});
            else
                rows[found->second].Quantity += item->Quantity;
        }
    }
    // Sorting makes the indexes in rowOfProduct stale, so it has to wait until everything is added
    // up.
    std::stable_sort(rows.begin(), rows.end(), CodeBefore);
    return rows;
}

namespace {

void ShowFinancials(TfrmMainQML& Window, const TFinancialsSummary& Summary)
{
    QStringList cells;
    const NumberSeparators separators =
        SeparatorsOf(Window.DecimalSeparator, Window.ThousandSeparator);
    for (std::size_t currency = 0; currency < std::size_t(Summary.Currencies.size()); ++currency)
        cells << FinancialsCell(Summary, currency, separators);
    Window.tabFinancials->ShowCells(cells);
}

// Keeps the Financials and Product Quantities pages up to date as the session announces
// changes of the list: one order's share at a time, the whole list on a reload.
class TFiguresKeeper : public QObject {
public:
    // The window owns the keeper, and the connections end with it. Window.Session must be set by
    // now. Nothing is counted here; a reload does that.
    explicit TFiguresKeeper(TfrmMainQML& Window)
        : QObject(&Window)
        , Window_(Window)
    {
        const TOrderSession* session = Window.Session;
        connect(session, &TOrderSession::ListReloaded, this, [this] {
            Tally_.Recount(Window_.Orders, Now());
            Show();
            BuildStockLevelSummary(Window_);
        });
        connect(session, &TOrderSession::OrderAdded, this, [this](TOrder& Order) {
            Tally_.Add(Order, Now());
            Show();
        });
        // The order may still be in the list when this arrives, so the recount in Remove is given
        // it as well.
        connect(session, &TOrderSession::OrderRemoving, this, [this](TOrder& Order) {
            Remove(Order);
            Show();
        });
        connect(session, &TOrderSession::OrderChanged, this,
                [this](TOrder& Order, TOrderChange Change) {
                    // Changes that leave the figures alone stop here, which spares the grids a
                    // refill and the database a query.
                    if (!Change.Figures)
                        return;
                    // False means the tally could not apply the change, so the whole list is
                    // counted instead.
                    if (!Tally_.Change(Order, Now()))
                        Tally_.Recount(Window_.Orders, Now());
                    Show();
                    // A completion takes goods off stock.
                    BuildStockLevelSummary(Window_);
                });
        connect(session, &TOrderSession::CatalogueChanged, this,
                [this] { BuildStockLevelSummary(Window_); });
        // The tally is kept; the cells are only written again, with the current separators.
        connect(session, &TOrderSession::SettingsChanged, this, [this] {
            Show();
            BuildStockLevelSummary(Window_);
        });
    }

private:
    void Remove(const TOrder& Order)
    {
        if (!Tally_.Remove(Order))
            Tally_.Recount(Window_.Orders, Now(), &Order);
    }

    void Show()
    {
        ShowFinancials(Window_, Tally_.Financials());
        // Index 2 is the quotations tab; any other index shows orders, as in
        // SummariseItemQuantities.
        Window_.tabSummary->ShowRows(
            Tally_.ItemQuantities(Window_.OrderTreeTabs->currentIndex() == 2));
    }

    TfrmMainQML& Window_;
    TFinancialsTally Tally_;
};

} // namespace

void KeepFiguresUpToDate(TfrmMainQML& Window)
{
    // Owned by the window, so the pointer is not kept. A second call would add a second keeper and
    // do every update twice.
    new TFiguresKeeper(Window);
}

// Counts from the list itself and does not touch the keeper's tally.
void BuildFinancialsSummary(TfrmMainQML& Window)
{
    BuildItemQuantitySummary(Window);
    BuildStockLevelSummary(Window);
    ShowFinancials(Window, SummariseFinancials(Window.Orders, Now()));
}

void BuildItemQuantitySummary(TfrmMainQML& Window)
{
    Window.tabSummary->ShowRows(
        SummariseItemQuantities(Window.Orders, Window.OrderTreeTabs->currentIndex()));
}

bool BuildStockLevelSummary(TfrmMainQML& Window)
{
    const auto listed = ProductStore::ListTrackedStock(SharedConnection());
    std::vector<TOrderItemSummary> rows;
    rows.reserve(listed.Rows.size());
    // The stock level travels in the place of the quantity, so the same kind of page can show it.
    for (const ProductStore::TTrackedStock& product : listed.Rows)
        rows.push_back({product.ProductID, product.StockLevel, product.OrderCode,
                        product.Description, product.CategoryName});
    // Read by category, shown by code as the Product Quantities page is.
    std::stable_sort(rows.begin(), rows.end(), CodeBefore);
    // After a failure with no rows the grid is cleared instead, because the no-rows text would
    // claim that no product tracks its stock.
    if (listed.Ok() || !rows.empty())
        Window.tabStockLevels->ShowRows(rows);
    else
        Window.tabStockLevels->ClearRows();
    return listed.Ok();
}

void SizeFinancialsColumns(TfrmMainQML& Window)
{
    Window.tabFinancials->SizeColumns();
    Window.tabSummary->SizeColumns();
}

void SizeStockColumns(TfrmMainQML& Window)
{
    Window.tabStockLevels->SizeColumns();
}

void AddSummaryPages(TfrmMainQML& Window)
{
    QTabWidget& pager = *Window.pgcInfo;
    Window.tabFinancials = new TFinancialsPane(&pager);
    Window.tabSummary =
        new TProductRowsPane("sgrdOrdersSummary", TranslateText("Quantity"),
                             TranslateText("Unable to find any valid Order Items."), &pager);
    // The constructor names only the grid, so the page's own name is set here; TFinancialsPane
    // names itself.
    Window.tabSummary->setObjectName("tabSummary");
    Window.tabStockLevels = new TProductRowsPane(
        "sgrdStockLevels", TranslateText("Stock Level"),
        TranslateText("Unable to find any valid Products with Stock Level Tracking."), &pager);
    Window.tabStockLevels->setObjectName("tabStockLevels");
    pager.addTab(Window.tabFinancials, TranslateText("Financials"));
    pager.addTab(Window.tabSummary, TranslateText("Product Quantities"));
    pager.addTab(Window.tabStockLevels, TranslateText("Stock Levels"));

    const auto sizeFinancials = [&Window] {
        SizeFinancialsColumns(Window);
    };
    // Connected once both pages exist, because sizeFinancials reaches for both, whichever was
    // resized.
    QObject::connect(Window.tabFinancials, &TSummaryPage::Resized, &Window, sizeFinancials);
    QObject::connect(Window.tabSummary, &TSummaryPage::Resized, &Window, sizeFinancials);
    QObject::connect(Window.tabStockLevels, &TSummaryPage::Resized, &Window, [&Window] {
        // Until PanesPrepared is set, a resize leaves the stock columns alone.
        if (Window.PanesPrepared)
            SizeStockColumns(Window);
    });
}
