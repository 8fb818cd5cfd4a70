/*
 * Compares two customer views of the program with plain SQLite reads of the same table. Each
 * benchmark fills a fresh database, opens a second, read-only connection to the same file and
 * hands Measure three things: a refill of the view, a matching scan and a check of the rows shown.
 * Measure alternates refill and scan, so both meet similar conditions, and reports their average
 * times and ratio. The view works on the shared connection, the scan on its own.
 */
#include "BenchDatabase.h"
#include "catalogue/uManageCustomers.h"
#include "core/uFileLock.h"
#include "core/uSettings.h"
#include "mainwindow/uCustomerListPane.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QLabel>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVariant>
#include <random>
#include <sqlite3.h>
#include <utility>
#include <vector>

// A database of many customers: refilling the customer list pane, against a plain SQLite scan
// that reads the same two columns in the same order into strings; and refreshing the customer
// manager, against a plain scan of all its columns into records. Each pair runs in every
// iteration, one after the other.
namespace {
// Both the number of rows Fill inserts and the number each view must show at the end.
constexpr int CustomerCount = 10000;

// CustomerID settles the order among equal company names, above all among the customers without
// one.
const char ScanSql[] = "select CompanyName, CustomerID from Customers order by CompanyName, "
                       "CustomerID";

bool Fill(QSqlDatabase& Db)
{
    // A fixed seed gives both benchmarks the same customers.
    std::mt19937 random(20260315);
    const auto pick = [&](int Most) {
        return std::uniform_int_distribution(1, Most)(random);
    };
    const char* const words[] = {"alpha", "Beta",  "Crown",   "delta", "Eagle",
                                 "forge", "Grove", "harbour", "Iron",  "juniper"};
    // A single transaction spares a separate commit for each of the 10,000 rows.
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
            // Drops the rows inserted so far, and the false returned leaves the database not
            // Ready.
            Db.rollback();
            return false;
        }
    }
    return Db.commit();
}

// The two columns of every customer into strings, as the list holds them.
double PlainNameScan(sqlite3* Db)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(Db, ScanSql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    std::vector<std::pair<QString, QString>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* name = static_cast<const char16_t*>(sqlite3_column_text16(statement, 0));
        // SQLite counts bytes and QString counts 16-bit units, hence the halving: "Iron" is 8
        // bytes and 4 units. A customer without a company gives 0 bytes and an empty name.
        const int bytes = sqlite3_column_bytes16(statement, 0);
        rows.emplace_back(QString::fromUtf16(name, bytes / 2),
                          QString::number(sqlite3_column_int(statement, 1)));
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(rows.data());
    // The clock is read before the rows are destroyed, so building the strings is timed but
    // freeing them is not.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every column of every customer into a record of texts, numbers kept as numbers.
double PlainRecordScan(sqlite3* Db)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(Db, "select * from Customers order by CompanyName, FullName, CustomerID",
                           -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    std::vector<std::vector<QVariant>> rows;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The reference holds only until the next row is added, which is why it is taken anew in
        // each round.
        std::vector<QVariant>& row = rows.emplace_back();
        row.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_TEXT) {
                const auto* text =
                    static_cast<const char16_t*>(sqlite3_column_text16(statement, c));
                row.emplace_back(
                    QString::fromUtf16(text, sqlite3_column_bytes16(statement, c) / 2));
            } else {
                // Whatever is not text is read as a double: a whole number such as 7 becomes 7.0
                // and a null becomes 0.
                row.emplace_back(sqlite3_column_double(statement, c));
            }
        }
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(rows.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs Refill and the plain scan once per iteration and reports both and their ratio.
// Listed tells whether the last refill showed every customer.
void Measure(benchmark::State& State, sqlite3* Plain, const std::function<void()>& Refill,
             double (*Scan)(sqlite3*), const std::function<bool()>& Listed)
{
    using Clock = std::chrono::steady_clock;
    double refillTime = 0, plainTime = 0;
    for (auto _ : State) {
        const auto start = Clock::now();
        Refill();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double plainElapsed = Scan(Plain);
        // The scans return -1 when their statement cannot be prepared; such a value must not get
        // into the sums.
        if (plainElapsed < 0) {
            State.SkipWithError("the plain scan failed");
            return;
        }
        refillTime += elapsed;
        plainTime += plainElapsed;
        State.SetIterationTime(elapsed);
    }
    // Checked once after the loop, outside the timing. A refill that showed too few customers
    // would look fast, so no counters are reported for it.
    if (!Listed()) {
        State.SkipWithError("not every customer was listed");
        return;
    }
    const double runs = double(State.iterations());
    State.counters["refill_ms"] = refillTime / runs * 1000;
    State.counters["scan_ms"] = plainTime / runs * 1000;
    State.counters["ratio"] = refillTime / plainTime;
}

void BM_CustomerListLoad(benchmark::State& state)
{
    const TBenchDatabase database(Fill);
    // A null handle stands for both failures, a database that was not made and a second connection
    // that did not open.
    sqlite3* plain = database.Ready ? database.OpenPlain() : nullptr;
    if (!plain) {
        state.SkipWithError("the database could not be made");
        return;
    }
    {
        // The inner block ends the life of the widgets before the plain connection is closed and
        // the database is taken down.
        TSettings settings;
        TDatabaseLink link(settings);
        QTabWidget pager;
        auto* pane = new TCustomerListPane(link, &pager, &pager);
        // The tab widget takes ownership of the pane here and deletes it, so the pane is not
        // deleted by hand.
        pager.addTab(pane, "Customers");
        QLabel status;
        QProgressBar progress;
        pane->SetLoadingPanel(&status, &progress);
        bool listed = true;
        Measure(
            state, plain, [&] { listed = pane->LoadCustomerList() && listed; }, PlainNameScan,
            [&] { return listed && pane->treeContactList->topLevelItemCount() == CustomerCount; });
    }
    // Closed by hand, as OpenPlain leaves it to the caller, and before the database's temporary
    // folder is deleted on return.
    sqlite3_close(plain);
}
BENCHMARK(BM_CustomerListLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_CustomerManagerRefresh(benchmark::State& state)
{
    const TBenchDatabase database(Fill);
    sqlite3* plain = database.Ready ? database.OpenPlain() : nullptr;
    if (!plain) {
        state.SkipWithError("the database could not be made");
        return;
    }
    {
        TfrmManageCustomers manager;
        manager.resize(900, 600);
        Measure(
            state, plain, [&] { manager.RefreshCustomers(); }, PlainRecordScan,
            [&] {
                // Both the grid and the list behind it must hold all 10,000 customers, so a
                // refresh that loads the records but does not show them fails as well.
                return manager.sgrdCustomers->rowCount() == CustomerCount &&
                       int(manager.CustomerList().size()) == CustomerCount;
            });
    }
    sqlite3_close(plain);
}
// The manual time is the one Measure sets, the refresh alone; without UseManualTime the plain scan
// would be counted in.
BENCHMARK(BM_CustomerManagerRefresh)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
