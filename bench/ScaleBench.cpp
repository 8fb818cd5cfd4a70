#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "BenchScan.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderMemosTab.h"
#include "mainwindow/uOrderSearchCommands.h"
#include "mainwindow/uOrderStatusCommands.h"
#include "ScriptedAnswerer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeView>
#include <QVariant>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

// A firm grown large: the order list of 10,000 and 100,000 orders loaded and its tree built
// against a plain SQLite scan of the same rows, the memory the loaded list takes, and the
// commands a user repeats all day on it, each with the refresh it causes, against the list's
// own load. The database is shared, so every command takes the lock as in a firm of many
// users. No stage asks for an e-mail and the on-hold commands offer none, so no command
// needs the network; every other window is a failure.
namespace {

using Clock = std::chrono::steady_clock;
using BenchOrderHistory::ItemsPerOrder;

// Matches the internal numbers W-00770 to W-00779 and nothing else.
const char* const SearchTerm = "W-0077";
constexpr int SearchMatches = 10;

double MillisecondsOf(const std::function<void()>& Command)
{
    const auto start = Clock::now();
    Command();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Resident memory once freed heap has been handed back.
double ResidentMegabytes()
{
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int Scalar(const QString& Sql)
{
    QSqlQuery query = dmOrders->NewQuery();
    return query.exec(Sql) && query.next() ? query.value(0).toInt() : -1;
}

// Every order listed with its items, and a row for each that opens onto its items (made
// when it is first opened).
bool ListedWhole(const TfrmMainQML& Window, int OrderCount)
{
    std::size_t items = 0;
    for (const auto& order : Window.Orders)
        items += order->Items.size();
    const QAbstractItemModel* rows = Window.treePurchaseOrders->model();
    int opening = 0;
    for (int at = 0; at < rows->rowCount(); ++at)
        opening += rows->hasChildren(rows->index(at, 0));
    return Window.Orders.size() == std::size_t(OrderCount) &&
           items == std::size_t(OrderCount * ItemsPerOrder) && rows->rowCount() == OrderCount &&
           opening == OrderCount;
}

// Selects the newest order that every command can act on: a customer order neither
// completed, cancelled nor on hold. Its key, or -1.
int SelectOpenOrder(TfrmMainQML& Window)
{
    for (int at = 0; at < int(Window.Orders.size()); ++at) {
        const TOrder& order = *Window.Orders[std::size_t(at)];
        if (order.Quote || order.OrderCompleted || order.OrderCancelled || order.OrderOnHold)
            continue;
        Window.treePurchaseOrders->setCurrentIndex(
            Window.treePurchaseOrders->model()->index(at, 0));
        return Window.CurrentOrder ? Window.CurrentOrder->OrderID : -1;
    }
    return -1;
}

// The first stage of the drawn chart left to tick, or -1.
int NextOpenStage(const TGraphicalStateChart& Chart)
{
    for (std::size_t i = 0; i < Chart.Stages.size(); ++i)
        if (!Chart.Stages[i]->Completed && !Chart.Stages[i]->BoxRect.isEmpty())
            return int(i);
    return -1;
}

// A double click on the centre of the stage's box; whether the stage is then complete.
bool DoubleClickStage(TfrmMainQML& Window, int Stage)
{
    const QPoint centre = Window.OrderChart->Stages[std::size_t(Stage)]->BoxRect.center();
    Window.imgOrderProgressDblClick(centre.x(), centre.y());
    return Window.CurrentOrder && Window.OrderChart == Window.CurrentOrder->Chart.get() &&
           Window.OrderChart->Stages[std::size_t(Stage)]->Completed;
}

// The commands on the selected order; each returns its time in ms, or -1 when it did not
// do what it should.
class TDailyCommands {
public:
    TDailyCommands(TfrmMainQML& Window, ScriptedAnswerer& Answerer, int OrderID, int OrderCount)
        : Window_(Window)
        , Answerer_(Answerer)
        , OrderID_(OrderID)
        , OrderCount_(OrderCount)
    {
    }

    // Ticks the next open stage, and unticks it again untimed.
    double Tick()
    {
        const int stage = NextOpenStage(*Window_.OrderChart);
        if (stage < 0)
            return -1;
        bool ticked = false;
        const double ms = MillisecondsOf([&] { ticked = DoubleClickStage(Window_, stage); });
        return ticked && !DoubleClickStage(Window_, stage) ? ms : -1;
    }

    // Places the order on hold and takes it off again, each confirmed: the mean of one.
    double Status()
    {
        Answerer_.Answer(mrYes);
        const double hold = MillisecondsOf([this] { tbiOrderOnHoldClick(Window_); });
        const bool held = OnHold() == 1;
        Answerer_.Answer(mrYes);
        const double release = MillisecondsOf([this] { tbiRemoveOrderOnHoldClick(Window_); });
        return held && OnHold() == 0 ? (hold + release) / 2 : -1;
    }

    double Memo()
    {
        const QString count =
            QString("select count(*) from Tasks where OrderID = %1").arg(OrderID_);
        const int before = Scalar(count);
        const double ms = MillisecondsOf([this] {
            Window_.tabMemos->lblTasksClick();
            Window_.tabMemos->edTasks->setText("Ring the customer about the delivery");
            Window_.tabMemos->edTasksKeyDown(Qt::Key_Return);
        });
        return Scalar(count) == before + 1 ? ms : -1;
    }

    double Search()
    {
        Window_.txtSearchTerm->setText(SearchTerm);
        const double ms = MillisecondsOf([this] { tbiSearchNowClick(Window_); });
        return Window_.SearchActive && Window_.Orders.size() == SearchMatches ? ms : -1;
    }

    double CancelSearch()
    {
        const double ms = MillisecondsOf([this] { tbiCancelSearchClick(Window_); });
        return !Window_.SearchActive && ListedWhole(Window_, OrderCount_) ? ms : -1;
    }

    double Refresh()
    {
        const double ms = MillisecondsOf([this] { Window_.ReloadOrders(); });
        return ListedWhole(Window_, OrderCount_) ? ms : -1;
    }

    // Every question was the one expected and answered, and no lock is left held.
    bool Clean() const
    {
        return Answerer_.Shown().size() == 2 && Answerer_.Unanswered() == 0 &&
               Window_.LockDepth() == 0;
    }

private:
    int OnHold() const
    {
        return Scalar(
            QString("select OrderOnHold from Quillmark where OrderID = %1").arg(OrderID_));
    }

    TfrmMainQML& Window_;
    ScriptedAnswerer& Answerer_;
    const int OrderID_;
    const int OrderCount_;
};

void BM_OrderListScale(benchmark::State& state)
{
    const int orderCount = int(state.range(0));
    const TBenchDatabase database([orderCount](QSqlDatabase& Db) {
        return BenchOrderHistory::Fill(Db, orderCount, BenchOrderHistory::ScaleShape(orderCount));
    });
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    // No window may wait for a user: the questions expected are answered, any other fails.
    ScriptedAnswerer answerer;
    TfrmMainQML window;
    BenchOrderHistory::ListEveryOrder(window);
    window.SharedDatabase = true;
    window.YourName = "Bench";
    DatabaseLocation = database.Path;
    const double emptyMb = ResidentMegabytes();

    double loadMs = 0, listMs = 0;
    for (auto _ : state) {
        loadMs = MillisecondsOf([&window] { window.LoadOrders(false); });
        listMs = loadMs + MillisecondsOf([&window] { window.BuildOrderTree(); });
        state.SetIterationTime(listMs / 1000);
    }
    const double loadedMb = ResidentMegabytes();
    if (!ListedWhole(window, orderCount)) {
        state.SkipWithError("not every order, item and node was listed");
        return;
    }

    sqlite3* plain = database.OpenPlain();
    const double scanMs = plain ? BenchScan::PlainOrderListScan(plain) * 1000 : -1;
    sqlite3_close(plain);
    if (scanMs < 0) {
        state.SkipWithError("the plain scan failed");
        return;
    }

    const int orderID = SelectOpenOrder(window);
    if (orderID < 0) {
        state.SkipWithError("no open order to work on");
        return;
    }
    TDailyCommands commands(window, answerer, orderID, orderCount);
    using TCommand = double (TDailyCommands::*)();
    const std::pair<const char*, TCommand> timed[] = {
        {"tick", &TDailyCommands::Tick},
        {"status", &TDailyCommands::Status},
        {"memo", &TDailyCommands::Memo},
        {"search", &TDailyCommands::Search},
        {"search_cancel", &TDailyCommands::CancelSearch},
        {"refresh", &TDailyCommands::Refresh},
    };
    std::string failure;
    for (const auto& [name, command] : timed) {
        const double ms = (commands.*command)();
        if (ms < 0) {
            failure = std::string("the command did not do its work: ") + name;
            break;
        }
        state.counters[std::string(name) + "_ms"] = ms;
        state.counters[std::string(name) + "_ratio"] = ms / listMs;
    }
    DatabaseLocation.clear();
    if (failure.empty() && !commands.Clean())
        failure = "a window was shown that no command should show, or a lock was left";
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    state.counters["list_ms"] = listMs;
    state.counters["load_ms"] = loadMs;
    state.counters["scan_ms"] = scanMs;
    state.counters["ratio"] = listMs / scanMs;
    state.counters["rss_mb"] = loadedMb;
    state.counters["kb_per_order"] = (loadedMb - emptyMb) * 1024 / orderCount;
}
BENCHMARK(BM_OrderListScale)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
