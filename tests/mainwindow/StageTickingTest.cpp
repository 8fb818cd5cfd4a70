#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "mainwindow/uStageTicking.h"
#include "OrderBuilders.h"

#include <functional>
#include <memory>
#include <QFile>
#include <QPoint>
#include <QVariant>
#include <stdexcept>

namespace {

constexpr TDateTime FarFuture = 60000;
const char StockMessage[] =
    "An error occurred while modifying the Stock Information for your completed order.";
const char ItemStockMessage[] = "An error occurred while modifying the Order Item Stock "
                                "Information for your completed order.";

// An order of three stages and four items: two of tracked product A (3 and 4 of stock
// 10), one of untracked B (2 of 5) and one of tracked C (2 of 1, which may go negative).
class StageTickingTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        settings_.YourName = "Alice";
        link_ = std::make_unique<TDatabaseLink>(settings_);
        link_->LockIDFile = TempPath("alice.ini");
        hooks_.OrderChanged = [this](TOrder&) {
            ++refreshes_;
        };
        productA_ = AddTestProduct("A", {{"StockLevel", 10}, {"TrackStock", 1}});
        productB_ = AddTestProduct("B", {{"StockLevel", 5}, {"TrackStock", 0}});
        productC_ = AddTestProduct("C", {{"StockLevel", 1}, {"TrackStock", 1}});
    }
    void TearDown() override
    {
        order_.reset();
        link_.reset();
        DatabaseTest::TearDown();
    }

    // The order with its rows, as the order list would have loaded it.
    void MakeOrder(bool Quote, const QVariantMap& StageColumns = {})
    {
        QVariantMap states = {
            {"State1Text", "Ordered"}, {"State2Text", "Made"}, {"State3Text", "Shipped"}};
        states.insert(StageColumns);
        order_ = std::make_unique<TOrder>();
        order_->Quote = Quote;
        order_->InternalOrderNo = "PO-00042";
        order_->MasterStatesID = InsertRow("States", states);
        order_->OrderID = AddTestOrder({{"InternalOrderNo", order_->InternalOrderNo},
                                        {"MasterStatesID", order_->MasterStatesID},
                                        {"Quote", Quote ? 1 : 0}});
        const std::pair<int, int> items[] = {
            {productA_, 3}, {productA_, 4}, {productB_, 2}, {productC_, 2}};
        for (const auto& [product, quantity] : items) {
            TOrderItem& item = AddOrderItem(*order_);
            item.ProductID = product;
            item.Quantity = quantity;
            item.OrderItemsID = AddTestItem(order_->OrderID, product, {{"Quantity", quantity}});
        }
        ASSERT_TRUE(order_->Chart->LoadFromStates(order_->MasterStatesID, FarFuture));
        order_->Chart->DrawChart(300, 0); // lays the boxes out for the clicks
    }

    TStageTickResult Tick(int Stage)
    {
        const QPoint point = order_->Chart->Stages[std::size_t(Stage)]->BoxRect.center();
        return TickOrderStage(*order_, *link_, point.x(), point.y(), hooks_);
    }

    int Stock(int ProductID) const
    {
        return Scalar("select StockLevel from Products where ProductID=:id", {{"id", ProductID}})
            .toInt();
    }
    // "x" for an item whose stock was taken off, "." otherwise, in item order: in the
    // database and in memory.
    QString StoredMarks() const
    {
        QString marks;
        for (const auto& item : order_->Items)
            marks += Scalar("select StockDecremented from OrderItems where OrderItemsID=:id",
                            {{"id", item->OrderItemsID}})
                             .toInt()
                         ? u'x'
                         : u'.';
        return marks;
    }
    QString MemoryMarks() const
    {
        QString marks;
        for (const auto& item : order_->Items)
            marks += item->StockDecremented ? u'x' : u'.';
        return marks;
    }
    QVariant OrderColumn(const QString& Column) const
    {
        return Scalar("select " + Column + " from Quillmark where OrderID=:id",
                      {{"id", order_->OrderID}});
    }
    bool StageStored(int Stage) const
    {
        return Scalar(QStringLiteral("select State%1Completed from States where StateID=:id")
                          .arg(Stage + 1),
                      {{"id", order_->MasterStatesID}})
                   .toInt() != 0;
    }

    void ShareDatabase() { settings_.SharedDatabase = true; }
    QString LockFile() const { return LockFileName(DatabasePath()); }
    // The lock is free again: no file and nothing held.
    void ExpectLockReleased() const
    {
        EXPECT_EQ(link_->LockDepth(), 0);
        EXPECT_FALSE(QFile::exists(LockFile()));
    }

    TSettings settings_;
    std::unique_ptr<TDatabaseLink> link_;
    TStageTickingHooks hooks_;
    std::unique_ptr<TOrder> order_;
    int refreshes_ = 0;
    int productA_ = 0;
    int productB_ = 0;
    int productC_ = 0;
};

