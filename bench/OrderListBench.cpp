#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "BenchScan.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "mainwindow/uMain.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVariant>
#include <sqlite3.h>

// The order list of a database of years of orders: loading it and building its tree for
// the "all orders" tab, against a plain SQLite scan that reads the same rows and columns
// into nothing. Both run in every iteration, one after the other.
namespace {
constexpr int OrderCount = 10000;
using BenchOrderHistory::ItemsPerOrder;

// The same rows through the Qt driver the program reads with, for comparison.
double QtScan()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (const QString& sql : {BenchScan::OrderScanSql(), BenchScan::ItemScanSql()}) {
        QSqlQuery query = dmOrders->NewQuery();
        query.setForwardOnly(true);
        if (!query.exec(sql))
            return -1;
        const int columns = query.record().count();
        while (query.next())
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(query.value(c));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_OrderListLoadAndBuild(benchmark::State& state)
{
    const TBenchDatabase database(
        [](QSqlDatabase& Db) { return BenchOrderHistory::Fill(Db, OrderCount); });
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    // The connection of the plain scan is as the program's: the same file, warmed alike.
    sqlite3* plain = database.OpenPlain();
    if (!plain) {
        state.SkipWithError("the database could not be opened for the plain scan");
        return;
    }
    TfrmMainQML window;
    BenchOrderHistory::ListEveryOrder(window);

    using Clock = std::chrono::steady_clock;
    double listTime = 0, loadTime = 0, plainTime = 0, qtTime = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        window.LoadOrders(false);
        const auto loaded = Clock::now();
        window.BuildOrderTree();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        loadTime += std::chrono::duration<double>(loaded - start).count();
        const double plainElapsed = BenchScan::PlainOrderListScan(plain);
        const double qtElapsed = QtScan();
        if (plainElapsed < 0 || qtElapsed < 0) {
            state.SkipWithError("the plain scan failed");
            break;
        }
        listTime += elapsed;
        plainTime += plainElapsed;
        qtTime += qtElapsed;
        state.SetIterationTime(elapsed);
    }
    sqlite3_close(plain);

    std::size_t items = 0;
    for (const auto& order : window.Orders)
        items += order->Items.size();
    if (window.Orders.size() != std::size_t(OrderCount) ||
        items != std::size_t(OrderCount * ItemsPerOrder) ||
        window.treePurchaseOrders->model()->rowCount() != OrderCount) {
        state.SkipWithError("not every order and item was listed");
        return;
    }
    const double runs = double(state.iterations());
    state.counters["list_ms"] = listTime / runs * 1000;
    state.counters["load_ms"] = loadTime / runs * 1000;
    state.counters["scan_ms"] = plainTime / runs * 1000;
    state.counters["qt_scan_ms"] = qtTime / runs * 1000;
    state.counters["ratio"] = listTime / plainTime;
    state.counters["ratio_qt"] = listTime / qtTime;
}
BENCHMARK(BM_OrderListLoadAndBuild)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
