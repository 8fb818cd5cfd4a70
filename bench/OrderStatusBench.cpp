#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderStatusCommands.h"
#include "ModalHost.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QDialog>
#include <QSqlQuery>
#include <QTreeView>
#include <QVariant>

// Cancelling and deleting one order of a shared database of years of orders, each answered
// Yes and ending with its rebuilt tree, against loading the list and building its tree
// alone, measured on the same database in the same run. A status command works on the
// loaded list and never reads it again.
namespace {

constexpr int OrderCount = 10000;

enum class TCommand { Cancel, Delete };

int Scalar(const QString& Sql)
{
    QSqlQuery query = dmOrders->NewQuery();
    return query.exec(Sql) && query.next() ? query.value(0).toInt() : -1;
}

// The node of the first order the command can act on from Start on, selected; its key.
int SelectTarget(TfrmMainQML& Window, TCommand Command, int Start)
{
    for (int at = Start; at < int(Window.Orders.size()); ++at) {
        if (Command == TCommand::Cancel && Window.Orders[std::size_t(at)]->OrderCancelled)
            continue;
        Window.treePurchaseOrders->setCurrentIndex(
            Window.treePurchaseOrders->model()->index(at, 0));
        return Window.CurrentOrder ? Window.CurrentOrder->OrderID : -1;
    }
    return -1;
}

void BM_OrderStatusCommand(benchmark::State& state, TCommand command)
{
    const TBenchDatabase database(
        [](QSqlDatabase& Db) { return BenchOrderHistory::Fill(Db, OrderCount); });
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    TfrmMainQML window;
    BenchOrderHistory::ListEveryOrder(window);
    window.SharedDatabase = true;
    window.YourName = "Bench";
    DatabaseLocation = database.Path;
    // The command's own question is answered Yes; any other window (the offer to set up an
    // e-mail account for the status mail) No, or Yes would open the options again and again.
    ModalHost::SetAnswerer([](QDialog& Dialog) {
        const QString text = Dialog.property(ModalHost::MessageTextProperty).toString();
        return std::optional<int>(text.startsWith("Are you sure") ? mrYes : mrNo);
    });
    const int cancelledBefore = Scalar("select count(*) from Quillmark where OrderCancelled=1");

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point Start) {
        return std::chrono::duration<double>(Clock::now() - Start).count();
    };
    double commandTime = 0, listTime = 0;
    int done = 0;
    bool listed = window.LoadOrders(false) && window.BuildOrderTree();
    for (auto _ : state) {
        // Spread over the list, the newest first.
        const int target = SelectTarget(window, command, done * 97);
        if (!listed || target < 0) {
            state.SkipWithError("no order to act on");
            break;
        }
        const auto start = Clock::now();
        if (command == TCommand::Cancel)
            tbiCancelOrderClick(window);
        else
            tbiDeleteOrderClick(window);
        const double elapsed = seconds(start);
        ++done;

        const auto listStart = Clock::now();
        listed = window.LoadOrders(false) && window.BuildOrderTree();
        listTime += seconds(listStart);
        commandTime += elapsed;
        state.SetIterationTime(elapsed);
    }
    ModalHost::SetAnswerer({});
    DatabaseLocation.clear();

    const bool stored =
        command == TCommand::Cancel
            ? Scalar("select count(*) from Quillmark where OrderCancelled=1") ==
                  cancelledBefore + done
            : Scalar("select count(*) from Quillmark") == OrderCount - done &&
                  window.treePurchaseOrders->model()->rowCount() == OrderCount - done;
    if (!stored || window.LockDepth() != 0) {
        state.SkipWithError("not every command was stored and released");
        return;
    }
    const double runs = double(done);
    state.counters["command_ms"] = commandTime / runs * 1000;
    state.counters["list_ms"] = listTime / runs * 1000;
    state.counters["ratio"] = commandTime / listTime;
}
BENCHMARK_CAPTURE(BM_OrderStatusCommand, Cancel, TCommand::Cancel)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OrderStatusCommand, Delete, TCommand::Delete)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
