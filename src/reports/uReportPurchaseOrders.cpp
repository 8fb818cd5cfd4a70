/*
 * Prints a list of orders or quotations, one row each, with optional item rows below and sums per
 * currency at the end. The constructor builds the boxes and hooks three callbacks into the
 * document; Run then copies the orders into finished texts, so printing does not read them again.
 * NextOrder fills an order's row and places the item index, after which NextItem gives that
 * order's items until it returns false. Both walk flat lists through indexes shared in the state
 * object, so NextItem works only for the order NextOrder gave last.
 */
#include "uReportPurchaseOrders.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "IsolatedText.h"
#include "uOrderDocumentTexts.h"

#include <array>
#include <QStringList>

namespace {

// A cell's left edge, width and alignment; a column's head and cells share it.
struct TColumnPlace {
    double Left;
    double Width;
    ReportAlign Align;
};

// Indexes OrderColumns and the cells of an order row. The amounts must stay last, because the cell
// style is chosen by comparing with colNet.
enum TOrderColumn { colNumber, colDate, colCustomer, colDescription, colStatus, colNet, colGross };
constexpr int OrderColumnCount = 7;
constexpr TColumnPlace OrderColumns[OrderColumnCount] = {
    {18, 132, ReportAlign::Left},  {154, 92, ReportAlign::Left}, {250, 180, ReportAlign::Left},
    {434, 204, ReportAlign::Left}, {642, 76, ReportAlign::Left}, {722, 120, ReportAlign::Right},
    {850, 120, ReportAlign::Right}};

constexpr int ItemColumnCount = 5;
// Net and gross have the same left edge and width as in the order row, so an item's amounts stand
// under those of its order; the first column starts at 154, under the date.
constexpr TColumnPlace ItemColumns[ItemColumnCount] = {{154, 188, ReportAlign::Left},
                                                       {346, 292, ReportAlign::Left},
                                                       {642, 72, ReportAlign::Right},
                                                       {722, 120, ReportAlign::Right},
                                                       {850, 120, ReportAlign::Right}};
constexpr const char* ItemHeads[ItemColumnCount] = {
    "Item Order Code:", "Item Category/Description:", "Quantity:", "Net Item Cost:",
    "Gross Item Cost:"};

// The totals' columns: currency, net sums, gross sums.
constexpr TColumnPlace TotalsColumns[3] = {
    {18, 148, ReportAlign::Left}, {170, 180, ReportAlign::Right}, {370, 180, ReportAlign::Right}};

constexpr double ItemRowHeight = 18;
const QColor ItemHeadGrey(0x55, 0x55, 0x55);

ReportTextStyle CellStyle(const TColumnPlace& Place, bool Bold = false)
{
    return {.font = {.bold = Bold}, .align = Place.Align};
}

// Heads, captions and the texts of a row show whole.
ReportTextStyle WholeCellStyle(const TColumnPlace& Place, bool Bold = false)
{
    return WholeText(CellStyle(Place, Bold));
}

// Amounts and quantities show whole on one line.
ReportTextStyle AmountCellStyle(const TColumnPlace& Place)
{
    return WholeAmount(CellStyle(Place));
}

QRectF CellRect(const TColumnPlace& Place, double Top)
{
    return {Place.Left, Top, Place.Width, 16};
}

// The first that applies: cancelled, completed, past its due date, on hold, else open.
QString StatusText(const TOrder& Order, bool Quotations, TDateTime Now)
{
    if (Order.OrderCancelled)
        return TranslateText("Cancelled");
    if (Order.OrderCompleted)
        return TranslateText("Completed");
    // Tested before the hold, so an order on hold that is also past its due date reads as overdue,
    // or expired for a quotation. Due exactly at Now does not count as past.
    if (Order.OrderDueDate < Now)
        return TranslateText(Quotations ? "Expired" : "Overdue");
    if (Order.OrderOnHold)
        return TranslateText("On-Hold");
    return TranslateText(Quotations ? "Live" : "Incomplete");
}

} // namespace

struct TfrmReportPurchaseOrders::TState {
    explicit TState(Report& Document)
        : Frame(Document)
    {
    }

    using TOrderRow = std::array<QString, OrderColumnCount>;
    using TItemRow = std::array<QString, ItemColumnCount>;

