#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "mainwindow/uCustomerListPane.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <random>
#include <sqlite3.h>
#include <utility>
#include <vector>

// The customer list pane of a database of many customers: refilling it, against a plain
// SQLite scan that reads the same two columns in the same order into strings. Both run in
// every iteration, one after the other.
namespace {
constexpr int CustomerCount = 10000;

const char ScanSql[] = "select CompanyName, CustomerID from Customers order by CompanyName, "
                       "CustomerID";

bool Fill(QSqlDatabase& Db)
{
    std::mt19937 random(20260315);
    const auto pick = [&](int Most) {
        return std::uniform_int_distribution(1, Most)(random);
    };
    const char* const words[] = {"alpha", "Beta",  "Crown",   "delta", "Eagle",
                                 "forge", "Grove", "harbour", "Iron",  "juniper"};
    if (!Db.transaction())
        return false;
    QSqlQuery insert(Db);
    if (!insert.prepare("INSERT INTO Customers (CustomerID, FullName, CompanyName, City, "
                        "Country) VALUES (?, ?, ?, ?, ?)"))
        return false;
    for (int c = 1; c <= CustomerCount; ++c) {
        // Mixed letter case and a few without a company, as users type them.
        const QString company = pick(50) == 1 ? QString()
                                              : QString("%1 %2 %3 Ltd")
                                                    .arg(words[pick(10) - 1], words[pick(10) - 1])
                                                    .arg(pick(100000));
        insert.bindValue(0, c);
        insert.bindValue(1, QString("Customer Person %1").arg(c));
        insert.bindValue(2, company);
        insert.bindValue(3, "Townsville");
        insert.bindValue(4, "United Kingdom");
        if (!insert.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
            Db.rollback();
            return false;
        }
    }
    return Db.commit();
}

// The two columns of every customer into strings, as the list holds them.
double PlainScan(sqlite3* Db)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(Db, ScanSql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    std::vector<std::pair<QString, QString>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* name = static_cast<const char16_t*>(sqlite3_column_text16(statement, 0));
        const int bytes = sqlite3_column_bytes16(statement, 0);
        rows.emplace_back(QString::fromUtf16(name, bytes / 2),
                          QString::number(sqlite3_column_int(statement, 1)));
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(rows.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_CustomerListLoad(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    SettingsFolder = folder.filePath("settings/");
    DataFolder = folder.filePath("data/");
    QDir().mkpath(SettingsFolder);
    QDir().mkpath(DataFolder);
    const QString path = DataFolder + "TarnwellQuillmark.mdb";
    QString error;
    if (!CreateStarterDatabase(path, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    dmOrders = new TdmOrders;
    QSqlDatabase db;
    if (dmOrders->Connect(path, &error))
        db = dmOrders->dbTarnwell();
    if (!db.isOpen() || !Fill(db)) {
        state.SkipWithError("the database could not be made");
        delete dmOrders;
        dmOrders = nullptr;
        return;
    }
    sqlite3* plain = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("the database could not be opened for the plain scan");
        delete dmOrders;
        dmOrders = nullptr;
        return;
    }

    {
        TSettings settings;
        TDatabaseLink link(settings);
        QTabWidget pager;
        auto* pane = new TCustomerListPane(link, &pager, &pager);
        pager.addTab(pane, "Customers");
        QLabel status;
        QProgressBar progress;
        pane->SetLoadingPanel(&status, &progress);

        using Clock = std::chrono::steady_clock;
        double loadTime = 0, plainTime = 0;
        bool listed = true;
        for (auto _ : state) {
            const auto start = Clock::now();
            listed = pane->LoadCustomerList() && listed;
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            const double plainElapsed = PlainScan(plain);
            if (plainElapsed < 0) {
                state.SkipWithError("the plain scan failed");
                break;
            }
            loadTime += elapsed;
            plainTime += plainElapsed;
            state.SetIterationTime(elapsed);
        }
        if (!listed || pane->treeContactList->topLevelItemCount() != CustomerCount) {
            state.SkipWithError("not every customer was listed");
        } else {
            const double runs = double(state.iterations());
            state.counters["load_ms"] = loadTime / runs * 1000;
            state.counters["scan_ms"] = plainTime / runs * 1000;
            state.counters["ratio"] = loadTime / plainTime;
        }
    }
    sqlite3_close(plain);
    delete dmOrders;
    dmOrders = nullptr;
}
BENCHMARK(BM_CustomerListLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace
