/*
 * Compares the report engine with hand-written QPdfWriter drawing on the same generated listing.
 * RunEngine describes the page as bands, feeds it rows through a callback, then prepares and
 * exports it; RunPlain works out the page breaks itself and draws each text. Both take their texts
 * from CellText, their columns from Lefts and Widths and their page from Landscape, so a change to
 * any of these reaches both sides. The benchmark warms both up, times them in turn and gives
 * figures only if their page counts agree.
 */
#include "ReportEngine.h"
#include "ReportExport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

// A listing of seven cells a row to PDF through the report engine (preparing and writing),
// against a plain QPdfWriter that draws the same texts at the same positions. Both run in
// every iteration, one after the other.
namespace {
constexpr double RowHeight = 26;
constexpr double HeaderHeight = 30;
constexpr double FooterHeight = 24;
// Offsets from the left edge of the band area, in report units; RunPlain scales its painter so
// that it can use the same numbers.
constexpr double Lefts[] = {16, 154, 250, 434, 642, 722, 850};
constexpr double Widths[] = {130, 90, 180, 200, 76, 120, 120};
const char* const Heads[] = {
    "Internal Order No:", "Order Date:", "Customer:", "Order Description", "Status:",
    "Net Cost:",          "Gross Cost:"};

QString CellText(int row, int column)
{
    switch (column) {
    case 0:
        return QString("W-%1").arg(row, 6, 10, QLatin1Char('0'));
    case 1:
        return QString("%1-Mar-2026").arg(1 + row % 28, 2, 10, QLatin1Char('0'));
    case 2:
        return QString("Customer %1 Ltd").arg(row % 500);
    case 3:
        return QString("Order description %1").arg(row);
    case 4:
        return row % 3 ? QString("Incomplete") : QString("Completed");
    default:
        // The remainder is taken before the product. Row 1234 gives 10 + 1234 * 1, so £1244.34 in
        // column 5, and 10 + 1234 * 2, so £2478.34 in column 6.
        return QString::asprintf("\u00A3%d.%02d", 10 + row % 9000 * (column - 4), row % 100);
    }
}

bool RightAligned(int column)
{
    return column >= 5;
}

ReportPageSetup Landscape()
{
    return {.orientation = ReportOrientation::Landscape};
}

QString Family()
{
    return ResolveReportFontFamily("Tahoma", "Liberation Sans");
}

// Returns the seconds for building, preparing and writing, or -1 if the export reports an error.
// The page count is overwritten, but prepareTime is added to, so the caller can sum it over
// iterations.
double RunEngine(int rows, const QString& path, int* pages, double* prepareTime)
{
    const auto start = std::chrono::steady_clock::now();
    Report report;
    report.title = "Listing";
    report.setup = Landscape();
    report.fallbackFontFamily = "Liberation Sans";
    report.pageHeader.height = HeaderHeight;
    for (int c = 0; c < 7; ++c)
        report.pageHeader.addText(QRectF(Lefts[c], 9, Widths[c], 18), Heads[c],
                                  {.font = {.bold = true}});
    report.detail.height = RowHeight;
    // addText returns a handle for each cell, through which nextRow replaces the text for each
    // row.
    int cells[7];
    for (int c = 0; c < 7; ++c)
        cells[c] = report.detail.addText(
            QRectF(Lefts[c], 4, Widths[c], 18), {},
            {.align = RightAligned(c) ? ReportAlign::Right : ReportAlign::Left});
    report.pageFooter.height = FooterHeight;
    report.pageFooter.addText(
        QRectF(858, 4, 150, 16), "Page {page} of {pages}",
        {.font = {.points = 8}, .align = ReportAlign::Right, .pageNumbers = true});
    int row = 0;
    // Called for one row at a time until it returns false. It holds references to row, cells and
    // report, so it may only be used while this function runs. Rows count from 1, as in RunPlain.
    report.nextRow = [&] {
        if (row >= rows)
            return false;
        ++row;
        for (int c = 0; c < 7; ++c)
            report.detail.setText(cells[c], CellText(row, c));
        return true;
    };
    const PreparedReport prepared = PrepareReport(report);
    *prepareTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *pages = prepared.pageCount();
    if (!ExportReport(prepared, ReportFormat::Pdf, path).isEmpty())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same page as the engine lays it out, drawn directly.
double RunPlain(int rows, const QString& path, int* pages)
{
    const auto start = std::chrono::steady_clock::now();
    const ReportPageSetup setup = Landscape();
    const QRectF area = setup.bandArea();
    // Only whole rows fit. With an area 700 high, 646 remain after header and footer, and 646 / 26
    // gives 24 rows.
    const int perPage =
        static_cast<int>(std::floor((area.height() - HeaderHeight - FooterHeight) / RowHeight));
    // Rounds up: 60 rows at 24 a page give (60 + 23) / 24 = 3 pages. An empty listing still gets
    // one page.
    const int count = std::max(1, (rows + perPage - 1) / perPage);
    *pages = count;

    QPdfWriter writer(path);
    writer.setTitle("Listing");
    writer.setCreator("Quillmark");
    // Set before the painter starts, because starting it opens the first page with the layout then
    // in force. That is also why newPage is called only from page 2 on.
    writer.setPageLayout(setup.fullPageLayout());
    QPainter painter(&writer);
    const double dpi = writer.logicalDpiY();
    painter.scale(dpi / ReportUnits::PerInch, dpi / ReportUnits::PerInch);
    const QFont regular = ReportDeviceFont(Family(), {}, dpi);
    const QFont bold = ReportDeviceFont(Family(), {.bold = true}, dpi);
    const QFont small = ReportDeviceFont(Family(), {.points = 8}, dpi);
    // Measured against the writer, not the screen, since the widths and ascents place text in the
    // PDF.
    const QFontMetricsF regularMetrics(regular, &writer);
    const QFontMetricsF smallMetrics(small, &writer);
    int row = 0;
    for (int page = 1; page <= count; ++page) {
        if (page > 1)
            writer.newPage();
        double y = area.top();
        painter.setFont(bold);
        for (int c = 0; c < 7; ++c)
            painter.drawText(QPointF(area.left() + Lefts[c], y + 9 + regularMetrics.ascent()),
                             Heads[c]);
        y += HeaderHeight;
        painter.setFont(regular);
        for (int i = 0; i < perPage && row < rows; ++i, y += RowHeight) {
            ++row;
            for (int c = 0; c < 7; ++c) {
                const QString text = CellText(row, c);
                double x = area.left() + Lefts[c];
                if (RightAligned(c))
                    x += Widths[c] - regularMetrics.horizontalAdvance(text);
                // drawText takes the baseline, so the ascent is added to put the top of the text 4
                // units below the top of the row.
                painter.drawText(QPointF(x, y + 4 + regularMetrics.ascent()), text);
            }
        }
        painter.setFont(small);
        const QString number = QString("Page %1 of %2").arg(page).arg(count);
        // Ends at 858 + 150, the right edge of the engine's footer cell. The height is taken from
        // the bottom of the area, so a short last page keeps its footer in place.
        painter.drawText(QPointF(area.left() + 858 + 150 - smallMetrics.horizontalAdvance(number),
                                 area.bottom() - FooterHeight + 4 + smallMetrics.ascent()),
                         number);
    }
    // Ending the painter completes the PDF, so it has to come before the last clock reading.
    painter.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReportListingToPdf(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    double engineTime = 0, plainTime = 0, prepareTime = 0;
    int enginePages = 0, plainPages = 0;
    // Whichever writer runs first in the process pays for growing the heap; both warm up once.
    double warmUp = 0;
    RunPlain(rows, folder.filePath("plain.pdf"), &plainPages);
    // The warm-up adds its preparing time to a variable of its own, which keeps it out of
    // prepare_ms.
    RunEngine(rows, folder.filePath("engine.pdf"), &enginePages, &warmUp);
    for (auto _ : state) {
        const double plain = RunPlain(rows, folder.filePath("plain.pdf"), &plainPages);
        const double engine =
            RunEngine(rows, folder.filePath("engine.pdf"), &enginePages, &prepareTime);
        // Checked before the sums, as the -1 would otherwise be added as a time.
        if (engine < 0) {
            state.SkipWithError("the engine could not write its PDF");
            return;
        }
        engineTime += engine;
        plainTime += plain;
        state.SetIterationTime(engine);
    }
    // Differing page counts mean the two sides did not lay out the same pages, so their times
    // could not be compared.
    if (enginePages != plainPages) {
        state.SkipWithError("the engine and the plain writer paginated differently");
        return;
    }
    const double runs = double(state.iterations());
    state.counters["pages"] = enginePages;
    state.counters["engine_ms"] = engineTime / runs * 1000;
    state.counters["prepare_ms"] = prepareTime / runs * 1000;
    state.counters["plain_ms"] = plainTime / runs * 1000;
    state.counters["ratio"] = engineTime / plainTime;
}
// The long listing runs once and the 60-row one twenty times, since a single short run would be
// too brief to time steadily.
BENCHMARK(BM_ReportListingToPdf)
    ->Arg(60000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportListingToPdf)
    ->Arg(60)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
