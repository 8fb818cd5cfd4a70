/*
 * Measures how long the product manager takes to rebuild its tree from a generated catalogue, with
 * and without a filter. Fill writes the categories and products into the bench database, and the
 * form is then filled once untimed so that a product can be selected. Each iteration times
 * FillProductTree and then PlainScan, which reads the matching rows straight into vectors. At the
 * end the form's visible count must equal the scan's row count and one item must still be
 * selected, otherwise the run reports an error instead of its counters.
 */
#include "BenchDatabase.h"
#include "catalogue/uManageProducts.h"
#include "core/uPaths.h"
#include "data/uOrders.h"
#include "data/uSchema.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVariant>
#include <random>
#include <vector>

// A distributor's catalogue: the product manager's tree built from it, unfiltered and with
// a two-letter filter, against a plain scan of the same statement's rows into records on
// the same connection. Both run in every iteration, one after the other.
namespace {
constexpr int ProductCount = 20000;
constexpr int CategoryCount = 200;
// Descriptions begin with one of these words, so a two-letter filter keeps about a tenth.
const char* const Words[] = {"Bracket", "Cable",  "Drill", "Fuse",  "Gasket",
                             "Hinge",   "Nozzle", "Pipe",  "Screw", "Washer"};

// Runs in one transaction, so a failure leaves nothing half filled. Once ok is false the later
// steps are skipped, which keeps the failing statement's error in the query for the message at the
// end.
bool Fill(QSqlDatabase& Db)
{
    std::mt19937 random(20260315);
    const auto pick = [&](int Most) {
        return std::uniform_int_distribution(1, Most)(random);
    };
    if (!Db.transaction())
        return false;
    QSqlQuery query(Db);
    // Emptied first so that the keys 1 to 200 are free for the rows inserted below.
    bool ok = query.exec("DELETE FROM Categories");
    ok = ok && query.prepare("INSERT INTO Categories (CategoryID, CategoryName) VALUES (?, ?)");
    for (int c = 1; c <= CategoryCount && ok; ++c) {
        query.bindValue(0, c);
        // The number in the name is random, so sorting by name gives a different order from
        // sorting by key.
        query.bindValue(1, QString("Category %1").arg(pick(100000), 6, 10, QChar('0')));
        ok = query.exec();
    }
    ok = ok && query.prepare("INSERT INTO Products (ProductID, OrderCode, Description, Price, "
                             "CategoryID) VALUES (?, ?, ?, ?, ?)");
    for (int p = 1; p <= ProductCount && ok; ++p) {
        query.bindValue(0, p);
        query.bindValue(1, QString("PRD-%1").arg(p, 5, 10, QChar('0')));
        query.bindValue(2, QString("%1 %2 mm, box of %3")
                               .arg(QLatin1String(Words[pick(10) - 1]))
                               .arg(pick(500))
                               .arg(pick(100)));
        query.bindValue(3, pick(50000) / 100.0);
        // A few without a category.
        query.bindValue(4, pick(50) == 1 ? 0 : pick(CategoryCount));
        ok = query.exec();
    }
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
    return ok ? Db.commit() : (Db.rollback(), false);
}

struct TProductRecord {
    int ProductID = 0;
    int CategoryID = 0;
    QString Description;
    QString OrderCode;
};

// The tree's statements run as the tree runs them, their rows read into records.
double PlainScan(const QString& Pattern, std::size_t& Rows)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<TProductRecord> products;
    QSqlQuery query = dmOrders->NewQuery();
    // Set before the query runs, so Qt need not cache rows already passed.
    query.setForwardOnly(true);
    // LIKE on a null description yields null, which would drop the row; ifnull gives it a string
    // to test.
    if (!query.prepare("select ProductID, CategoryID, Description, OrderCode from Products "
                       "where ifnull(Description, '') like :p_filter "
                       "order by CategoryID, Description, OrderCode"))
        return -1;
    query.bindValue(":p_filter", Pattern);
    if (!query.exec())
        return -1;
    while (query.next())
        products.push_back({query.value(0).toInt(), query.value(1).toInt(),
                            query.value(2).toString(), query.value(3).toString()});
    if (!query.exec("select CategoryID, CategoryName from Categories order by CategoryName"))
        return -1;
    std::vector<std::pair<int, QString>> categories;
    while (query.next())
        categories.emplace_back(query.value(0).toInt(), query.value(1).toString());
    // Keeps the compiler from discarding the vectors, which nothing else reads in full.
    benchmark::DoNotOptimize(products.data());
    benchmark::DoNotOptimize(categories.data());
    Rows = products.size();
    // The clock is read before the vectors are destroyed, so freeing them is not counted. Rows is
    // set only on success; a failed statement returns -1.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ProductTree(benchmark::State& state, const QString& Filter)
{
    const TBenchDatabase database(Fill);
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    TfrmManageProducts form;
    form.show();
    form.Filter = Filter;
    // A selected product to keep, as a user's would be.
    form.FillProductTree();
    // If there is no category, or the first has no child, nothing gets selected and the check
    // after the loop fails.
    if (QTreeWidgetItem* category = form.treeProducts->topLevelItem(0))
        form.treeProducts->setCurrentItem(category->child(0));

    using Clock = std::chrono::steady_clock;
    double treeTime = 0, scanTime = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        form.FillProductTree();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // The scan gets the filter as a prefix pattern: "Sc" becomes "Sc%", which only the Screw
        // descriptions match.
        const double scanElapsed = PlainScan(Filter + "%", rows);
        if (scanElapsed < 0) {
            state.SkipWithError("the plain scan failed");
            return;
        }
        treeTime += elapsed;
        scanTime += scanElapsed;
        state.SetIterationTime(elapsed);
    }
    // A label that is not a number reads as 0, so rows == 0 is refused too; otherwise an empty
    // scan could pass as a match.
    if (form.lblVisible->text().toULongLong() != rows || rows == 0 ||
        form.treeProducts->selectedItems().size() != 1) {
        state.SkipWithError("the tree does not list the rows of the scan");
        return;
    }
    const double runs = double(state.iterations());
    state.counters["products"] = double(rows);
    state.counters["tree_ms"] = treeTime / runs * 1000;
    state.counters["scan_ms"] = scanTime / runs * 1000;
    state.counters["ratio"] = treeTime / scanTime;
}
BENCHMARK_CAPTURE(BM_ProductTree, unfiltered, QString())
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductTree, two_letters, QString("Sc"))
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
} // namespace
