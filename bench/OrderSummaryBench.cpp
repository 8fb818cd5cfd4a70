#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderSummaryTab.h"
#include "reports/uOrderPdf.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTreeView>

// The Summary tab of an order whose PDF folder holds years of copies (20,000 files), against
// a plain listing of that folder's "*.pdf" files, measured in the same run. The tab looks up
// the newest copy of four documents and should cost little more than one listing. The listing
// is unsorted, as the tab's is: a sorted one would hide a tab that lists the folder for each
// document, and so would the slower QDir::entryList.
namespace {

constexpr int OrderCount = 20;
constexpr int FileCount = 20000;
constexpr int CopiesPerDocument = 5;

// Selects the first customer order of the tree; false when there is none.
bool SelectAnOrder(TfrmMainQML& Window)
{
    QTreeView* tree = Window.treePurchaseOrders;
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
        const QModelIndex node = tree->model()->index(row, 0);
        const TOrder* order = Window.OrderOfNode(node);
        if (order && !order->Quote) {
            tree->setCurrentIndex(node);
            return Window.CurrentOrder == order;
        }
    }
    return false;
}

// Copies of the selected order's three documents, the rest other orders' copies; the name of
// the newest invoice copy.
QString FillPdfFolder(const TfrmMainQML& Window)
{
    QDir().mkpath(PdfFolder);
    const TOrder& order = *Window.CurrentOrder;
    const std::vector<TOrderPdfDocument> documents = OrderPdfDocuments(order, Window);
    QStringList names;
    for (const TOrderPdfDocument& document : documents)
        for (int copy = 1; copy <= CopiesPerDocument; ++copy)
            names << OrderPdfCopyName(OrderPdfBaseName(order, document, Window.FileDateFormat),
                                      document.Title, copy);
    for (int other = 1; names.size() < FileCount; ++other)
        names << OrderPdfCopyName(OrderPdfBaseName(QString("W-9%1").arg(other, 5, 10, QChar('0')),
                                                   45000 + other / 3, "Company Ltd", "dd-mmm-yyyy"),
                                  documents[std::size_t(other) % documents.size()].Title, 1);
    for (const QString& name : names) {
        QFile file(PdfFolder + name);
        if (!file.open(QIODevice::WriteOnly))
            return {};
    }
    return OrderPdfCopyName(OrderPdfBaseName(order, documents.back(), Window.FileDateFormat),
                            documents.back().Title, CopiesPerDocument);
}

// The baseline: the folder's "*.pdf" files counted, as plainly as Qt lists them.
int ListPlainly()
{
    int count = 0;
    for (QDirIterator entries(PdfFolder, {"*.pdf"}, QDir::Files); entries.hasNext(); entries.next())
        ++count;
    return count;
}

void BM_OrderSummaryPdfFolder(benchmark::State& state)
{
    const TBenchDatabase database(
        [](QSqlDatabase& Db) { return BenchOrderHistory::Fill(Db, OrderCount); });
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    TfrmMainQML window;
    if (!window.LoadOrders(false) || !window.BuildOrderTree() || !SelectAnOrder(window)) {
        state.SkipWithError("no order to show");
        return;
    }
    const QString newestInvoice = FillPdfFolder(window);
    const auto* invoice = window.tabOrderSummary->findChild<QLabel*>("lblInvoiceFilename");

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point Start) {
        return std::chrono::duration<double>(Clock::now() - Start).count();
    };
    // Both warm up once: whichever runs first pays for the folder's entries in the cache.
    window.ShowOrderSummary();
    ListPlainly();
    double summaryTime = 0, listTime = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        window.ShowOrderSummary();
        const double summary = seconds(start);
        start = Clock::now();
        const int listed = ListPlainly();
        const double list = seconds(start);
        if (newestInvoice.isEmpty() || invoice->text() != newestInvoice || listed != FileCount) {
            state.SkipWithError("the newest copy was not shown");
            return;
        }
        summaryTime += summary;
        listTime += list;
        state.SetIterationTime(summary);
    }
    const double runs = double(state.iterations());
    state.counters["summary_ms"] = summaryTime / runs * 1000;
    state.counters["list_ms"] = listTime / runs * 1000;
    state.counters["ratio"] = summaryTime / listTime;
}
BENCHMARK(BM_OrderSummaryPdfFolder)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
