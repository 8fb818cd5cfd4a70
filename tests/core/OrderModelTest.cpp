/*
 * These tests pin down the state of newly built orders, items and working sets, and what happens
 * when object lists are freed. Orders and items each own a chart that points back at them, so the
 * tests compare addresses as well as values. Message boxes are answered from a queue in the
 * fixture, which also records the texts shown.
 */
#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "OrderBuilders.h"
#include "QuillmarkTest.h"

#include <memory>

namespace {
using OrderModelTest = QuillmarkTest;

std::unique_ptr<TOrder> OrderWithItems(int Count)
{
    auto order = std::make_unique<TOrder>();
    for (int i = 0; i < Count; ++i)
        AddOrderItem(*order);
    return order;
}
} // namespace

TEST_F(OrderModelTest, NewOrderIsUnstoredAndOwnsAnOrderChart)
{
    const TOrder order;
    EXPECT_EQ(order.OrderID, -1);
    EXPECT_TRUE(order.Items.empty());
    // -1 marks a discount not yet chosen; only the wizard sets it, never the constructor.
    EXPECT_EQ(order.OrderDiscount, 0.0);
    ASSERT_NE(order.Chart, nullptr);
    EXPECT_EQ(order.Chart->Owner, &order);
    EXPECT_EQ(order.Chart->Item, nullptr);
    EXPECT_EQ(order.Chart->Kind, 0);
}

TEST_F(OrderModelTest, NewItemPointsItsChartAtOrderAndItem)
{
    TOrder order;
    // Declared after the order, so the item, whose chart holds the order's address, is destroyed
    // first.
    const TOrderItem item(&order);
    EXPECT_TRUE(order.Items.empty()) << "the caller adds the item, not the constructor";
    EXPECT_EQ(item.OrderItemsID, -1);
    ASSERT_NE(item.Chart, nullptr);
    EXPECT_EQ(item.Chart->Owner, &order);
    EXPECT_EQ(item.Chart->Item, &item);
    // Kind 1 goes with a chart that has an item; an order's own chart has Kind 0 and a null Item.
    EXPECT_EQ(item.Chart->Kind, 1);
}

TEST_F(OrderModelTest, FreeingEmptyListsShowsNothing)
{
    TOrderList orders;
    TOrderItemSummaryList summaries;
    TEmailAccountList accounts;
    FreeObjectListItems(orders);
    FreeObjectListItems(summaries);
    FreeObjectListItems(accounts);
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(summaries.empty());
    EXPECT_TRUE(accounts.empty());
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// The orders around the empty entry carry items and charts: the leak checker sees any
// of them left behind.
TEST_F(OrderModelTest, FreeingReportsANullEntryOnceAndFreesTheRest)
{
    TOrderList orders;
    orders.push_back(OrderWithItems(2));
    orders.push_back(nullptr);
    orders.push_back(OrderWithItems(1));
    // The answer is queued before the call, because the message appears while the list is being
    // freed.
    answerer_.Answer(mrOK);

    FreeObjectListItems(orders);

    EXPECT_EQ(answerer_.Shown(), QStringList{"Nil Pointer Error"});
    EXPECT_TRUE(orders.empty());
}

TEST_F(OrderModelTest, NewWorkingSetHoldsExactlyOneNewOrder)
{
    const TAddOrder workingSet;
    // The two ASSERT lines stop the test before an empty list or a null entry is dereferenced.
    ASSERT_EQ(workingSet.Orders.size(), 1u);
    ASSERT_NE(workingSet.Orders.front(), nullptr);
    EXPECT_EQ(workingSet.Orders.front()->OrderID, -1);
}
