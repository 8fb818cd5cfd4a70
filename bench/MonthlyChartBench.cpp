#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "core/uClasses.h"
#include "data/uOrderListStore.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMonthlyChartPane.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QSqlQuery>

// The Monthly Income page as every selection of an order refreshes it (its boxes refilled and
// its chart rebuilt) over 10,000 orders of eleven years, against loading those orders, measured
// in the same run. The refresh runs at every click in the order tree, so it should cost a
// small part of the load: a build that walks the orders once per month, or refills its boxes
// needlessly, shows here.
namespace {

constexpr int OrderCount = 10000;
constexpr int DepartmentCount = 12;

bool FillWithDepartments(QSqlDatabase& Db)
{
    return BenchOrderHistory::Fill(Db, OrderCount) &&
           QSqlQuery(Db).exec(QString("update Quillmark set DepartmentCode = 'Dept ' || "
                                      "(OrderID % %1)")
                                  .arg(DepartmentCount));
}

void BM_MonthlyChartRefresh(benchmark::State& state)
{
    const TBenchDatabase database(FillWithDepartments);
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    TfrmMainQML window;
    TMonthlyChartPane& pane = *window.tabMonthlyChart;

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point Start) {
        return std::chrono::duration<double>(Clock::now() - Start).count();
    };
    double loadTime = 0, chartTime = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool loaded = window.LoadOrders(TOrderListOptions{}, true);
        loadTime += seconds(start);
        start = Clock::now();
        pane.RefreshChart();
        const double chart = seconds(start);
        if (!loaded || window.Orders.size() != std::size_t(OrderCount)) {
            state.SkipWithError("not every order was loaded");
            return;
        }
        chartTime += chart;
        state.SetIterationTime(chart);
    }
    // Eleven years of months, and every department and customer offered.
    const QList<QBarSet*> bars = pane.serPOMonthlySummary->barSets();
    if (bars.size() != 1 || bars[0]->count() < 12 * 10 ||
        pane.cboPOMonthlySummaryDepartment->count() != DepartmentCount + 1 ||
        pane.cboPOMonthlySummarySupplier->count() != BenchOrderHistory::CustomerCount + 1) {
        state.SkipWithError("the chart or its boxes are incomplete");
        return;
    }
    const double runs = double(state.iterations());
    state.counters["chart_ms"] = chartTime / runs * 1000;
    state.counters["load_ms"] = loadTime / runs * 1000;
    state.counters["ratio"] = chartTime / loadTime;
}
BENCHMARK(BM_MonthlyChartRefresh)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