    TReportFrame Frame;
    TReportHeader Header;
    TCaptionedCell StartDate, EndDate, Selection;
    // The heads of the first three order columns and the totals' caption differ between
    // orders and quotations.
    std::array<int, 4> HeadsOfKind{};
    int TotalsCaption = 0;
    std::array<int, OrderColumnCount> OrderCells{};
    std::array<int, ItemColumnCount> ItemCells{};
    std::array<int, 3> TotalsCells{};

    // The run's copies: every order's row, every item's row in order, and where each
    // order's items end.
    std::vector<TOrderRow> Orders;
    std::vector<TItemRow> Items;
    // One entry per order, also for orders without items. Orders with 2, 0 and 3 items give 2, 2,
    // 5: an order's items run from the entry before its own, or 0 for the first, up to its own
    // entry.
    std::vector<size_t> ItemsEnd;
    size_t NextOrder = 0;
    size_t NextItem = 0;
};

TfrmReportPurchaseOrders::TfrmReportPurchaseOrders(const TSettings& Settings)
    : Settings(Settings)
    , state_(std::make_unique<TState>(Document))
{
    Document.setup.orientation = ReportOrientation::Landscape;
    BuildPageHeader();
    BuildColumnHeads();
    BuildOrderRow();
    BuildItemRows();
    BuildTotals();
    BuildPageNumberFooter(state_->Frame, Document.pageFooter, 24, 858);
    // Starts every rendering at the first order, so that the rows of one Run can be printed again.
    Document.onStart = [this] {
        RestartRows();
    };
    Document.nextRow = [this] {
        return NextOrder();
    };
    Document.nextSubRow = [this] {
        return NextItem();
    };
}

TfrmReportPurchaseOrders::~TfrmReportPurchaseOrders() = default;

void TfrmReportPurchaseOrders::BuildPageHeader()
{
    TState& s = *state_;
    ReportBand& band = Document.pageHeader;
    band.height = 131;
    s.Header.Build(s.Frame, band,
                   {.LogoLeft = 728,
                    .CaptionLeft = 16,
                    .ValueLeft = 136,
                    .ValueWidth = 192,
                    .NameTop = 48,
                    .CompanyTop = 72,
                    .CreatedTop = 96,
                    .BoldValues = false});
    s.StartDate = s.Header.AddLine(s.Frame, "Report Start Date:", 48, 336, 480, 240);
    s.EndDate = s.Header.AddLine(s.Frame, "Report End Date:", 72, 336, 480, 240);
    // Has no caption yet, since it depends on the run; FillHeader writes it or leaves it empty.
    s.Selection = s.Header.AddLine(s.Frame, nullptr, 96, 336, 480, 240);
    s.Frame.AddSeparator(band, 122);
}

void TfrmReportPurchaseOrders::BuildColumnHeads()
{
    TState& s = *state_;
    ReportBand& band = Document.titleBand;
    band.height = 32;
    // Adds boxes for the first four columns, so that HeadsOfKind can be indexed by column. The one
    // at colCustomer stays empty, as that head is a fixed caption.
    for (int column = colNumber; column <= colDescription; ++column)
        s.HeadsOfKind[column] = band.addText(CellRect(OrderColumns[column], 9), {},
                                             WholeCellStyle(OrderColumns[column], true));
    const std::pair<TOrderColumn, const char*> fixedHeads[] = {{colCustomer, "Customer:"},
                                                               {colStatus, "Status:"},
                                                               {colNet, "Net Cost:"},
                                                               {colGross, "Gross Cost:"}};
    for (const auto& [column, head] : fixedHeads)
        s.Frame.AddCaption(band, CellRect(OrderColumns[column], 9), head,
                           WholeCellStyle(OrderColumns[column], true));
}

void TfrmReportPurchaseOrders::BuildOrderRow()
{
    TState& s = *state_;
    ReportBand& band = Document.detail;
    band.height = 26;
    for (int column = 0; column < OrderColumnCount; ++column) {
        const TColumnPlace& place = OrderColumns[column];
        s.OrderCells[column] =
            band.addText(CellRect(place, 5), {},
                         column < colNet ? WholeCellStyle(place) : AmountCellStyle(place));
    }
}

