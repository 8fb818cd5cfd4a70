#pragma once

class QSqlDatabase;
class TfrmMainQML;

// A database of years of orders, as the order list and the commit of a new order are
// measured on: customers, a catalogue in categories, and orders (every fifth a quotation)
// each with a chart row and its items with theirs, some with memos.
namespace BenchOrderHistory {

inline constexpr int ItemsPerOrder = 5;
inline constexpr int CustomerCount = 500;
inline constexpr int ProductCount = 200;
inline constexpr int CategoryCount = 10;

// What the database holds besides its orders; the defaults are the order list's.
struct TShape {
    int Customers = CustomerCount;
    int Products = ProductCount;
    int Currencies = 1;     // order o is in currency o modulo this ("£", "$", "€", "C3"...)
    int Departments = 0;    // order o has the code "DEPT-" o modulo this; none: empty codes
    bool TrackHalf = false; // every second product tracks its stock
};

// A firm grown large: a customer for every ten orders in three, and 2,000 products.
TShape ScaleShape(int OrderCount);

// Fills Db (made from the schema) with OrderCount orders in one transaction. Customer c is
// "Customer Person c" of "Company c Ltd", product p "PRD-0000p" in "Category k", all with
// the keys given here (from 1).
bool Fill(QSqlDatabase& Db, int OrderCount, const TShape& Shape = {});

// Window's order list holds every order and quotation, the newest first.
void ListEveryOrder(TfrmMainQML& Window);

} // namespace BenchOrderHistory
