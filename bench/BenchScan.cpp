/*
 * Gives the lowest cost of reading the order list's data: the program's own select statements,
 * with an order added, run through the bare SQLite interface. PlainOrderListScan runs the orders
 * first and then the items, fetching values without storing them.
 */
#include "BenchScan.h"

#include "data/uOrderStore.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QByteArray>
#include <sqlite3.h>

namespace BenchScan {

QString OrderScanSql()
{
    // OrderID settles the order of rows with equal creation dates.
    return OrderSelectSql() + "\norder by Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc";
}

QString ItemScanSql()
{
    return ItemSelectSql() + "\norder by OrderItems.OrderItemsID";
}

double PlainOrderListScan(sqlite3* Db)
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
                // Each value is fetched in its stored type, so SQLite converts no numbers.
                // DoNotOptimize keeps the compiler from dropping the unused reads.
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(statement, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
                    break;
                case SQLITE_TEXT:
                    // Text is fetched as UTF-16, the form QString holds, and the length is asked
                    // for after the text so that it refers to that form.
                    benchmark::DoNotOptimize(sqlite3_column_text16(statement, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes16(statement, c));
                    break;
                // Nulls and blobs are passed over unread.
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(statement);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace BenchScan
