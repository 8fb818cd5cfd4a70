/*
 * Counts and sums orders or quotations per currency and state, then prints one band for each
 * currency. The constructor places the boxes once and keeps their handles in the state object; Run
 * fills the title band and the row captions, and Count turns the orders into finished texts. After
 * that the document pulls the bands through nextRow, each call copying one currency's texts into
 * the shared detail band. Since the same boxes serve every run, a fill has to write an empty text
 * where nothing is to show.
 */
#include "uReportInvoicingSummary.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "uOrderDocumentTexts.h"

#include <array>

namespace {

// The rows of a currency, top to bottom.
enum TStateRow { rowTotal, rowDispatched, rowInvoiced, rowInProgress, rowOverdue };
// Must match the number of values in TStateRow, since those values index RowTops, the captions and
// the figures.
constexpr int RowCount = 5;
constexpr double RowTops[RowCount] = {104, 144, 176, 216, 256};

// Count, net and gross sum: right-aligned under their heads.
constexpr double FigureLefts[3] = {216, 304, 496};
constexpr double FigureWidths[3] = {72, 180, 180};

// The count and the sums of one row. Count can be raised alone, as is done for cancelled orders in
// the total row.
struct TTally {
    int Count = 0;
    TOrderSums Sums;

    void Add(const TOrder& Order, const QString& Mask)
    {
        ++Count;
        Sums.Add(Order, Mask);
    }
};

// The row a live order counts in besides the total.
TStateRow RowOf(const TOrder& Order, TDateTime Now)
{
    // Completion is looked at first, so a dispatched order past its due date is not overdue. An
    // open order due exactly at Now is still in progress.
    if (Order.OrderCompleted)
        return Order.OrderInvoiced ? rowInvoiced : rowDispatched;
    return Order.OrderDueDate < Now ? rowOverdue : rowInProgress;
}

QRectF FigureRect(int Figure, double Top)
{
    return {FigureLefts[Figure], Top, FigureWidths[Figure], 16};
}

} // namespace

struct TfrmReportInvoicingSummary::TState {
    explicit TState(Report& Document)
        : Frame(Document)
    {
    }

    // What one currency's band prints: the currency, then count, net and gross per row.
    struct TCurrencyTexts {
        QString Currency;
        std::array<std::array<QString, 3>, RowCount> Figures;
    };

    TReportFrame Frame;
    TReportHeader Header;
    TCaptionedCell StartDate, EndDate;
    int Currency = 0;
    int CountHead = 0;
    std::array<int, RowCount> RowCaptions{};
    std::array<std::array<int, 3>, RowCount> Figures{};

    std::vector<TCurrencyTexts> Currencies;
    // Index of the currency the next call of NextCurrency prints; equal to the size of Currencies
    // once all are printed.
    size_t NextCurrency = 0;
};

TfrmReportInvoicingSummary::TfrmReportInvoicingSummary(const TSettings& Settings)
    : Settings(Settings)
    , state_(std::make_unique<TState>(Document))
{
    BuildTitle();
    BuildCurrencyBand();
    BuildPageNumberFooter(state_->Frame, Document.pageFooter, 32, 518);
    // Goes back to the first currency when the document starts, so that one Run can be rendered
    // more than once.
    Document.onStart = [this] {
        state_->NextCurrency = 0;
    };
    Document.nextRow = [this] {
        return NextCurrency();
    };
}

TfrmReportInvoicingSummary::~TfrmReportInvoicingSummary() = default;

void TfrmReportInvoicingSummary::BuildTitle()
{
    TState& s = *state_;
    ReportBand& band = Document.titleBand;
    band.height = 187;
    s.Header.Build(s.Frame, band,
                   {.LogoLeft = 512,
                    .CaptionLeft = 16,
                    .ValueLeft = 160,
                    .ValueWidth = 340,
                    .NameTop = 48,
                    .CompanyTop = 72,
                    .CreatedTop = 96,
                    .BoldValues = true});
    s.StartDate = s.Header.AddLine(s.Frame, "Report Start Date:", 120, 16, 160, 340);
    s.EndDate = s.Header.AddLine(s.Frame, "Report End Date:", 144, 16, 160, 340);
    s.Frame.AddSeparator(band, 178);
}

