/*
 * Runs a separate ticker process against a freshly filled database, kills it after a random delay
 * and checks that what is left on disk is consistent. The fixture fills the database once and
 * remembers the starting stock of its products; the test then repeats start, wait, kill and check
 * on that same database, so ticks add up from one round to the next. The checks compare stored
 * rows with each other and with the remembered stock, so they need no knowledge of which ticks the
 * process had reached.
 */
#include "DatabaseTest.h"

#include <chrono>
#include <map>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <thread>

namespace {

// A program that ticks stages of many orders is killed at random moments; after each kill
// the database must hold whole ticks only: an order is complete exactly when its stages
// are, and a tracked product's stock is off by exactly the items marked as taken off, which
// include every item of a complete order (not a quotation).
class TickCrashTest : public DatabaseTest {
protected:
    static constexpr int OrderCount = 150;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base set-up returns from that function only, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Db().transaction());
        const int category = InsertRow("Categories", {{"CategoryName", "Parts"}});
        const int customer = InsertRow("Customers", {{"FullName", "Ann Smith"}});
        // Tracked products with and without enough stock, and one untracked.
        const struct {
            const char* code;
            int stock;
            bool tracked;
        } products[] = {{"T1", 400, true}, {"T2", 7, true}, {"T3", 0, true}, {"U1", 9, false}};
        std::vector<int> keys;
        for (const auto& product : products) {
            keys.push_back(InsertRow("Products", {{"OrderCode", product.code},
                                                  {"CategoryID", category},
                                                  {"StockLevel", product.stock},
                                                  {"TrackStock", product.tracked ? 1 : 0}}));
            (product.tracked ? trackedStock_ : untrackedStock_)[keys.back()] = product.stock;
        }
        // The remainders vary the orders. For n = 3 there are four stages, the order is a
        // quotation, and its four items use keys 3, 0, 1 and 2 with quantities 4, 5, 1 and 2.
        for (int n = 0; n < OrderCount; ++n) {
            QVariantMap stages;
            for (int stage = 1; stage <= 3 + n % 2; ++stage)
                stages[QStringLiteral("State%1Text").arg(stage)] =
                    QStringLiteral("Stage %1").arg(stage);
            const int states = InsertRow("States", stages);
            const int order =
                InsertRow("Quillmark", {{"InternalOrderNo", QStringLiteral("PO-%1").arg(n)},
                                        {"CustomerID", customer},
                                        {"MasterStatesID", states},
                                        {"Quote", n % 7 == 3 ? 1 : 0}});
            for (int item = 0; item < 3 + n % 2; ++item)
                InsertRow("OrderItems", {{"QuillmarkID", order},
                                         {"ProductID", keys[std::size_t(n + item) % keys.size()]},
                                         {"Quantity", 1 + (n + item) % 5}});
        }
        ASSERT_TRUE(Db().commit());
    }

    // The database as a killed ticker left it, its journal played back by the first read.
    void ExpectWholeTicks() const
    {
        // SQLite answers a sound database with the single row "ok" and a damaged one with rows
        // describing the problems, hence the check that no second row follows.
        QSqlQuery integrity = Exec("pragma integrity_check");
        ASSERT_TRUE(integrity.next());
        EXPECT_EQ(integrity.value(0).toString(), "ok");
        EXPECT_FALSE(integrity.next());
        integrity.finish();

        QSqlQuery orders = Exec("select q.OrderID, q.OrderCompleted, s.* from Quillmark q "
                                "join States s on s.StateID = q.MasterStatesID");
        while (orders.next()) {
            const QSqlRecord row = orders.record();
            bool named = false;
            bool allCompleted = true;
            for (int stage = 1; stage <= 7; ++stage) {
                if (row.value(QStringLiteral("State%1Text").arg(stage)).toString().isEmpty())
                    continue;
                named = true;
                // Unnamed stages were skipped above, so an order with three named stages is judged
                // on those three.
                allCompleted = allCompleted &&
                               row.value(QStringLiteral("State%1Completed").arg(stage)).toInt();
            }
            // Without the test for a named stage, an order with none would count as complete,
            // because allCompleted starts as true.
            EXPECT_EQ(row.value("OrderCompleted").toInt() != 0, named && allCompleted)
                << "order " << row.value("OrderID").toInt();
        }
        // Ends the select, since an open one can keep a read lock that would block the next
        // ticker's writes.
        orders.finish();

        // Adding the marked quantities back must give the starting stock: from 7, marked items of
        // 5 and 3 must leave -1. The coalesce covers a product with no marked items, whose sum
        // would be null.
        for (const auto& [product, stock] : trackedStock_) {
            EXPECT_EQ(Scalar("select StockLevel + (select coalesce(sum(Quantity), 0) from "
                             "OrderItems where ProductID = :id and StockDecremented <> 0) "
                             "from Products where ProductID = :id",
                             {{"id", product}})
                          .toInt(),
                      stock)
                << "product " << product;
        }
        for (const auto& [product, stock] : untrackedStock_) {
            EXPECT_EQ(
                Scalar("select StockLevel from Products where ProductID = :id", {{"id", product}})
                    .toInt(),
                stock);
            EXPECT_EQ(Scalar("select count(*) from OrderItems where ProductID = :id and "
                             "StockDecremented <> 0",
                             {{"id", product}})
                          .toInt(),
                      0);
        }
        // The stock sums above also balance when an item was neither marked nor taken off, so that
        // case needs this count of its own.
        EXPECT_EQ(Scalar("select count(*) from OrderItems i "
                         "join Quillmark q on q.OrderID = i.QuillmarkID "
                         "join Products p on p.ProductID = i.ProductID "
                         "where q.OrderCompleted <> 0 and q.Quote = 0 and p.TrackStock <> 0 "
                         "and i.StockDecremented = 0")
                      .toInt(),
                  0)
            << "items of complete orders whose stock was never taken off";
    }

    // Starting stock by ProductID, filled in SetUp and compared after every kill.
    std::map<int, int> trackedStock_;
    std::map<int, int> untrackedStock_;
};

