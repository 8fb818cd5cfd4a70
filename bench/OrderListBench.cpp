#include "BenchDatabase.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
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
#include <QTreeWidget>
#include <QVariant>
#include <random>
#include <sqlite3.h>

// The order list of a database of years of orders: loading it and building its tree for
// the "all orders" tab, against a plain SQLite scan that reads the same rows and columns
// into nothing. Both run in every iteration, one after the other.
namespace {
constexpr int OrderCount = 10000;
constexpr int ItemsPerOrder = 5;
constexpr int CustomerCount = 500;
constexpr int ProductCount = 200;
constexpr int CategoryCount = 10;

// The statements the load runs for the "all orders" tab, newest first.
const QString OrderScanSql()
{
    return OrderSelectSql() + "\norder by Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc";
}
const QString ItemScanSql()
{
    return ItemSelectSql() + "\norder by OrderItems.OrderItemsID";
}

// One prepared statement run with its values in order.
class TInsert {
public:
    TInsert(const QSqlDatabase& Db, const QString& Sql)
        : Query_(Db)
    {
        Prepared_ = Query_.prepare(Sql);
    }
    bool operator()(const QVariantList& Values)
    {
        if (!Prepared_)
            return false;
        for (int i = 0; i < Values.size(); ++i)
            Query_.bindValue(i, Values[i]);
        if (Query_.exec())
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(Query_.lastError().text()));
        return false;
    }
    int LastKey() const { return Query_.lastInsertId().toInt(); }

private:
    QSqlQuery Query_;
    bool Prepared_ = false;
};

bool Fill(QSqlDatabase& Db)
{
    std::mt19937 random(20260315);
    const auto pick = [&](int Most) {
        return std::uniform_int_distribution(1, Most)(random);
    };
    if (!Db.transaction())
        return false;
    bool ok = QSqlQuery(Db).exec("DELETE FROM Categories");
    TInsert category(Db, "INSERT INTO Categories (CategoryID, CategoryName) VALUES (?, ?)");
    TInsert product(Db, "INSERT INTO Products (ProductID, OrderCode, Description, Price, "
                        "CategoryID) VALUES (?, ?, ?, ?, ?)");
    TInsert customer(Db, "INSERT INTO Customers (CustomerID, FullName, CompanyName, "
                         "EmailAddress, Address1, City, PostalCode, Country, WorkPhone) VALUES "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsert chart(Db, "INSERT INTO States (State1Text, State2Text, State3Text, State1Completed, "
                      "State1CompletedDate) VALUES ('Ordered', 'Dispatched', 'Delivered', 1, "
                      "45000.5)");
    TInsert order(Db, "INSERT INTO Quillmark (OrderID, CustomerID, OrderCreationDate, "
                      "OrderDueDate, CustomerOrderNo, InternalOrderNo, MasterStatesID, "
                      "OrderName, OrderCompleted, OrderPaid, Quote, QuoteNumber, OrderCurrency, "
                      "DeliveryCost, DeliveryTax1, DeliveryTax1Used, OrderDiscount) VALUES (?, ?, "
                      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsert item(Db, "INSERT INTO OrderItems (QuillmarkID, ProductID, StatesID, Quantity, Price, "
                     "Tax1Rate, Tax1Used, Tax2Rate, Tax2Used) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsert memo(Db, "INSERT INTO Tasks (OrderID, TaskShort, Completed) VALUES (?, ?, ?)");

    for (int c = 1; c <= CategoryCount && ok; ++c)
        ok = category({c, QString("Category %1").arg(c)});
    for (int p = 1; p <= ProductCount && ok; ++p)
        ok = product({p, QString("PRD-%1").arg(p, 5, 10, QChar('0')),
                      QString("Product number %1 of the catalogue").arg(p), pick(50000) / 100.0,
                      pick(CategoryCount)});
    for (int c = 1; c <= CustomerCount && ok; ++c)
        ok = customer({c, QString("Customer Person %1").arg(c), QString("Company %1 Ltd").arg(c),
                       QString("buyer%1@example.com").arg(c), QString("%1 High Street").arg(c),
                       "Townsville", QString("TS%1 1AB").arg(c % 100), "United Kingdom",
                       "01234 567890"});
    for (int o = 1; o <= OrderCount && ok; ++o) {
        ok = chart({});
        const bool quote = pick(5) == 1;
        ok = ok &&
             order({o, pick(CustomerCount), 42000 + o * 0.4 + pick(100) / 1000.0, 42030 + o * 0.4,
                    QString("PO-%1").arg(o), QString("W-%1").arg(o, 5, 10, QChar('0')),
                    chart.LastKey(), QString("Order description %1").arg(o), int(pick(3) == 1),
                    int(pick(2) == 1), int(quote), quote ? QString("Q-%1").arg(o) : QString(""),
                    "£", pick(2000) / 100.0, 20, 1, pick(3) == 1 ? 10 : 0});
        for (int i = 0; i < ItemsPerOrder && ok; ++i) {
            ok = chart({});
            ok = ok && item({o, pick(ProductCount), chart.LastKey(), pick(20), pick(50000) / 100.0,
                             20, 1, 5, int(pick(2) == 1)});
        }
        if (ok && o % 7 == 0)
            ok = memo({o, "Chase the delivery", int(o % 2 == 0)});
    }
    return ok ? Db.commit() : (Db.rollback(), false);
}

// Every column of every row read by its type, and dropped.
double PlainScan(sqlite3* Db)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (const QString& sql : {OrderScanSql(), ItemScanSql()}) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(Db, text.constData(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK)
            return -1;
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(statement, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text16(statement, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes16(statement, c));
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(statement);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The same rows through the Qt driver the program reads with, for comparison.
double QtScan()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (const QString& sql : {OrderScanSql(), ItemScanSql()}) {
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
    const TBenchDatabase database(Fill);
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
    window.SortItems[0]->setChecked(true);
    window.ShowCompletedOrders = true;
    window.ShowCancelledOrders = true;

    using Clock = std::chrono::steady_clock;
    double listTime = 0, loadTime = 0, plainTime = 0, qtTime = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        window.LoadOrders(false);
        const auto loaded = Clock::now();
        window.BuildOrderTree();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        loadTime += std::chrono::duration<double>(loaded - start).count();
        const double plainElapsed = PlainScan(plain);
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
        window.treePurchaseOrders->topLevelItemCount() != OrderCount) {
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
