#include "data/uOrderStore.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"

// An order's memos as its Memos tab lists them, and a memo completed or reopened.
namespace {

class OrderMemoStoreTest : public DatabaseTest {
protected:
    // "[x] text" for a completed memo, "[ ] text" for an open one, in the order listed.
    static QStringList Listed(int OrderID)
    {
        const TListResult<TOrderMemo> memos = OrderStore::OrderTasks(Db(), OrderID);
        EXPECT_TRUE(memos.Ok()) << memos.Error.toStdString();
        QStringList rows;
        for (const TOrderMemo& memo : memos.Rows)
            rows << (memo.Completed ? "[x] " : "[ ] ") + memo.TaskShort;
        return rows;
    }
};

} // namespace

TEST_F(OrderMemoStoreTest, OpenMemosComeFirstAlsoBeforeOlderRowsCompletedAsMinusOne)
{
    const int order = AddTestOrder();
    const int other = AddTestOrder();
    InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "done long ago"}, {"Completed", -1}});
    InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "open"}, {"Completed", 0}});
    InsertRow("Tasks", {{"OrderID", other}, {"TaskShort", "another order's"}, {"Completed", 0}});
    InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "done"}, {"Completed", 1}});
    InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "open too"}});

    EXPECT_EQ(Listed(order),
              QStringList({"[ ] open", "[ ] open too", "[x] done long ago", "[x] done"}));
}

TEST_F(OrderMemoStoreTest, AMemoThatHasGoneIsNotCompleted)
{
    const int task = InsertRow("Tasks", {{"OrderID", AddTestOrder()}, {"TaskShort", "memo"}});
    Exec("delete from Tasks");
    EXPECT_FALSE(OrderStore::SetTaskCompleted(Db(), task, true, 46000.5).Ok());
}
