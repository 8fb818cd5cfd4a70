#include "BenchOrders.h"
#include "BenchPdf.h"
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "ReportExport.h"
#include "reports/uReportPurchaseOrders.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QTemporaryDir>

// The full order listing of 10,000 orders with 50,000 items shown, to PDF (the run, preparing
// and writing), against a plain QPdfWriter that draws the same texts and rules at the same
// places, taken once from the engine's pages. Both run in every iteration, one after the
// other.
namespace {

double RunListing(TfrmReportPurchaseOrders& Listing, const TOrderList& Orders,
                  const TReportRun& Run, const QString& Path, PreparedReport* Pages)
{
    // The last pages go first, so two listings are never held at once.
    *Pages = {};
    const auto start = std::chrono::steady_clock::now();
    *Pages = PrepareReport(*Listing.Run(Orders, Run));
    if (!ExportReport(*Pages, ReportFormat::Pdf, Path).isEmpty())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PeriodListingToPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    TSettings settings = InvoiceSettings(WriteBenchLogo(folder.path()));
    settings.YourName = "Ann Writer";
    settings.YourCompany = "Quill & Sons Ltd";
    const TOrderList orders = PeriodOrders(10000, 5);
    TReportRun run;
    run.Title = "Full Customer Order Listing";
    run.StartDate = EncodeDate(2026, 1, 1);
    run.EndDate = EncodeDate(2026, 3, 31);
    TfrmReportPurchaseOrders listing(settings);
    listing.SetPaper(0);
    CompareWithPlainPdf(state, folder.path(), [&](const QString& Path, PreparedReport* Pages) {
        return RunListing(listing, orders, run, Path, Pages);
    });
}
BENCHMARK(BM_PeriodListingToPdf)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
