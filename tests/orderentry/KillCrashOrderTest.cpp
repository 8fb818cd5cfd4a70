/*
 * Runs a separate command against the test database again and again while it is being killed, and
 * after each kill looks for rows that contradict one another. Both kinds of test go through the
 * fixture's KillRepeatedly, which adds SQLite's own integrity check to the check a test passes in
 * and sums what that check returns. New orders are judged by a table of queries that must count
 * nothing, edits by comparing the order with the state its stored edit count implies. The
 * expectations fail at the kill where something broke, while the sums feed a report line at the
 * end.
 */
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "DatabaseTest.h"
#include "KillCrashRun.h"
#include "OrderBuilders.h"

#include <cstdio>

// The wizard's Finish of a new order and of an edit, made again and again by a program that
// is killed at random moments: each kill must leave the stored orders whole.
namespace {

class KillCrashOrderTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion merely returns from the base SetUp, so without this test the inserts
        // below would still run on a database that may not be ready.
        if (HasFatalFailure())
            return;
        const int tools = AddTestCategory("Tools");
        customer_ = AddTestCustomer("Ann Lee", "Oak Ltd");
        // The order of the codes fixes the indexes used later: 0 the hammers, 1 the saw, 2 the
        // chisel. The 100 in stock is the figure the edit test counts down from.
        for (const char* code : {"HAM-1", "SAW-1", "CHI-1"})
            products_ << AddTestProduct(code, {{"CategoryID", tools},
                                               {"Description", code},
                                               {"StockLevel", 100},
                                               {"TrackStock", 1}});
    }

    // Serves single numbers as well as counts: the edit test reads a price and a stock level
    // through it, and toInt makes them whole numbers.
    static int Count(const QString& Sql, const QVariantMap& Values = {})
    {
        return Scalar(Sql, Values).toInt();
    }

    // Kills the program running Command at random moments; After checks each kill's leavings
    // and returns how many invariants it found broken.
    int KillRepeatedly(const QStringList& Command, int Kills, const std::function<int()>& After)
    {
        // Several commits a run, and kills anywhere inside one (the first run connects).
        const TKillPlan plan{.Kills = Kills, .MaxRunMs = 300};
        int broken = 0;
        // The leading :: picks the free function; without it the name would find this member,
        // whose parameters differ.
        kills_ = ::KillRepeatedly(
            plan, [&](int) { return Command; },
            [&](int) {
                broken += After();
                // SQLite answers with the text ok for a sound file and with a description of the
                // damage otherwise, so any other text counts as one failure for this kill.
                const QString integrity = Scalar("pragma integrity_check").toString();
                EXPECT_EQ(integrity.toStdString(), "ok");
                integrityFailures_ += integrity == "ok" ? 0 : 1;
            });
        return broken;
    }

    // NamesEdits tells whether Command also renames the order to its edit count, which decides the
    // name expected after a kill.
    void EditUntilKilled(const QString& Command, bool NamesEdits);

    int customer_ = -1;
    QList<int> products_;
    // Set when the whole series of kills has returned, so it serves the closing report and not the
    // check run after each kill.
    int kills_ = 0;
    int integrityFailures_ = 0;
};

// The rows the queries count, each an invariant that must count none.
struct Invariant {
    const char* what;
    const char* sql;
};

// References are checked in both directions, rows pointing at nothing and chart rows nothing
// points at, so a half-stored order shows whichever half is missing. The first query rests on what
// the neworder command stores: three items and a delivery charge of 12.5. Numbers are compared
// through lower(), so W-1 and w-1 count as the same.
const Invariant NewOrderInvariants[] = {
    {"orders without their three items, item count or delivery charge",
     "select count(*) from Quillmark q where ItemsCount<>3 or DeliveryCost<>12.5 or "
     "(select count(*) from OrderItems where QuillmarkID=q.OrderID)<>3"},
    {"orders without their chart row",
     "select count(*) from Quillmark where MasterStatesID not in (select StateID from States)"},
    {"items without their chart row or order",
     "select count(*) from OrderItems where StatesID not in (select StateID from States) or "
     "QuillmarkID not in (select OrderID from Quillmark)"},
    {"chart rows of no order or item",
     "select count(*) from States where StateID not in (select MasterStatesID from Quillmark) "
     "and StateID not in (select StatesID from OrderItems)"},
    {"internal numbers held twice", "select count(*) from (select 1 from Quillmark where Quote=0 "
                                    "group by lower(InternalOrderNo) having count(*)>1)"},
    {"quote numbers held twice", "select count(*) from (select 1 from Quillmark where Quote=1 "
                                 "group by lower(QuoteNumber) having count(*)>1)"},
};

