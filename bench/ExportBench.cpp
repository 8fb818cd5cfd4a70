/*
 * Each pass of BM_ExportOrders runs the application's export first, counts the lines of the file
 * it wrote, and hands that count to PlainScan as the number of lines to reach. The order matters,
 * since the scan cannot know its target until the export is on disk. Only the export's time goes
 * to the benchmark as the iteration time. The scan's time is summed separately and appears in the
 * counters, where the ratio sets the two against each other.
 */
#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "core/uSettings.h"
#include "data/uOrders.h"
#include "maintenance/uExportDatabase.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <sqlite3.h>

// The text export of the orders file on the order list's database of 10,000 orders, beside
// a plain SQLite scan that reads the same rows (orders with their customers, items with
// their products, memos) and writes as many lines with stdio.
namespace {
constexpr int OrderCount = 10000;

const char* const ScanSql[] = {
    "select Quillmark.*, Customers.FullName, Customers.AccountNumber, Customers.CompanyName, "
    "Customers.EmailAddress from Quillmark, Customers "
    "where Quillmark.CustomerID = Customers.CustomerID order by Quillmark.InternalOrderNo desc",
    "select OrderItems.QuillmarkID, Products.OrderCode, Products.Description, OrderItems.Price, "
    "OrderItems.Quantity, OrderItems.Tax1Rate, OrderItems.Tax1Used, OrderItems.Tax2Rate, "
    "OrderItems.Tax2Used, OrderItems.ItemCompoundTax from OrderItems, Products "
    "where OrderItems.ProductID = Products.ProductID",
    "select OrderID, TaskShort, TaskLong, CreatedDate, Completed, CompletedDate from Tasks",
};

// Every row of the statements as one line of its columns' texts; then blank lines until
// Lines are written. -1 on failure.
double PlainScan(sqlite3* Db, const QString& Target, long long Lines)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    FILE* out = std::fopen(QFile::encodeName(Target).constData(), "wb");
    if (!out)
        return -1;
    long long written = 0;
    for (const char* sql : ScanSql) {
        sqlite3_stmt* statement = nullptr;
        // On an error SQLite sets the statement to null, so only the file needs closing here.
        if (sqlite3_prepare_v2(Db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            std::fclose(out);
            return -1;
        }
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                // A NULL column yields a null pointer, which fputs must not get; the tab is still
                // written, so later columns keep their place.
                if (text)
                    std::fputs(reinterpret_cast<const char*>(text), out);
                std::fputc('\t', out);
            }
            std::fputs("\r\n", out);
            ++written;
        }
        sqlite3_finalize(statement);
    }
    // If the export has 50,000 lines and the rows gave 40,000, this adds 10,000 blank ones; with
    // as many rows as Lines or more it adds nothing.
    for (; written < Lines; ++written)
        std::fputs("\r\n", out);
    // Closing flushes what stdio still buffers, so it belongs inside the measured time, and a
    // failed flush turns the result into -1.
    const bool closed = std::fclose(out) == 0;
    return closed ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
}

// Counts line feeds, so a "\r\n" ending counts once and a last line without an ending is not
// counted.
long long LinesOf(const QString& File)
{
    QFile file(File);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : -1;
}

void BM_ExportOrders(benchmark::State& state)
{
    const TBenchDatabase database(
        [](QSqlDatabase& Db) { return BenchOrderHistory::Fill(Db, OrderCount); });
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    sqlite3* plain = database.OpenPlain();
    if (!plain) {
        state.SkipWithError("the database could not be opened for the plain scan");
        return;
    }
    const TSettings settings;
    const TExportFormats formats = ExportFormatsOf(settings);
    const QString exported = database.Folder.filePath("quillmark_export.txt");
    const QString scanned = database.Folder.filePath("plain.txt");

    using Clock = std::chrono::steady_clock;
    double exportTime = 0, plainTime = 0;
    long long lines = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const TExportFileResult result =
            ExportFile(TExportFile::Orders, SharedConnection(), exported, formats);
        // Taken before LinesOf reads the file back, so that the counting is not charged to the
        // export.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        lines = LinesOf(exported);
        const double plainElapsed = PlainScan(plain, scanned, lines);
        // Checked before the sums are touched: a -1 from PlainScan would otherwise shorten the
        // total.
        if (!result.Written() || plainElapsed < 0) {
            state.SkipWithError("the export or the plain scan failed");
            break;
        }
        exportTime += elapsed;
        plainTime += plainElapsed;
        state.SetIterationTime(elapsed);
    }
    // Reached after a break as well, so the handle is closed whether or not the loop succeeded.
    sqlite3_close(plain);

    const double runs = double(state.iterations());
    state.counters["lines"] = double(lines);
    state.counters["export_ms"] = exportTime / runs * 1000;
    state.counters["scan_ms"] = plainTime / runs * 1000;
    state.counters["ratio"] = exportTime / plainTime;
}
// Manual time makes the reported figure the one given to SetIterationTime, leaving out the scan
// and the line count.
BENCHMARK(BM_ExportOrders)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