TEST_F(StageTickingTest, CompletingTheLastStageTakesTrackedStockOffOnce)
{
    ShareDatabase();
    MakeOrder(false);
    EXPECT_EQ(Tick(0), TStageTickResult::Ticked);
    EXPECT_EQ(Tick(1), TStageTickResult::Ticked);
    EXPECT_FALSE(order_->OrderCompleted);
    EXPECT_EQ(OrderColumn("OrderCompleted").toInt(), 0);
    EXPECT_EQ(Stock(productA_), 10);
    ExpectLockReleased();

    EXPECT_EQ(Tick(2), TStageTickResult::Ticked);
    EXPECT_TRUE(order_->OrderCompleted);
    EXPECT_EQ(order_->OrderCompletionDate, Now());
    EXPECT_EQ(OrderColumn("OrderCompleted").toInt(), 1);
    EXPECT_EQ(OrderColumn("OrderCompletionDate").toDouble(), Now());
    EXPECT_EQ(Stock(productA_), 3);
    EXPECT_EQ(Stock(productB_), 5);
    EXPECT_EQ(Stock(productC_), -1);
    EXPECT_EQ(StoredMarks(), "xx.x");
    EXPECT_EQ(MemoryMarks(), "xx.x");
    EXPECT_EQ(refreshes_, 3);
    ExpectLockReleased();

    // Reopening keeps the completion date; completing again takes nothing more off.
    const TDateTime completedOn = Now();
    EXPECT_EQ(Tick(2), TStageTickResult::Ticked);
    EXPECT_FALSE(order_->OrderCompleted);
    EXPECT_EQ(OrderColumn("OrderCompleted").toInt(), 0);
    EXPECT_EQ(OrderColumn("OrderCompletionDate").toDouble(), completedOn);
    EXPECT_EQ(Tick(2), TStageTickResult::Ticked);
    EXPECT_EQ(Stock(productA_), 3);
    EXPECT_EQ(Stock(productC_), -1);

    // An order object loaded before another user completed it: its rows say the stock is off.
    EXPECT_EQ(Tick(2), TStageTickResult::Ticked);
    for (const auto& item : order_->Items)
        item->StockDecremented = false;
    EXPECT_EQ(Tick(2), TStageTickResult::Ticked);
    EXPECT_EQ(Stock(productA_), 3);
    EXPECT_EQ(Stock(productC_), -1);
    EXPECT_EQ(MemoryMarks(), "xx.x");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(StageTickingTest, CompletedQuotationTakesNothingOffStock)
{
    MakeOrder(true);
    EXPECT_EQ(Tick(2), TStageTickResult::Ticked); // completes the stages before it as well
    EXPECT_TRUE(order_->OrderCompleted);
    EXPECT_EQ(OrderColumn("OrderCompleted").toInt(), 1);
    EXPECT_EQ(OrderColumn("OrderCompletionDate").toDouble(), Now());
    EXPECT_EQ(Stock(productA_), 10);
    EXPECT_EQ(Stock(productC_), 1);
    EXPECT_EQ(StoredMarks(), "....");
}

TEST_F(StageTickingTest, RefusedAndMissedClicksChangeAndLockNothing)
{
    ShareDatabase();
    struct Case {
        const char* name;
        std::function<void(TOrder&)> setUp;
        QPoint point; // beside the first box when set
        TStageTickResult expected;
        const char* message;
    };
    const Case cases[] = {
        {"cancelled",
         [](TOrder& order) { order.OrderCancelled = true; },
         {},
         TStageTickResult::Refused,
         "You cannot edit orders that have been Cancelled.  Please restore this order first by "
         "selecting 'Restore this Order...' from the Orders menu."},
        {"on hold",
         [](TOrder& order) { order.OrderOnHold = true; },
         {},
         TStageTickResult::Refused,
         "You cannot progress orders that are On-Hold.  Please remove the On-Hold status from "
         "this order first by selecting 'Remove Order from On-Hold...' from the Orders menu."},
        {"beside the boxes", [](TOrder&) {}, QPoint(1, 1), TStageTickResult::Ignored, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeOrder(false);
        c.setUp(*order_);
        const int shown = int(answerer_.Shown().size());
        if (c.message)
            answerer_.Answer(mrOK);
        const QPoint point =
            c.point.isNull() ? order_->Chart->Stages[0]->BoxRect.center() : c.point;
        EXPECT_EQ(TickOrderStage(*order_, *link_, point.x(), point.y(), hooks_), c.expected);
        EXPECT_EQ(answerer_.Shown().mid(shown), c.message ? QStringList{c.message} : QStringList{});
        EXPECT_FALSE(order_->Chart->Stages[0]->Completed);
        EXPECT_FALSE(StageStored(0));
        EXPECT_EQ(RowCount("Audit"), 0); // no lock was taken
        ExpectLockReleased();
    }
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(StageTickingTest, LockHeldByAnotherUserRefusesTheClick)
{
    ShareDatabase();
    TSettings bobSettings;
    bobSettings.SharedDatabase = true;
    bobSettings.YourName = "Bob";
    TDatabaseLink bob(bobSettings);
    bob.LockIDFile = TempPath("bob.ini");
    ASSERT_TRUE(bob.LockDatabase(true, "Edit an Order", false, false));
    MakeOrder(false);

    answerer_.Answer(mrOK);
    EXPECT_EQ(Tick(0), TStageTickResult::LockRefused);
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("Bob\nEdit an Order"));
    EXPECT_FALSE(order_->Chart->Stages[0]->Completed);
    EXPECT_FALSE(StageStored(0));
    EXPECT_EQ(refreshes_, 0);
    EXPECT_TRUE(QFile::exists(LockFile())); // Bob's lock is left alone
    EXPECT_EQ(bob.UnlockDatabase(false), rrReleased);
}

// Stands in for the main window's stage e-mail: the customer is sent it.
class SendingHost : public TStateChartHost {
public:
    int SendStageEmail(TGraphicalState&, bool, const QString&) override { return mrYes; }
};

TEST_F(StageTickingTest, AlreadyCompleteOrderKeepsItsCompletionDate)
{
    constexpr TDateTime CompletedOn = 46000.5;
    MakeOrder(false, {{"State1Completed", 1},
                      {"State2Completed", 1},
                      {"State3Completed", 1},
                      {"State3EmailPrompt", 1}});
    Exec("update Quillmark set OrderCompleted=1, OrderCompletionDate=:d", {{"d", CompletedOn}});
    order_->OrderCompleted = true;
    order_->OrderCompletionDate = CompletedOn;

    // Sending the last stage's e-mail afterwards leaves every stage complete.
    SendingHost host;
    SetStateChartHost(&host);
    const QPoint icon = order_->Chart->Stages[2]->EmailIconRect.center();
    const TStageTickResult result = TickOrderStage(*order_, *link_, icon.x(), icon.y(), hooks_);
    SetStateChartHost(nullptr);

    EXPECT_EQ(result, TStageTickResult::Ticked);
    EXPECT_TRUE(order_->Chart->Stages[2]->Emailed);
    EXPECT_TRUE(order_->OrderCompleted);
    EXPECT_EQ(order_->OrderCompletionDate, CompletedOn);
    EXPECT_EQ(OrderColumn("OrderCompletionDate").toDouble(), CompletedOn);
}

// The customer has the stage's mail once it went out: a tick that rolls back keeps the
// stage's e-mail mark, in memory and in its row, and nothing else of the tick.
TEST_F(StageTickingTest, SentStageEmailKeepsItsMarkWhenTheTickRollsBack)
{
    MakeOrder(false, {{"State3EmailPrompt", 1}});
    Exec("create trigger refuse before update of StockDecremented on OrderItems "
         "begin select raise(abort, 'refused'); end");
    SendingHost host;
    SetStateChartHost(&host);
    answerer_.Answer(mrOK);
    const TStageTickResult result = Tick(2);
    SetStateChartHost(nullptr);

    EXPECT_EQ(result, TStageTickResult::Failed);
    const TGraphicalState& stage = *order_->Chart->Stages[2];
    EXPECT_FALSE(stage.Completed);
    EXPECT_TRUE(stage.Emailed);
    EXPECT_EQ(stage.EmailedDate, Now());
    const QVariantMap id = {{"id", order_->MasterStatesID}};
    EXPECT_EQ(Scalar("select State1Completed + State2Completed + State3Completed from States "
                     "where StateID=:id",
                     id)
                  .toInt(),
              0);
    EXPECT_EQ(Scalar("select State3Emailed from States where StateID=:id", id).toInt(), 1);
    EXPECT_EQ(Scalar("select State3EmailedDate from States where StateID=:id", id).toDouble(),
              Now());
    EXPECT_EQ(
        Scalar("select State1Emailed + State2Emailed from States where StateID=:id", id).toInt(),
        0);
}

// The item's mark cannot be written after its stock was: the stock change goes with it.
TEST_F(StageTickingTest, StockIsNeverTakenOffWithoutTheItemsMark)
{
    ShareDatabase();
    MakeOrder(false);
    Exec("create trigger refuse before update of StockDecremented on OrderItems "
         "begin select raise(abort, 'refused'); end");
    answerer_.Answer(mrOK);
    EXPECT_EQ(Tick(2), TStageTickResult::Failed);
    EXPECT_EQ(answerer_.Shown(), QStringList{ItemStockMessage});
    EXPECT_EQ(Stock(productA_), 10);
    EXPECT_EQ(StoredMarks(), "....");
    EXPECT_EQ(MemoryMarks(), "....");
    // Nothing of the tick stays: neither the status nor the stages.
    EXPECT_EQ(OrderColumn("OrderCompleted").toInt(), 0);
    EXPECT_FALSE(order_->OrderCompleted);
    EXPECT_FALSE(StageStored(2));
    EXPECT_EQ(refreshes_, 1);
    ExpectLockReleased();

    // Once the marks can be written, completing again takes each item off once.
    Exec("drop trigger refuse");
    EXPECT_EQ(Tick(2), TStageTickResult::Ticked);
    EXPECT_EQ(Tick(2), TStageTickResult::Ticked);
    EXPECT_EQ(Stock(productA_), 3);
    EXPECT_EQ(StoredMarks(), "xx.x");
}

TEST_F(StageTickingTest, ProductDeletedSinceTheOrderUndoesTheWholeTick)
{
    MakeOrder(false);
    Exec("delete from Products where ProductID=:id", {{"id", productB_}});
    answerer_.Answer(mrOK);
    EXPECT_EQ(Tick(2), TStageTickResult::Failed);
    EXPECT_EQ(answerer_.Shown(), QStringList{StockMessage});
    // The items before it are put back with the rest of the tick.
    EXPECT_EQ(Stock(productA_), 10);
    EXPECT_EQ(Stock(productC_), 1);
    EXPECT_EQ(StoredMarks(), "....");
    EXPECT_EQ(MemoryMarks(), "....");
    EXPECT_EQ(OrderColumn("OrderCompleted").toInt(), 0);
    EXPECT_FALSE(order_->OrderCompleted);
    EXPECT_FALSE(StageStored(0));
    EXPECT_FALSE(order_->Chart->Stages[0]->Completed);
}

TEST_F(StageTickingTest, StatusThatCannotBeSavedTakesNothingOffStock)
{
    struct Case {
        const char* name;
        std::function<void()> breakSave;
        const char* message;
    };
    const Case cases[] = {
        {"the order's row has gone",
         [this] {
             Exec("delete from Quillmark where OrderID=:id", {{"id", order_->OrderID}});
         },
         "Error updating Order Information"},
        {"the save fails unexpectedly",
         [this] {
             hooks_.SaveOrderStatus = [](const TOrder&) -> bool {
                 throw std::runtime_error("disk gone");
             };
         },
         "An error occurred while updating the Progress Chart of your order."},
    };
    ShareDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks_.SaveOrderStatus = nullptr;
        MakeOrder(false);
        c.breakSave();
        const int shown = int(answerer_.Shown().size());
        answerer_.Answer(mrOK);
        EXPECT_EQ(Tick(2), TStageTickResult::Failed);
        EXPECT_EQ(answerer_.Shown().mid(shown), QStringList{c.message});
        EXPECT_EQ(Stock(productA_), 10);
        EXPECT_EQ(Stock(productC_), 1);
        EXPECT_EQ(StoredMarks(), "....");
        // The order in memory says what its row says.
        EXPECT_FALSE(order_->OrderCompleted);
        EXPECT_EQ(order_->OrderCompletionDate, 0);
        ExpectLockReleased();
    }
}

// Every row of the tick is written and then the commit is refused: the database and the
// order in memory must both be as before the click, or the next completion would pass
// over items whose stock was never taken off.
TEST_F(StageTickingTest, CommitThatFailsLeavesTheOrderAsBeforeTheClick)
{
    ShareDatabase();
    MakeOrder(false,
              {{"State1Completed", 1}, {"State1CompletedDate", 45000.5}, {"State3EmailPrompt", 1}});
    // A deferred foreign key is checked only at the commit, after the stock was written.
    Exec("pragma foreign_keys=on");
    Exec("create table Parent (ID integer primary key)");
    Exec("create table Orphan (ParentID integer references Parent(ID) "
         "deferrable initially deferred)");
    Exec("create trigger orphan after update of StockDecremented on OrderItems "
         "begin insert into Orphan values (1); end");
    const auto chartMarks = [this] {
        QString marks;
        for (const auto& stage : order_->Chart->Stages)
            marks += QStringLiteral("%1%2%3@%4 ")
                         .arg(stage->Completed ? 'x' : '.')
                         .arg(stage->Current ? 'c' : '.')
                         .arg(stage->Emailed ? 'e' : '.')
                         .arg(stage->CompletedDate);
        return marks;
    };
    const QString marksBefore = chartMarks();

    SendingHost host;
    SetStateChartHost(&host);
    answerer_.Answer(mrOK);
    const TStageTickResult result = Tick(2);
    SetStateChartHost(nullptr);

    EXPECT_EQ(result, TStageTickResult::Failed);
    EXPECT_EQ(answerer_.Shown(), QStringList{"An error occurred while saving the Progress Chart. "
                                             "The change to its stages has not been saved."});
    EXPECT_EQ(Stock(productA_), 10);
    EXPECT_EQ(Stock(productC_), 1);
    EXPECT_EQ(StoredMarks(), "....");
    EXPECT_EQ(MemoryMarks(), "....");
    EXPECT_EQ(OrderColumn("OrderCompleted").toInt(), 0);
    EXPECT_FALSE(StageStored(2));
    EXPECT_FALSE(order_->OrderCompleted);
    EXPECT_EQ(order_->OrderCompletionDate, 0);
    // All as before but the mark of the e-mail that went out, which stays.
    ASSERT_EQ(marksBefore, "x..@45000.5 .c.@0 ...@0 ");
    EXPECT_EQ(chartMarks(), "x..@45000.5 .c.@0 ..e@0 ");
    ExpectLockReleased();

    Exec("drop trigger orphan");
    EXPECT_EQ(Tick(2), TStageTickResult::Ticked);
    EXPECT_EQ(Stock(productA_), 3);
    EXPECT_EQ(Stock(productC_), -1);
    EXPECT_EQ(StoredMarks(), "xx.x");
}

// The host's e-mail window may stay open for long: the tick must not hold the database's
// write lock meanwhile.
TEST_F(StageTickingTest, StageEmailIsOfferedBeforeTheTickWrites)
{
    class ProbingHost : public TStateChartHost {
    public:
        int SendStageEmail(TGraphicalState&, bool, const QString&) override
        {
            ++Offers;
            // Only a connection without an open transaction can begin one.
            QSqlQuery query(Db());
            InTransaction = !query.exec("begin");
            if (!InTransaction)
                query.exec("rollback");
            return mrYes;
        }
        int Offers = 0;
        bool InTransaction = true;
    };
    MakeOrder(false, {{"State3EmailPrompt", 1}});
    ProbingHost host;
    SetStateChartHost(&host);
    const TStageTickResult result = Tick(2);
    SetStateChartHost(nullptr);
    EXPECT_EQ(result, TStageTickResult::Ticked);
    EXPECT_EQ(host.Offers, 1);
    EXPECT_FALSE(host.InTransaction);
    EXPECT_EQ(Scalar("select State3Emailed from States where StateID=:id",
                     {{"id", order_->MasterStatesID}})
                  .toInt(),
              1);
    EXPECT_EQ(Stock(productA_), 3);
}

} // namespace