TEST_F(TickCrashTest, KilledWhileTickingLeavesWholeTicksOnly)
{
    constexpr int Kills = 25;
    // Long enough for several ticks, short enough that most kills land inside one.
    constexpr int MaxRunMs = 60;
    // The seed differs from run to run and is traced with a failure; it sets the delays and, with
    // the kill's number added, is passed to the ticker.
    const quint32 seed = QRandomGenerator::system()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);

    // Stops at the first failure, because later rounds would go on from the same broken database.
    for (int kill = 0; kill < Kills && !HasFailure(); ++kill) {
        const int runMs = int(random.bounded(MaxRunMs));
        SCOPED_TRACE(testing::Message() << "kill " << kill << " after " << runMs << " ms");
        QProcess ticker;
        ticker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ticker.start(QUILLMARK_TICKCRASH, {DatabasePath(), QString::number(seed + quint32(kill))});
        ASSERT_TRUE(ticker.waitForStarted(30000)) << ticker.errorString().toStdString();
        QByteArray output;
        // Output can arrive in pieces, so it is gathered until the whole line is there. The delay
        // starts after it, which keeps the ticker's start-up time out of runMs.
        while (!output.contains("ready\n")) {
            ASSERT_TRUE(ticker.waitForReadyRead(30000)) << "the ticker did not get ready";
            output += ticker.readAllStandardOutput();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(runMs));
        // A ticker that had already ended would make the kill prove nothing.
        ASSERT_EQ(ticker.state(), QProcess::Running)
            << "the ticker stopped by itself with " << ticker.exitCode();
        ticker.kill();
        // The process must be gone before the database is read, so that it neither writes nor
        // holds locks during the checks.
        ASSERT_TRUE(ticker.waitForFinished(30000));
        ExpectWholeTicks();
    }

    // The runs did tick: orders were completed and their stock taken off.
    EXPECT_GT(Scalar("select count(*) from Quillmark where OrderCompleted <> 0").toInt(), 0);
    EXPECT_GT(Scalar("select count(*) from OrderItems where StockDecremented <> 0").toInt(), 0);
}

} // namespace