TEST_F(KillCrashOrderTest, KilledWhileStoringNewOrdersLeavesWholeOrdersAndFreeNextNumbers)
{
    int proposalsTaken = 0;
    const int broken = KillRepeatedly({"neworder", DatabasePath(), DataFolder}, KillCount(15), [&] {
        int found = 0;
        for (const Invariant& invariant : NewOrderInvariants) {
            const int rows = Count(invariant.sql);
            EXPECT_EQ(rows, 0) << invariant.what;
            // A broken invariant adds 1 however many rows break it: five stray chart rows still
            // count once for this kill.
            found += rows == 0 ? 0 : 1;
        }
        // The numbering comes from a file and not from the database, so a kill can fall between
        // the two. It is read afresh each time to see what the next start would propose.
        TSettings settings;
        EXPECT_TRUE(LoadOrderNumbering(settings)) << "the numbering file is unreadable";
        const int taken =
            Count("select count(*) from Quillmark where Quote=0 and InternalOrderNo=:n",
                  {{"n", ProposeFreeNumber(settings, false)}}) +
            Count("select count(*) from Quillmark where Quote=1 and QuoteNumber=:n",
                  {{"n", ProposeFreeNumber(settings, true)}});
        EXPECT_EQ(taken, 0) << "a proposal an order holds";
        proposalsTaken += taken;
        return found;
    });
    // An empty table satisfies the invariants too, so a run that stored nothing must not pass.
    EXPECT_GT(RowCount("Quillmark"), 0) << "nothing was ever stored";
    std::printf("new order: %d kills, %d orders stored, %d broken invariants, %d integrity "
                "failures, %d proposals taken\n",
                kills_, RowCount("Quillmark"), broken, integrityFailures_, proposalsTaken);
}

// Ann Lee's completed order of three complete stages: hammers and a saw, taken off stock.
// Each edit keeps the hammers (priced with the edit's count), removes the second item and
// adds the saw or the chisel in turn, so after N edits the chisel was added (N+1)/2 times and
// the saw N/2 times, each time taken off stock as the order is complete. The wizard's edit
// also names the order by its count.
void KillCrashOrderTest::EditUntilKilled(const QString& Command, bool NamesEdits)
{
    const int chart = InsertRow("States", {{"State1Text", "Ordered"},
                                           {"State1Completed", 1},
                                           {"State2Text", "Made"},
                                           {"State2Completed", 1},
                                           {"State3Text", "Shipped"},
                                           {"State3Completed", 1}});
    const int order = AddTestOrder(customer_, {{"InternalOrderNo", "W-00041"},
                                               {"OrderName", "edit 0"},
                                               {"MasterStatesID", chart},
                                               {"OrderDueDate", 46100},
                                               {"ItemsCount", 2},
                                               {"OrderCompleted", 1},
                                               {"OrderCompletionDate", 46000}});
    // The items are marked as taken off stock while the products still stand at 100, so the stock
    // sums below count just what the edits take.
    for (const int product : {products_[0], products_[1]})
        AddTestItem(order, product,
                    {{"Quantity", 1},
                     {"Price", 0},
                     {"StockDecremented", 1},
                     {"StatesID", InsertRow("States", {{"State1Text", "Packed"}})}});
    const auto stock = [](int Product) {
        return Count("select StockLevel from Products where ProductID=:id", {{"id", Product}});
    };

    int edits = 0;
    const int broken =
        KillRepeatedly({Command, DatabasePath(), QString::number(order)}, KillCount(15), [&] {
            // The hammers' price starts at 0 and doubles as the counter of stored edits. The rest
            // is measured against it, so a commit that stored the price without the other changes
            // is noticed.
            edits = Count("select Price from OrderItems where ProductID=:p", {{"p", products_[0]}});
            SCOPED_TRACE(testing::Message() << edits << " edits");
            const QString items =
                TableRows({"OrderItems"}).split('\n', Qt::SkipEmptyParts).join(' ');
            const QString expected =
                QString("%1,%2").arg(products_[0]).arg(products_[edits % 2 == 0 ? 1 : 2]);
            // The keys are sorted to match the expected text, which puts the hammers' key first
            // and so needs it to be the lowest of the three.
            const QString stored = Scalar("select group_concat(ProductID) from (select "
                                          "ProductID from OrderItems order by ProductID)")
                                       .toString();
            const QString name = Scalar("select OrderName from Quillmark").toString();
            // The three chart rows are the order's and one for each of its two items, so a removed
            // item must take its chart row with it.
            const bool whole =
                stored == expected && name == QString("edit %1").arg(NamesEdits ? edits : 0) &&
                Count("select count(*) from OrderItems where StockDecremented=1 and StatesID in "
                      "(select StateID from States)") == 2 &&
                RowCount("States") == 3 && Count("select OrderCompleted from Quillmark") == 1;
            EXPECT_TRUE(whole) << name.toStdString() << ": " << items.toStdString();
            // After 3 edits the chisel went in at edits 1 and 3 and the saw at edit 2, so the saw
            // stands at 100 - 3/2 = 99 and the chisel at 100 - 4/2 = 98. The hammers are kept and
            // stay at 100.
            const bool stockOnce = stock(products_[0]) == 100 &&
                                   stock(products_[1]) == 100 - edits / 2 &&
                                   stock(products_[2]) == 100 - (edits + 1) / 2;
            EXPECT_TRUE(stockOnce)
                << stock(products_[1]) << " saws, " << stock(products_[2]) << " chisels";
            return (whole ? 0 : 1) + (stockOnce ? 0 : 1);
        });
    // With no edit stored the order would still match edit 0, and the kills would have proved
    // nothing.
    EXPECT_GT(edits, 0) << "no edit was ever stored";
    std::printf("%s: %d kills, %d edits stored, %d broken invariants, %d integrity failures\n",
                qPrintable(Command), kills_, edits, broken, integrityFailures_);
}

TEST_F(KillCrashOrderTest, KilledWhileEditingAnOrderLeavesTheBeforeOrTheAfter)
{
    EditUntilKilled("editorder", true);
}

// This command leaves the order's name alone, so after any number of edits it must still read
// "edit 0".
TEST_F(KillCrashOrderTest, KilledWhileEditingAnOrdersItemsLeavesTheBeforeOrTheAfter)
{
    EditUntilKilled("edititems", false);
}

} // namespace