void TfrmReportPurchaseOrders::BuildItemRows()
{
    TState& s = *state_;
    // The item heads follow every order row while the items show, quieter than the row
    // they belong to.
    ReportBand& heads = Document.detail.children.emplace_back(ItemRowHeight);
    for (int column = 0; column < ItemColumnCount; ++column) {
        ReportTextStyle style = WholeCellStyle(ItemColumns[column]);
        style.font.italic = true;
        const int head =
            s.Frame.AddCaption(heads, CellRect(ItemColumns[column], 1), ItemHeads[column], style);
        heads.element(head).color = ItemHeadGrey;
    }

    ReportBand& rows = Document.subDetail;
    rows.height = ItemRowHeight;
    for (int column = 0; column < ItemColumnCount; ++column) {
        const TColumnPlace& place = ItemColumns[column];
        ReportTextStyle style = column <= 1 ? CellStyle(place) : AmountCellStyle(place);
        // Codes and descriptions wrap rather than run into the next column.
        style.wordWrap = style.grows = column <= 1;
        s.ItemCells[column] = rows.addText(CellRect(place, 1), {}, style);
    }
}

void TfrmReportPurchaseOrders::BuildTotals()
{
    TState& s = *state_;
    ReportBand& band = Document.summary;
    band.height = 82;
    s.TotalsCaption =
        band.addText(QRectF(18, 17, 532, 16), {}, WholeText({.font = {.bold = true}}));
    const char* const heads[] = {"Currency:", "Net Cost:", "Gross Cost:"};
    for (int column = 0; column < 3; ++column) {
        const TColumnPlace& place = TotalsColumns[column];
        s.Frame.AddCaption(band, CellRect(place, 41), heads[column], WholeCellStyle(place, true));
        // All currencies share this one row of cells, a line for each, so the cells have to grow.
        ReportTextStyle style = CellStyle(place);
        style.grows = true;
        s.TotalsCells[column] = band.addText(CellRect(place, 65), {}, style);
    }
}

// Fills everything a printout needs and returns the document owned by this object, so the next Run
// overwrites it. The caller may drop the orders afterwards, since only texts are kept.
Report* TfrmReportPurchaseOrders::Run(const std::vector<std::unique_ptr<TOrder>>& Orders,
                                      const TReportRun& Run)
{
    state_->Frame.Start(Settings);
    Document.title = Run.Title;
    FillHeader(Run);
    FillCaptionsOfKind(Run.Quotations);
    // The heads are the first child band, the one BuildItemRows adds. Their height is set on every
    // run, as a run without items would otherwise leave them at 0 for the next.
    Document.detail.children.front().height = Run.ItemInformation ? ItemRowHeight : 0;
    TakeRows(Orders, Run);
    FillTotals(Orders);
    RestartRows();
    return &Document;
}

void TfrmReportPurchaseOrders::SetPaper(int PaperSize)
{
    Document.setup.paper = PaperForSize(PaperSize);
}

void TfrmReportPurchaseOrders::FillHeader(const TReportRun& Run)
{
    TState& s = *state_;
    ReportBand& band = Document.pageHeader;
    s.Header.Fill(Settings, Run.Title);
    band.setText(s.StartDate.Value, DateText(Run.StartDate, Settings));
    band.setText(s.EndDate.Value, DateText(Run.EndDate, Settings));
    // An empty caption is not translated; the empty text clears the caption of an earlier run.
    band.setText(s.Selection.Caption,
                 Run.SelectionCaption.isEmpty() ? QString() : TranslateText(Run.SelectionCaption));
    band.setText(s.Selection.Value, Run.SelectionValue);
}

void TfrmReportPurchaseOrders::FillCaptionsOfKind(bool Quotations)
{
    TState& s = *state_;
    const std::array<const char*, 4> heads =
        Quotations ? std::array<const char*, 4>{"Quotation Number:", "Valid Until:", nullptr,
                                                "Description:"}
                   : std::array<const char*, 4>{"Internal Order No:", "Order Date:", nullptr,
                                                "Order Description"};
    // The null entry stands for the customer column, whose head does not change with the kind.
    for (int column = 0; column < 4; ++column)
        if (heads[column])
            Document.titleBand.setText(s.HeadsOfKind[column], TranslateText(heads[column]));
    Document.summary.setText(
        s.TotalsCaption, TranslateText(Quotations ? "Quotation Totals" : "Customer Order Totals:"));
}

