/*
 * Times how long storing a new order takes and sets it against a hand-written baseline, for two
 * sizes of stored history. One order is built in memory and its facts are read once, before the
 * loop. Each iteration then passes that order to InsertNewOrder and afterwards to
 * TPlainInsert::Run, so both add rows to the same growing tables. TPlainInsert has to report Ready
 * before Run is used. At the end the item rows are counted, and the averages and their ratio are
 * reported if the count fits.
 */
#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "data/uOrders.h"
#include "orderentry/uInsertNewOrder.h"
#include "orderentry/uOrderSummaryFacts.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

// The Finish of the order wizard on a database of years of orders: a new order of 20 items
// for a stored customer and stored products, committed with its charts in one transaction,
// against the same rows (the order's chart row, the order row, and per item a chart row and
// an item row) inserted by statements prepared once, in one transaction of their own. Both
// run in every iteration on the same connection, journal and sync settings.
namespace {

// Used both to build the order and to work out the expected row count at the end, so the two stay
// in step.
constexpr int ItemCount = 20;
constexpr int CustomerID = 17;

// The caller owns the order. Its customer fields have to equal the stored row of CustomerID, and
// its products have to exist, or the benchmark stops at its check of the facts.
std::unique_ptr<TOrder> TwentyItemOrder()
{
    auto order = std::make_unique<TOrder>();
    // As the row of the customer holds it: nothing to update.
    order->CustomerID = CustomerID;
    order->FullName = QString("Customer Person %1").arg(CustomerID);
    order->CompanyName = QString("Company %1 Ltd").arg(CustomerID);
    order->EmailAddress = QString("buyer%1@example.com").arg(CustomerID);
    order->Address1 = QString("%1 High Street").arg(CustomerID);
    order->City = "Townsville";
    order->PostalCode = QString("TS%1 1AB").arg(CustomerID % 100);
    order->Country = "United Kingdom";
    order->WorkPhone = "01234 567890";
    order->InternalOrderNo = "W-20000";
    order->CustomerOrderNo = "PO-20000";
    order->OrderName = "Spring fair stand";
    order->OrderCurrency = "£";
    order->OrderCreationDate = 46000.4;
    order->OrderDueDate = 46030;
    order->DeliveryCost = 12.5;
    order->DeliveryTax1 = 20;
    order->DeliveryTax1Used = true;
    // Four stages, fewer than the seven a chart row has columns for; AddChart fills the remaining
    // slots with blanks.
    for (const char* stage : {"Ordered", "Made", "Dispatched", "Delivered"})
        order->Chart->AddStage(stage, false, false, false, false, false, "", 0, 0);
    for (int i = 0; i < ItemCount; ++i) {
        // The item is given a plain pointer to its order, which stays valid after the return
        // because moving the unique_ptr does not move the order itself.
        order->Items.push_back(std::make_unique<TOrderItem>(order.get()));
        TOrderItem& item = *order->Items.back();
        // The remainder is taken before the 1 is added, so keys run from 1 to ProductCount: item 0
        // gets product 1, item 1 product 8, item 2 product 15, wrapping round when i * 7 reaches
        // ProductCount.
        item.ProductID = 1 + i * 7 % BenchOrderHistory::ProductCount;
        // The key is padded with zeros to five digits, so product 8 becomes PRD-00008.
        item.OrderCode = QString("PRD-%1").arg(item.ProductID, 5, 10, QChar('0'));
        item.Description = QString("Product number %1 of the catalogue").arg(item.ProductID);
        item.CategoryName = "Category 1";
        item.Price = 10 + i;
        item.Quantity = 1 + i % 4;
        item.Tax1Rate = 20;
        item.Tax1Used = true;
        for (const char* stage : {"Cut", "Packed"})
            item.Chart->AddStage(stage, false, false, false, false, false, "", 0, 0);
    }
    return order;
}

// The rows of the order written by hand: no look-up, statements prepared once.
class TPlainInsert {
public:
    // Each query is created on the connection passed in, so the begin, the inserts and the commit
    // all belong to one transaction.
    explicit TPlainInsert(const QSqlDatabase& Db)
        : Db_(Db)
        , Begin_(Db)
        , Commit_(Db)
        , Chart_(Db)
        , Order_(Db)
        , Item_(Db)
    {
        QStringList chartColumns;
        // Three columns for each of seven stages, in the order text, e-mail text, prompt. AddChart
        // computes its bind positions from this order, so a change here needs the same change
        // there.
        for (int n = 1; n <= 7; ++n)
            chartColumns << QString("State%1Text").arg(n) << QString("State%1EmailText").arg(n)
                         << QString("State%1EmailPrompt").arg(n);
        chartColumns << "EntryKey";
        // Values are bound by position: this order has to match the list of values in Run, entry
        // for entry.
        const QStringList orderColumns = {"CustomerID",
                                          "OrderCreationDate",
                                          "CustomerOrderNo",
                                          "InternalOrderNo",
                                          "OrderDueDate",
                                          "MasterStatesID",
                                          "ItemsCount",
                                          "OrderName",
                                          "OrderCurrency",
                                          "CarrierID",
                                          "DeliveryLabelID",
                                          "DeliveryCost",
                                          "DeliveryPriceDescription",
                                          "PaymentMethodID",
                                          "PaymentMethod",
                                          "DeliveryCourier",
                                          "AdvancePayment",
                                          "OrderNoteEntry",
                                          "OrderDiscount",
                                          "DeliveryTax1",
                                          "DeliveryTax1Used",
                                          "DeliveryTax2",
                                          "DeliveryTax2Used",
                                          "DeliveryCompoundTax",
                                          "AuthorisedBy",
                                          "SellerName",
                                          "SellerID",
                                          "DepartmentCode",
                                          "Quote",
                                          "QuoteNumber",
                                          "QuoteDate",
                                          "CustomerOrderDate",
                                          "CustomerReference",
                                          "QuoteProbability"};
        // Matched by position with itemValues in Run, like the order's columns.
        const QStringList itemColumns = {"StatesID", "QuillmarkID",    "ProductID", "Price",
                                         "Quantity", "Tax1Rate",       "Tax1Used",  "Tax2Rate",
                                         "Tax2Used", "ItemCompoundTax"};
        // 7 * 3 + 1 = 22, which puts EntryKey at position 21, counted from zero.
        ChartColumns_ = int(chartColumns.size());
        // Preparation stops at the first statement that fails, and Ready then returns false. BEGIN
        // IMMEDIATE takes SQLite's write lock at once instead of at the first insert.
        Prepared_ = Begin_.prepare("BEGIN IMMEDIATE") && Commit_.prepare("COMMIT") &&
                    Chart_.prepare(Insert("States", chartColumns)) &&
                    Order_.prepare(Insert("Quillmark", orderColumns)) &&
                    Item_.prepare(Insert("OrderItems", itemColumns));
    }

