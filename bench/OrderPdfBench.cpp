#include "BenchOrders.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "mainwindow/uOrderPdfCopies.h"
#include "ReportExport.h"
#include "reports/uOrderDocumentLayout.h"
#include "reports/uOrderDocuments.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QDir>
#include <QTemporaryDir>

// The PDF copies of a 50-item order's three documents saved into a PDF folder (naming,
// listing, moving the last copies into the archive, writing), against the plain rendering of
// the same documents to fixed names. Both run in every iteration, one after the other; the
// archive grows by three copies each time, as it does for a user.
namespace {

struct TDocument {
    const char* Title;
    bool Prices;
    bool InvoiceDate;
};
constexpr TDocument Documents[] = {
    {"Customer Order", true, false}, {"Packing List", false, false}, {"Invoice", true, true}};

double Seconds(std::chrono::steady_clock::time_point Start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// The layout run, prepared and written for each document; false when one is not written.
bool RenderPlain(TOrderDocumentLayout& Layout, const TOrder& Order, const QString& Folder)
{
    int index = 0;
    for (const TDocument& document : Documents) {
        Layout.Order = &Order;
        Layout.ReportTitle = document.Title;
        Layout.PrintPricesAndTotals = document.Prices;
        Layout.PrintInvoiceDate = document.InvoiceDate;
        Layout.PdfFileName = QString("plain-%1.pdf").arg(++index);
        const QString error = ExportReport(PrepareReport(*Layout.Run()), ReportFormat::Pdf,
                                           Folder + Layout.PdfFileName);
        if (!error.isEmpty())
            return false;
    }
    return true;
}

void BM_OrderPdfCopies(benchmark::State& state)
{
    QTemporaryDir folder;
    const TSettings settings = InvoiceSettings(WriteBenchLogo(folder.path()));
    PdfFolder = folder.filePath("PDF/");
    const QString plainFolder = folder.filePath("plain/");
    QDir().mkpath(plainFolder);
    TOrderDocuments documents(settings);
    const auto order = FiftyItemOrder();
    // Both warm up once: whichever runs first pays for the fonts and the heap.
    SaveOrderPdf(settings, documents, *order);
    RenderPlain(documents.Chosen(), *order, plainFolder);
    double engineTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const bool saved = SaveOrderPdf(settings, documents, *order);
        const double engine = Seconds(start);
        start = std::chrono::steady_clock::now();
        const bool plain = RenderPlain(documents.Chosen(), *order, plainFolder);
        const double plainSeconds = Seconds(start);
        if (!saved || !plain || QDir(PdfFolder).entryList({"*.pdf"}, QDir::Files).size() != 3) {
            state.SkipWithError("the copies could not be written");
            return;
        }
        engineTime += engine;
        plainTime += plainSeconds;
        state.SetIterationTime(engine);
    }
    const double runs = double(state.iterations());
    state.counters["engine_ms"] = engineTime / runs * 1000;
    state.counters["plain_ms"] = plainTime / runs * 1000;
    state.counters["ratio"] = engineTime / plainTime;
}
BENCHMARK(BM_OrderPdfCopies)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
