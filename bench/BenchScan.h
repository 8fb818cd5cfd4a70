#pragma once

#include <QString>

struct sqlite3;

// The order list's statements for the "all orders" tab, newest first, and a plain SQLite scan
// of them: the baseline the order list's load is measured against.
namespace BenchScan {

QString OrderScanSql();
QString ItemScanSql();

// Every column of every row of both statements read by its type, and dropped; the seconds it
// took, or -1 when a statement could not be prepared.
double PlainOrderListScan(sqlite3* Db);

} // namespace BenchScan
