#include "BenchOrders.h"
#include "BenchPdf.h"
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "ReportExport.h"
#include "reports/uReportOrderDetails.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QTemporaryDir>

// A 50-item invoice in the modern layout to PDF (the run, preparing and writing), against a
// plain QPdfWriter that draws the same texts, rules and logo at the same places, taken once
// from the engine's pages. Both run in every iteration, one after the other.
namespace {

double RunDocument(TfrmReportOrderDetails& Layout, const TOrder& Order, const QString& Path,
                   PreparedReport* Pages)
{
    const auto start = std::chrono::steady_clock::now();
    Layout.Order = &Order;
    Layout.ReportTitle = "Invoice";
    Layout.PdfFileName = "W-00012-03-Mar-2025-Oak Elm-Invoice-1.pdf";
    Layout.PrintPricesAndTotals = true;
    Layout.PrintInvoiceDate = true;
    *Pages = PrepareReport(*Layout.Run());
    if (!ExportReport(*Pages, ReportFormat::Pdf, Path).isEmpty())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OrderInvoiceToPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    const TSettings settings = InvoiceSettings(WriteBenchLogo(folder.path()));
    const auto order = FiftyItemOrder();
    TfrmReportOrderDetails layout(settings);
    PreparedReport pages;
    const QString enginePath = folder.filePath("engine.pdf");
    const QString plainPath = folder.filePath("plain.pdf");
    // Both warm up once: whichever runs first pays for the fonts and the heap.
    RunDocument(layout, *order, enginePath, &pages);
    DrawPagesToPdf(pages, plainPath);
    double engineTime = 0, plainTime = 0;
    for (auto _ : state) {
        const double engine = RunDocument(layout, *order, enginePath, &pages);
        if (engine < 0) {
            state.SkipWithError("the invoice could not be written");
            return;
        }
        const double plain = DrawPagesToPdf(pages, plainPath);
        engineTime += engine;
        plainTime += plain;
        state.SetIterationTime(engine);
    }
    const double runs = double(state.iterations());
    state.counters["pages"] = pages.pageCount();
    state.counters["engine_ms"] = engineTime / runs * 1000;
    state.counters["plain_ms"] = plainTime / runs * 1000;
    state.counters["ratio"] = engineTime / plainTime;
}
BENCHMARK(BM_OrderInvoiceToPdf)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
