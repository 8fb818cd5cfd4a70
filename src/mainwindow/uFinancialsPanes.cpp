/*
 * Builds the read-only grids of the summary pages and replaces their content as a whole. Each show
 * method pauses painting, empties the grid and then writes either one row saying there is nothing
 * or a row per entry with fitted heights. Widths are handled apart from content: a page emits
 * Resized, and whoever listens calls SizeColumns, which gives the first column the room the others
 * leave.
 */
#include "uFinancialsPanes.h"

#include "core/uTranslate.h"
#include "RichTextDelegate.h"
#include "uScopeGuards.h"

#include <algorithm>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// What a grid leaves beside its columns: frame and scroll bar.
constexpr int GridMargin = 20;
constexpr int MinFirstColumn = 50;
// Indexed by column. Entry 0 is a placeholder, because SizeColumns works out the first column.
constexpr int ProductColumnWidths[] = {0, 160, 100, 70};

QTableWidget* AddGrid(QWidget& Page, const QString& Name, const QStringList& Captions)
{
    auto* layout = new QVBoxLayout(&Page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QTableWidget(0, int(Captions.size()), &Page);
    grid->setObjectName(Name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing here is edited cell by cell: Tab goes on to the next control.
    grid->setTabKeyNavigation(false);
    // Without wrapping only a line break in the text makes a row taller, which FitRowHeights
    // relies on.
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setHorizontalHeaderLabels(Captions);
    layout->addWidget(grid);
    return grid;
}

// One row of Text in the first column, spanning the others.
void ShowOnlyRow(QTableWidget& Grid, const QString& Text)
{
    Grid.setRowCount(1);
    Grid.setItem(0, 0, new QTableWidgetItem(Text));
    // A grid of one column, such as Financials, has nothing to span.
    if (Grid.columnCount() > 1)
        Grid.setSpan(0, 0, 1, Grid.columnCount());
}

// Unicode line and paragraph separators count as breaks too; an empty text has none.
bool BreaksLine(const QString& Text)
{
    return std::any_of(Text.cbegin(), Text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

// Fits the row heights of Grid, whose rows Broken tells hold a text of several lines. A row of
// one line of the grid's font is as high as any other, so one fitted height serves them all;
// fitting thousands of rows one by one would take longer than loading the orders.
void FitRowHeights(QTableWidget& Grid, const std::vector<bool>& Broken)
{
    // When every row has a break there is no plain row to measure, and the default height stays as
    // it was.
    const auto plain = std::find(Broken.cbegin(), Broken.cend(), false);
    if (plain != Broken.cend()) {
        const int row = int(plain - Broken.cbegin());
        Grid.resizeRowToContents(row);
        // The new default reaches the rows already there, so rows with breaks must be fitted after
        // it. With Broken {true, false, true}, row 1 is measured and sets the default, then rows 0
        // and 2 are fitted singly.
        Grid.verticalHeader()->setDefaultSectionSize(Grid.rowHeight(row));
    }
    for (std::size_t row = 0; row < Broken.size(); ++row) {
        if (Broken[row])
            Grid.resizeRowToContents(int(row));
    }
}

void EmptyGrid(QTableWidget& Grid)
{
    // Removes the span ShowOnlyRow may have left, so that it cannot cover cells of the next rows.
    // The column headers stay.
    Grid.clearSpans();
    Grid.setRowCount(0);
}

} // namespace

void TSummaryPage::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    // Sent for a change of height as well; sizing the columns again then gives the same widths.
    emit Resized();
}

TFinancialsPane::TFinancialsPane(QWidget* Parent)
    : TSummaryPage(Parent)
{
    setObjectName("tabFinancials");
    sgrdFinancialsSummary = AddGrid(*this, "sgrdFinancialsSummary", {TranslateText("Financials")});
    // The cells hold HTML, which this delegate draws; the grid owns it.
    sgrdFinancialsSummary->setItemDelegate(new RichTextDelegate(sgrdFinancialsSummary));
    sgrdFinancialsSummary->setSelectionMode(QAbstractItemView::NoSelection);
}

void TFinancialsPane::ShowCells(const QStringList& Cells)
{
    QTableWidget& grid = *sgrdFinancialsSummary;
    const TPaintPause pause(&grid);
    EmptyGrid(grid);
    if (Cells.isEmpty()) {
        ShowOnlyRow(grid, TranslateText("Unable to find any Orders or Quotations."));
        return;
    }
    grid.setRowCount(int(Cells.size()));
    for (int row = 0; row < grid.rowCount(); ++row)
        grid.setItem(row, 0, new QTableWidgetItem(Cells[row]));
    // Rows are fitted one by one here, since cells differ in height and there is only one per
    // currency.
    grid.resizeRowsToContents();
}

void TFinancialsPane::SizeColumns()
{
    sgrdFinancialsSummary->setColumnWidth(0, std::max(width() - GridMargin, MinFirstColumn));
}

TProductRowsPane::TProductRowsPane(const QString& GridName, const QString& NumberCaption,
                                   const QString& NoRowsText, QWidget* Parent)
    : TSummaryPage(Parent)
    , NoRowsText_(NoRowsText)
{
    Grid = AddGrid(*this, GridName,
                   {TranslateText("Order Code"), TranslateText("Description"),
                    TranslateText("Category"), NumberCaption});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int column = 1; column < Grid->columnCount(); ++column)
        Grid->setColumnWidth(column, ProductColumnWidths[column]);
}

void TProductRowsPane::ShowRows(const std::vector<TOrderItemSummary>& Rows)
{
    const TPaintPause pause(Grid);
    EmptyGrid(*Grid);
    if (Rows.empty()) {
        ShowOnlyRow(*Grid, NoRowsText_);
        return;
    }
    Grid->setRowCount(int(Rows.size()));
    std::vector<bool> broken(Rows.size(), false);
    for (int row = 0; row < Grid->rowCount(); ++row) {
        const TOrderItemSummary& summary = Rows[std::size_t(row)];
        // In the order of the captions; the 4 in the loop below has to match both.
        const QString texts[] = {summary.OrderCode, summary.Description, summary.CategoryName,
                                 QString::number(summary.Quantity)};
        for (int column = 0; column < 4; ++column) {
            Grid->setItem(row, column, new QTableWidgetItem(texts[column]));
            if (BreaksLine(texts[column]))
                broken[std::size_t(row)] = true;
        }
    }
    FitRowHeights(*Grid, broken);
}

void TProductRowsPane::ClearRows()
{
    EmptyGrid(*Grid);
}

void TProductRowsPane::SizeColumns()
{
    int others = 0;
    // Actual widths are added up, not the initial ones, so a column that was resized is taken into
    // account.
    for (int column = 1; column < Grid->columnCount(); ++column)
        others += Grid->columnWidth(column);
    // With the initial widths the others take 160 + 100 + 70 = 330, so a page 600 wide leaves 600
    // - 330 - 20 = 250. A page 380 wide would leave 30 and gets the minimum of 50.
    Grid->setColumnWidth(0, std::max(width() - others - GridMargin, MinFirstColumn));
}
