#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "core/uClasses.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "mainwindow/uMain.h"

#include <benchmark/benchmark.h>
#include <cctype>
#include <chrono>
#include <cstring>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <set>
#include <sqlite3.h>
#include <string>

// The order list's full-text search on a database of years of orders with their memos and
// logged e-mails: loading the orders that contain a term found in about 1 % of them, every
// search option ticked, against a plain SQLite scan that reads the same rows and tests the
// term on each of their texts. Both run in every iteration, one after the other.
namespace {
constexpr int OrderCount = 10000;
const char* const Term = "Quenberry";
// Orders whose memo, e-mail or tracking number holds the term: every 400th from three
// different starts, and the orders of one customer whose notes hold it.
constexpr int PlantEvery = 400;
constexpr int PlantedCustomer = 77;

// A memo and a logged e-mail for every order, of the lengths such e-mails have.
bool AddMemosAndEmails(QSqlDatabase& Db)
{
    if (!Db.transaction())
        return false;
    QSqlQuery memo(Db);
    QSqlQuery email(Db);
    bool ok = memo.prepare("INSERT INTO Tasks (OrderID, TaskShort, Completed) VALUES (?, ?, 0)") &&
              email.prepare("INSERT INTO EmailStore (\"To\", \"From\", CC, Title, Body, HTMLBody, "
                            "OrderID, FileAttachments) VALUES (?, ?, '', ?, ?, ?, ?, ?)");
    const QString body = QString("Dear customer,\r\n\r\nYour order has reached the next stage of "
                                 "its progress chart. ")
                             .repeated(6);
    const QString html = "<html><body><p>" + body + "</p><p>Kind regards</p></body></html>";
    for (int o = 1; o <= OrderCount && ok; ++o) {
        const bool memoHit = o % PlantEvery == 1;
        const bool emailHit = o % PlantEvery == 2;
        memo.addBindValue(o);
        memo.addBindValue(memoHit ? QString("Ask %1 about the crate").arg(Term)
                                  : QString("Confirm the delivery date %1").arg(o));
        email.addBindValue(QString("buyer%1@example.com").arg(o));
        email.addBindValue("orders@example.com");
        email.addBindValue(QString("Order W-%1 has moved on").arg(o));
        email.addBindValue(body);
        email.addBindValue(emailHit ? html + Term : html);
        email.addBindValue(o);
        email.addBindValue(QString("CO-W-%1.pdf").arg(o));
        ok = memo.exec() && email.exec();
    }
    ok = ok &&
         QSqlQuery(Db).exec(QString("UPDATE Quillmark SET TrackingNumber = 'TRK-%1' "
                                    "WHERE OrderID % %2 = 3")
                                .arg(Term)
                                .arg(PlantEvery)) &&
         QSqlQuery(Db).exec(QString("UPDATE Customers SET Notes = 'Met at the %1 fair' "
                                    "WHERE CustomerID = %2")
                                .arg(Term)
                                .arg(PlantedCustomer));
    return ok ? Db.commit() : (Db.rollback(), false);
}

// What the search reads: the orders with their customers, the items to attach, and the
// texts of the items, memos and e-mails.
QStringList ScanStatements()
{
    return {OrderSelectSql() +
                "\norder by Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc",
            ItemSelectSql() + "\norder by OrderItems.OrderItemsID",
            "select OrderItems.QuillmarkID, Products.OrderCode, Products.Description "
            "from OrderItems,Products where OrderItems.ProductID = Products.ProductID",
            "select OrderID, TaskShort from Tasks",
            "select OrderID, \"To\", \"From\", CC, BCC, Title, Body, HTMLBody, FileAttachments "
            "from EmailStore"};
}

// Term occurs in the Length bytes of Text, the letters A to Z compared without case.
bool ContainsFolded(const unsigned char* Text, int Length, const std::string& LoweredTerm)
{
    const int termLength = int(LoweredTerm.size());
    const auto lower = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : char(c);
    };
    for (int start = 0; start + termLength <= Length; ++start) {
        int matched = 0;
        while (matched < termLength && lower(Text[start + matched]) == LoweredTerm[matched])
            ++matched;
        if (matched == termLength)
            return true;
    }
    return false;
}

// Every row of every statement read, the term tested on each text; the keys of the rows
// where it was found go into Found (the orders' key column, else the first).
double PlainScan(sqlite3* Db, std::set<int>& Found)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::string term = Term;
    for (char& c : term)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    Found.clear();
    for (const QString& sql : ScanStatements()) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(Db, text.constData(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK)
            return -1;
        const int columns = sqlite3_column_count(statement);
        int keyColumn = 0;
        for (int c = 0; c < columns; ++c)
            if (std::strcmp(sqlite3_column_name(statement, c), "OrderID") == 0)
                keyColumn = c;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            bool found = false;
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) != SQLITE_TEXT) {
                    benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
                    continue;
                }
                const unsigned char* value = sqlite3_column_text(statement, c);
                found = ContainsFolded(value, sqlite3_column_bytes(statement, c), term) || found;
            }
            if (found)
                Found.insert(sqlite3_column_int(statement, keyColumn));
        }
        sqlite3_finalize(statement);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_OrderSearch(benchmark::State& state)
{
    const TBenchDatabase database([](QSqlDatabase& Db) {
        return BenchOrderHistory::Fill(Db, OrderCount) && AddMemosAndEmails(Db);
    });
    sqlite3* plain = database.Ready ? database.OpenPlain() : nullptr;
    if (!plain) {
        state.SkipWithError("the database could not be made");
        return;
    }
    // Newest first and every status listed, as the bench's settings leave the window.
    TfrmMainQML window;
    window.SearchActive = true;
    window.SearchTerm = Term;

    using Clock = std::chrono::steady_clock;
    double searchTime = 0, plainTime = 0;
    std::set<int> found;
    for (auto _ : state) {
        const auto start = Clock::now();
        window.LoadOrders(false);
        window.BuildOrderTree();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double plainElapsed = PlainScan(plain, found);
        if (plainElapsed < 0) {
            state.SkipWithError("the plain scan failed");
            break;
        }
        searchTime += elapsed;
        plainTime += plainElapsed;
        state.SetIterationTime(elapsed);
    }
    sqlite3_close(plain);

    std::set<int> listed;
    for (const auto& order : window.Orders)
        listed.insert(order->OrderID);
    if (listed != found || listed.size() < OrderCount / 200 || listed.size() > OrderCount / 50) {
        state.SkipWithError("the search did not find the orders holding the term");
        return;
    }
    const double runs = double(state.iterations());
    state.counters["found"] = double(listed.size());
    state.counters["search_ms"] = searchTime / runs * 1000;
    state.counters["scan_ms"] = plainTime / runs * 1000;
    state.counters["ratio"] = searchTime / plainTime;
}
BENCHMARK(BM_OrderSearch)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