void TfrmReportPurchaseOrders::TakeRows(const std::vector<std::unique_ptr<TOrder>>& Orders,
                                        const TReportRun& Run)
{
    TState& s = *state_;
    // One moment for the whole list, so that orders with equal due dates are judged alike.
    const TDateTime now = Now();
    const QString& mask = Settings.TotalsFormat;
    s.Orders.clear();
    s.Items.clear();
    s.ItemsEnd.clear();
    s.Orders.reserve(Orders.size());
    s.ItemsEnd.reserve(Orders.size());
    for (const auto& entry : Orders) {
        const TOrder& order = *entry;
        // The entries follow TOrderColumn. For a quotation the second one is the due date, printed
        // as its validity, for an order the creation date.
        s.Orders.push_back({
            Run.Quotations ? order.QuoteNumber : order.InternalOrderNo,
            DateText(Run.Quotations ? order.OrderDueDate : order.OrderCreationDate, Settings),
            order.CompanyName,
            order.OrderName,
            StatusText(order, Run.Quotations, now),
            MoneyText(order, order.NetTotal, mask, Settings),
            MoneyText(order, order.GrossTotal, mask, Settings),
        });
        // Without item information Items stays empty and each end is 0, so NextItem returns false
        // at once for every order.
        if (Run.ItemInformation)
            for (const auto& item : order.Items)
                s.Items.push_back({
                    item->OrderCode,
                    Isolated(item->CategoryName) + ", " + Isolated(item->Description),
                    QString::number(item->Quantity),
                    MoneyText(order, item->NetTotal, mask, Settings),
                    MoneyText(order, item->ItemTotal, mask, Settings),
                });
        // Added for every order, because NextOrder and NextItem look up the ends by the order's
        // index.
        s.ItemsEnd.push_back(s.Items.size());
    }
}

void TfrmReportPurchaseOrders::FillTotals(const std::vector<std::unique_ptr<TOrder>>& Orders)
{
    TPerCurrency<TOrderSums> totals;
    for (const auto& order : Orders) {
        // The entry is made before the order is checked, so a currency with only cancelled orders
        // still gets a line, with nothing added to its sums.
        TOrderSums& sums = totals[order->OrderCurrency];
        if (!order->OrderCancelled)
            sums.Add(*order, Settings.TotalsFormat);
    }
    // The three lists grow together, so a given line of each cell belongs to the same currency.
    // With EUR and USD the first cell holds EUR above USD, and the other two hold their amounts in
    // the same order.
    QStringList currencies, net, gross;
    for (const auto& [currency, sums] : totals.Entries()) {
        currencies << currency;
        net << MoneyText(currency, sums.Net, Settings.TotalsFormat, Settings);
        gross << MoneyText(currency, sums.Gross, Settings.TotalsFormat, Settings);
    }
    const std::array<int, 3>& cells = state_->TotalsCells;
    Document.summary.setText(cells[0], currencies.join(u'\n'));
    Document.summary.setText(cells[1], net.join(u'\n'));
    Document.summary.setText(cells[2], gross.join(u'\n'));
}

// Both indexes go back together; NextOrder at 0 also tells NextItem that no order is current.
void TfrmReportPurchaseOrders::RestartRows()
{
    state_->NextOrder = 0;
    state_->NextItem = 0;
}

bool TfrmReportPurchaseOrders::NextOrder()
{
    TState& s = *state_;
    if (s.NextOrder >= s.Orders.size())
        return false;
    const TState::TOrderRow& row = s.Orders[s.NextOrder];
    for (int column = 0; column < OrderColumnCount; ++column)
        Document.detail.setText(s.OrderCells[column], row[column]);
    // Computed from the ends rather than carried on, so the start is right even if the items of
    // the last order were not all read. With ends 2, 2, 5 the third order starts at 2.
    s.NextItem = s.NextOrder == 0 ? 0 : s.ItemsEnd[s.NextOrder - 1];
    // From here on NextOrder is one past the current order, which is why NextItem looks up
    // NextOrder - 1.
    ++s.NextOrder;
    return true;
}

bool TfrmReportPurchaseOrders::NextItem()
{
    TState& s = *state_;
    // The test for 0 comes first, because 0 - 1 would wrap round in an unsigned index. With ends
    // 2, 2, 5 the second order has start and end 2, so it yields no item.
    if (s.NextOrder == 0 || s.NextItem >= s.ItemsEnd[s.NextOrder - 1])
        return false;
    const TState::TItemRow& row = s.Items[s.NextItem++];
    for (int column = 0; column < ItemColumnCount; ++column)
        Document.subDetail.setText(s.ItemCells[column], row[column]);
    return true;
}
