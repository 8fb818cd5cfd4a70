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
    CompareWithPlainPdf(state, folder.path(), [&](const QString& Path, PreparedReport* Pages) {
        return RunDocument(layout, *order, Path, Pages);
    });
}
BENCHMARK(BM_OrderInvoiceToPdf)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