    bool Ready() const { return Prepared_; }

    // One order's rows; false when a statement failed (the transaction is rolled back).
    bool Run(const TOrder& Order)
    {
        if (!Begin_.exec())
            return Fail(Begin_);
        // The chart goes in first because the order row stores its key in MasterStatesID. A result
        // of -1 stops the run before the order row is written.
        const int master = AddChart(*Order.Chart);
        const QVariantList values = {Order.CustomerID,
                                     Order.OrderCreationDate,
                                     Order.CustomerOrderNo,
                                     Order.InternalOrderNo,
                                     Order.OrderDueDate,
                                     master,
                                     int(Order.Items.size()),
                                     Order.OrderName,
                                     Order.OrderCurrency,
                                     Order.CarrierID,
                                     Order.DeliveryLabelID,
                                     Order.DeliveryCost,
                                     Order.DeliveryPriceDescription,
                                     Order.PaymentMethodID,
                                     Order.PaymentMethod,
                                     Order.DeliveryCourier,
                                     Order.AdvancePayment,
                                     Order.OrderNoteEntry,
                                     Order.OrderDiscount,
                                     Order.DeliveryTax1,
                                     int(Order.DeliveryTax1Used),
                                     Order.DeliveryTax2,
                                     int(Order.DeliveryTax2Used),
                                     int(Order.DeliveryCompoundTax),
                                     Order.AuthorisedBy,
                                     Order.SellerName,
                                     Order.SellerID,
                                     Order.DepartmentCode,
                                     int(Order.Quote),
                                     Order.QuoteNumber,
                                     Order.QuoteDate,
                                     Order.CustomerOrderDate,
                                     Order.CustomerReference,
                                     Order.QuoteProbability};
        for (int c = 0; c < int(values.size()); ++c)
            Order_.bindValue(c, values[c]);
        if (master <= 0 || !Order_.exec())
            return Fail(Order_);
        // Read before any item's chart is added: SQLite keeps the last inserted key per
        // connection, so a later read would give the key of a chart row.
        const int orderID = Order_.lastInsertId().toInt();
        for (const auto& item : Order.Items) {
            // Every item has a chart row of its own, inserted just before the item so that its key
            // can go into StatesID.
            const int states = AddChart(*item->Chart);
            const QVariantList itemValues = {states,
                                             orderID,
                                             item->ProductID,
                                             item->Price,
                                             item->Quantity,
                                             item->Tax1Rate,
                                             int(item->Tax1Used),
                                             item->Tax2Rate,
                                             int(item->Tax2Used),
                                             int(item->ItemCompoundTax)};
            for (int c = 0; c < int(itemValues.size()); ++c)
                Item_.bindValue(c, itemValues[c]);
            if (states <= 0 || !Item_.exec())
                return Fail(Item_);
        }
        // A commit that fails is rolled back too, so the next run does not start inside an open
        // transaction.
        return Commit_.exec() || Fail(Commit_);
    }

private:
    // Builds one placeholder per column: table T with columns A and B gives INSERT INTO T (A, B)
    // VALUES (?, ?).
    static QString Insert(const QString& Table, const QStringList& Columns)
    {
        QStringList marks;
        for (int i = 0; i < Columns.size(); ++i)
            marks << "?";
        return "INSERT INTO " + Table + " (" + Columns.join(", ") + ") VALUES (" +
               marks.join(", ") + ")";
    }

