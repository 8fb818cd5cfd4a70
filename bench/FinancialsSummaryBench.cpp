#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "core/uClasses.h"
#include "mainwindow/uFinancialsPanes.h"
#include "mainwindow/uMain.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QTableWidget>
#include <QTreeWidget>

// The Financials, Product Quantities and Stock Levels summaries of years of orders in
// several currencies and department codes, with a large catalogue of which half tracks its
// stock, against loading the order list and building its tree on the same database in the
// same run (the load builds the summaries once itself).
namespace {

constexpr int OrderCount = 10000;
constexpr BenchOrderHistory::TShape Shape{
    .Customers = 2000, .Products = 5000, .Currencies = 3, .Departments = 20, .TrackHalf = true};

void BM_FinancialsSummary(benchmark::State& state)
{
    const TBenchDatabase database(
        [](QSqlDatabase& Db) { return BenchOrderHistory::Fill(Db, OrderCount, Shape); });
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    TfrmMainQML window;
    BenchOrderHistory::ListEveryOrder(window);

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point Start) {
        return std::chrono::duration<double>(Clock::now() - Start).count();
    };
    double summaryTime = 0, listTime = 0;
    for (auto _ : state) {
        const auto listStart = Clock::now();
        window.LoadOrders(false);
        window.BuildOrderTree();
        listTime += seconds(listStart);

        const auto start = Clock::now();
        window.BuildFinancialsSummary();
        const double elapsed = seconds(start);
        summaryTime += elapsed;
        state.SetIterationTime(elapsed);
    }

    if (window.Orders.size() != std::size_t(OrderCount) ||
        window.tabFinancials->sgrdFinancialsSummary->rowCount() != Shape.Currencies ||
        window.tabStockLevels->Grid->rowCount() != Shape.Products / 2 ||
        window.tabSummary->Grid->rowCount() < Shape.Products / 2) {
        state.SkipWithError("not every summary row was shown");
        return;
    }
    const double runs = double(state.iterations());
    state.counters["summary_ms"] = summaryTime / runs * 1000;
    state.counters["list_ms"] = listTime / runs * 1000;
    state.counters["ratio"] = summaryTime / listTime;
}
BENCHMARK(BM_FinancialsSummary)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