void TfrmReportInvoicingSummary::BuildCurrencyBand()
{
    TState& s = *state_;
    ReportBand& band = Document.detail;
    band.height = 288;
    const ReportTextStyle bold = WholeText({.font = {.bold = true}});
    s.Frame.AddCaption(band, QRectF(16, 16, 140, 16), "Currency:", bold);
    s.Currency = band.addText(QRectF(160, 16, 340, 16), {}, bold);
    const ReportTextStyle boldFigure =
        WholeText({.font = {.bold = true}, .align = ReportAlign::Right});
    // This head and the row captions stay empty here because their wording depends on orders or
    // quotations; FillRowCaptions writes them.
    s.CountHead = band.addText(FigureRect(0, 72), {}, boldFigure);
    s.Frame.AddCaption(band, FigureRect(1, 72), "Net Costs:", boldFigure);
    s.Frame.AddCaption(band, FigureRect(2, 72), "Gross Costs:", boldFigure);
    for (int row = 0; row < RowCount; ++row) {
        s.RowCaptions[row] = band.addText(QRectF(16, RowTops[row], 196, 16), {}, WholeText());
        for (int figure = 0; figure < 3; ++figure)
            s.Figures[row][figure] = band.addText(FigureRect(figure, RowTops[row]), {},
                                                  WholeAmount({.align = ReportAlign::Right}));
    }
}

Report* TfrmReportInvoicingSummary::Run(const std::vector<std::unique_ptr<TOrder>>& Orders,
                                        const TReportRun& Run)
{
    TState& s = *state_;
    s.Frame.Start(Settings);
    Document.title = Run.Title;
    s.Header.Fill(Settings, Run.Title);
    Document.titleBand.setText(s.StartDate.Value, DateText(Run.StartDate, Settings));
    Document.titleBand.setText(s.EndDate.Value, DateText(Run.EndDate, Settings));
    FillRowCaptions(Run.Quotations);
    Count(Orders, Run.Quotations);
    s.NextCurrency = 0;
    return &Document;
}

void TfrmReportInvoicingSummary::SetPaper(int PaperSize)
{
    Document.setup.paper = PaperForSize(PaperSize);
}

void TfrmReportInvoicingSummary::FillRowCaptions(bool Quotations)
{
    TState& s = *state_;
    const std::array<const char*, RowCount> orderCaptions{
        "Total Orders:", "Orders Completed (Dispatched):", "Orders Completed (Invoiced):",
        "Orders In Progress:", "Orders Overdue to Dispatch:"};
    // Quotations are never invoiced: that row stays empty.
    const std::array<const char*, RowCount> quotationCaptions{
        "Total Quotations:", "Quotations Completed:", nullptr,
        "Live Quotations:", "Expired Quotations:"};
    const auto& captions = Quotations ? quotationCaptions : orderCaptions;
    ReportBand& band = Document.detail;
    // The null caption becomes an empty text, which also clears what an earlier run for orders
    // left in that box.
    for (int row = 0; row < RowCount; ++row)
        band.setText(s.RowCaptions[row], captions[row] ? TranslateText(captions[row]) : QString());
    band.setText(s.CountHead, TranslateText(Quotations ? "Quotations:" : "Orders:"));
}

void TfrmReportInvoicingSummary::Count(const std::vector<std::unique_ptr<TOrder>>& Orders,
                                       bool Quotations)
{
    // Read once, so that all orders are measured against the same moment.
    const TDateTime now = Now();
    const QString& mask = Settings.TotalsFormat;
    TPerCurrency<std::array<TTally, RowCount>> tallies;
    for (const auto& order : Orders) {
        std::array<TTally, RowCount>& rows = tallies[order->OrderCurrency];
        // A cancelled order counts in the total row but adds to no sum and no other row. With
        // orders of 100 dispatched, 200 in progress and 50 cancelled, the total row shows 3 and
        // 300, the dispatched row 1 and 100, the in-progress row 1 and 200.
        ++rows[rowTotal].Count;
        if (order->OrderCancelled)
            continue;
        rows[RowOf(*order, now)].Add(*order, mask);
        rows[rowTotal].Sums.Add(*order, mask);
    }
    std::vector<TState::TCurrencyTexts>& texts = state_->Currencies;
    texts.clear();
    for (const auto& [currency, rows] : tallies.Entries()) {
        TState::TCurrencyTexts& band = texts.emplace_back();
        band.Currency = currency;
        for (int row = 0; row < RowCount; ++row) {
            // The three texts of this row stay empty, so no zeros appear beside the empty caption.
            if (Quotations && row == rowInvoiced)
                continue;
            const TTally& tally = rows[row];
            band.Figures[row] = {QString::number(tally.Count),
                                 MoneyText(currency, tally.Sums.Net, mask, Settings),
                                 MoneyText(currency, tally.Sums.Gross, mask, Settings)};
        }
    }
}

bool TfrmReportInvoicingSummary::NextCurrency()
{
    TState& s = *state_;
    // False ends the detail bands; with no orders at all the first call already returns it.
    if (s.NextCurrency >= s.Currencies.size())
        return false;
    const TState::TCurrencyTexts& texts = s.Currencies[s.NextCurrency++];
    ReportBand& band = Document.detail;
    band.setText(s.Currency, texts.Currency);
    for (int row = 0; row < RowCount; ++row)
        for (int figure = 0; figure < 3; ++figure)
            band.setText(s.Figures[row][figure], texts.Figures[row][figure]);
    return true;
}
