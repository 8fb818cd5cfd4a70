// Ticks stages of the orders in a database as the main window does, one tick after another,
// until it is killed: the tick crash test kills it at random moments and then checks the
// database. Arguments: database file, seed of the choice of ticks. Writes "ready" once the
// orders are loaded. Ends by itself, with exit code 1, when a message window opens or a
// tick is not stored (nothing may fail here), and with 0 after a minute nobody killed it.

#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "mainwindow/uStageTicking.h"
#include "ModalHost.h"

#include <cstdio>
#include <memory>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <unordered_map>
#include <vector>

namespace {

int Failures = 0;

void Fail(const QString& What)
{
    ++Failures;
    std::fprintf(stderr, "tickcrash: %s\n", qPrintable(What));
}

// The orders with their items, read through the order-list store as the main window reads
// them.
bool LoadOrders(TOrderList& Orders)
{
    const QSqlDatabase database = SharedConnection();
    std::unordered_map<int, TOrder*> byKey;
    const TStoreResult orders = OrderListStore::ReadAll(database, [&](const TReadOrder& Read) {
        auto order = std::make_unique<TOrder>();
        Read(*order);
        byKey.emplace(order->OrderID, order.get());
        Orders.push_back(std::move(order));
    });
    const TStoreResult items =
        OrderListStore::ReadItems(database, -1, [&](int OrderID, const TReadItem& Read) {
            const auto found = byKey.find(OrderID);
            if (found == byKey.end())
                return;
            auto item = std::make_unique<TOrderItem>(found->second);
            Read(*item);
            found->second->Items.push_back(std::move(item));
        });
    if (!orders.Ok() || !items.Ok())
        Fail("orders not loaded: " + orders.Error + items.Error);
    return Failures == 0 && !Orders.empty();
}

// The order's chart, loaded and laid out for clicks when the order is first ticked, as the
// main window loads it when the order is selected.
bool LoadChart(TOrder& Order)
{
    if (Order.ChartLoaded)
        return true;
    Order.ChartLoaded = true;
    if (!Order.Chart->LoadFromStates(Order.MasterStatesID, Order.OrderDueDate) ||
        Order.Chart->Stages.empty()) {
        Fail(QStringLiteral("no chart for order %1").arg(Order.OrderID));
        return false;
    }
    Order.Chart->DrawChart(300, 0);
    return true;
}

bool NeverCompleted(const TOrder& Order)
{
    if (Order.OrderCompleted)
        return false;
    for (const auto& item : Order.Items) {
        if (item->StockDecremented)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quillmark_tickcrash DATABASE SEED\n");
        return 2;
    }
    ModalHost::SetAnswerer([](QDialog& dialog) -> std::optional<int> {
        Fail("message: " + dialog.property(ModalHost::MessageTextProperty).toString());
        return 1;
    });

    DatabaseLocation = args[1];
    const auto dataModule = std::make_unique<TdmOrders>();
    dmOrders = dataModule.get();
    const auto forget = qScopeGuard([] { dmOrders = nullptr; });
    QString error;
    if (!dmOrders->Connect(DatabaseLocation, &error)) {
        Fail("not connected: " + error);
        return 1;
    }
    TSettings settings;
    settings.YourName = "Ticker";
    TDatabaseLink link(settings);
    TOrderList orders;
    // The first layout loads the fonts: done before "ready", so the time the test lets the
    // ticker run is spent ticking.
    if (!LoadOrders(orders) || !LoadChart(*orders.front()))
        return 1;
    std::fprintf(stdout, "ready\n");
    std::fflush(stdout);

    // Most ticks complete an order that never was, the ones that take stock off; the others
    // tick or reopen any stage.
    QRandomGenerator random(args[2].toUInt());
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        std::vector<TOrder*> fresh;
        for (const auto& order : orders) {
            if (NeverCompleted(*order))
                fresh.push_back(order.get());
        }
        const bool complete = !fresh.empty() && random.bounded(4) != 0;
        TOrder* order = complete ? fresh[random.bounded(quint32(fresh.size()))]
                                 : orders[random.bounded(quint32(orders.size()))].get();
        if (!LoadChart(*order))
            return 1;
        const std::size_t stages = order->Chart->Stages.size();
        const std::size_t stage = complete ? stages - 1 : random.bounded(quint32(stages));
        const QPoint box = order->Chart->Stages[stage]->BoxRect.center();
        const TStageTickResult result = TickOrderStage(*order, link, box.x(), box.y());
        if (result != TStageTickResult::Ticked || Failures != 0) {
            Fail(QStringLiteral("order %1, stage %2 not ticked").arg(order->OrderID).arg(stage));
            return 1;
        }
    }
    return 0;
}