    // Returns the key of the new chart row, or -1 when the insert fails. Stages after the seventh
    // are not stored.
    int AddChart(const TGraphicalStateChart& Chart)
    {
        for (int n = 0; n < 7; ++n) {
            // All seven slots are bound every time, because the statement is reused and keeps
            // earlier values. Without the blanks, an item's two-stage chart would carry over
            // stages three and four of the order's chart.
            const bool given = n < int(Chart.Stages.size());
            Chart_.bindValue(3 * n, given ? Chart.Stages[n]->Text : QString(""));
            Chart_.bindValue(3 * n + 1, given ? Chart.Stages[n]->EmailText : QString(""));
            Chart_.bindValue(3 * n + 2, given ? int(Chart.Stages[n]->EmailPrompt) : 0);
        }
        // The counter runs on across orders, so keys do not repeat within one TPlainInsert. An
        // order uses 21 of them, one for itself and 20 for its items: the first takes key_1 to
        // key_21, the second starts at key_22.
        Chart_.bindValue(ChartColumns_ - 1, QString("key_%1").arg(++Entries_));
        return Chart_.exec() ? Chart_.lastInsertId().toInt() : -1;
    }

    // Prints the query's error, ends the transaction and returns false, so that callers can return
    // its result directly.
    bool Fail(const QSqlQuery& Query)
    {
        std::fprintf(stderr, "%s\n", qPrintable(Query.lastError().text()));
        QSqlQuery(Db_).exec("ROLLBACK");
        return false;
    }

    QSqlDatabase Db_;
    QSqlQuery Begin_;
    QSqlQuery Commit_;
    QSqlQuery Chart_;
    QSqlQuery Order_;
    QSqlQuery Item_;
    int ChartColumns_ = 0;
    int Entries_ = 0;
    bool Prepared_ = false;
};

void BM_NewOrderCommit(benchmark::State& state)
{
    const int orders = int(state.range(0));
    // Declared before the prepared statements and therefore destroyed after them.
    const TBenchDatabase database(
        [orders](QSqlDatabase& Db) { return BenchOrderHistory::Fill(Db, orders); });
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    TSettings settings;
    auto order = TwentyItemOrder();
    // Read once and outside the timed section, so the measured commit does not include this
    // look-up.
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings);
    // Without this check the timed call might also have customers or products to add, which the
    // plain inserts do not do, and the ratio would compare different work.
    if (!facts.Ok() || !facts.Customer.ExistingCustomer || !facts.NewProducts.empty()) {
        state.SkipWithError("the customer and products are not all stored");
        return;
    }
    TPlainInsert plain(dmOrders->dbTarnwell());
    if (!plain.Ready()) {
        state.SkipWithError("the plain statements could not be prepared");
        return;
    }

    using Clock = std::chrono::steady_clock;
    double commitTime = 0, plainTime = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool stored = InsertNewOrder(*order, facts);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const auto plainStart = Clock::now();
        const bool inserted = plain.Run(*order);
        const double plainElapsed =
            std::chrono::duration<double>(Clock::now() - plainStart).count();
        // Tested after both clocks have stopped and before the totals are updated, so a failed
        // iteration adds nothing to them.
        if (!stored || !inserted) {
            state.SkipWithError("an order could not be stored");
            return;
        }
        commitTime += elapsed;
        plainTime += plainElapsed;
        // The benchmark is registered with manual time, so its reported time is that of
        // InsertNewOrder alone; the plain run shows up in the counters.
        state.SetIterationTime(elapsed);
    }
    const double runs = double(state.iterations());
    QSqlQuery count = dmOrders->NewQuery();
    // Counts items of orders with keys above the filled history, which relies on that history
    // using keys up to its size. Each iteration stores the order twice, so 100 iterations must
    // leave 2 * 20 * 100 = 4000 items.
    if (!count.exec("select count(*) from OrderItems where QuillmarkID>" +
                    QString::number(orders)) ||
        !count.next() || count.value(0).toInt() != 2 * ItemCount * int(runs)) {
        state.SkipWithError("not every item was stored");
        return;
    }
    // Totals are in seconds; dividing by the runs and multiplying by 1000 gives milliseconds per
    // order.
    state.counters["commit_ms"] = commitTime / runs * 1000;
    state.counters["plain_ms"] = plainTime / runs * 1000;
    // Both totals cover the same iterations, so no division by the runs is needed. A value of 2
    // means the commit took twice as long as the plain inserts.
    state.counters["ratio"] = commitTime / plainTime;
}
// The argument is the number of orders filled in beforehand. The fixed iteration count makes the
// tables grow by the same 200 orders at either size.
BENCHMARK(BM_NewOrderCommit)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

} // namespace
