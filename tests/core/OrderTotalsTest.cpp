/*
 * These tests check the arithmetic of item and order totals, together with the mask that formats
 * them. Each table row is turned into a fresh order, calculated, and its amounts compared as
 * formatted text, so tiny binary errors do not matter but a wrong cent does. Discounts are
 * percentages that apply to the items and not to the delivery. Amounts are carried on unrounded
 * and rounded for display, which decides several of the expected cents.
 */
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "NumberMask.h"
#include "OrderBuilders.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Expected amounts are worked out by hand and compared as the user sees them, with the
// two-place totals mask.
namespace {
// Rounds half away from zero, so 69.965 is shown as 69.97, and groups thousands with a comma.
QString Shown(double Amount)
{
    return FormatFloat(AmountMask(2), Amount);
}

// The tables fill this by position, so the order of the fields is part of every case: {10, 3, 20,
// true, 5, true, false} is price 10, three pieces, 20 % tax 1 and 5 % simple tax 2.
struct ItemInput {
    double price;
    int quantity;
    double tax1Rate;
    bool tax1Used;
    double tax2Rate;
    bool tax2Used;
    bool compound;
};

// The item is added to the order, which owns it; its totals stay uncalculated until a test asks
// for them.
void AddItem(TOrder& Order, const ItemInput& Input)
{
    TOrderItem& item = AddOrderItem(Order);
    item.Price = Input.price;
    item.Quantity = Input.quantity;
    item.Tax1Rate = Input.tax1Rate;
    item.Tax1Used = Input.tax1Used;
    item.Tax2Rate = Input.tax2Rate;
    item.Tax2Used = Input.tax2Used;
    item.ItemCompoundTax = Input.compound;
}
} // namespace

// In the first case 10 less 10 % is 9.00, the line total stays at 30.00 before discount, and the
// net is 27.00. Tax 1 is 5.40 and tax 2 is 5 % of 27.00, or 1.35. Compounded, tax 2 is taken on
// 27.00 + 5.40 and becomes 1.62; with tax 1 off, it falls back to 1.35.
TEST(OrderTotalsTest, ItemAmounts)
{
    // Rounding too early would show up here: with discount -1, tax 2 is 30.30 * 5 % = 1.515 and
    // the tax total 7.575, shown as 1.52 and 7.58, while the item total of 37.875 is shown as
    // 37.88.
    const struct {
        const char* name;
        ItemInput item;
        double discount;
        // discounted price, line, net, tax 1, tax 2, tax total, item total
        std::array<const char*, 7> shown;
    } cases[] = {
        {"both taxes",
         {10, 3, 20, true, 5, true, false},
         10,
         {"9.00", "30.00", "27.00", "5.40", "1.35", "6.75", "33.75"}},
        {"compound tax 2 on net plus tax 1",
         {10, 3, 20, true, 5, true, true},
         10,
         {"9.00", "30.00", "27.00", "5.40", "1.62", "7.02", "34.02"}},
        {"compound tax 2 without tax 1",
         {10, 3, 20, false, 5, true, true},
         10,
         {"9.00", "30.00", "27.00", "0.00", "1.35", "1.35", "28.35"}},
        {"taxes off whatever their rates",
         {10, 3, 20, false, 5, false, true},
         0,
         {"10.00", "30.00", "30.00", "0.00", "0.00", "0.00", "30.00"}},
        // net 69.965 and a discounted price of 17.49125 round half away from zero
        {"discount 12.5",
         {19.99, 4, 17.5, true, 0, false, false},
         12.5,
         {"17.49", "79.96", "69.97", "12.24", "0.00", "12.24", "82.21"}},
        {"discount 100 keeps the line total",
         {10, 3, 20, true, 5, true, true},
         100,
         {"0.00", "30.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        // 0.9 - (0.9 / 100) * 100 is a hair below zero in binary
        {"discount 100 with a residue below zero",
         {0.45, 2, 20, true, 5, true, true},
         100,
         {"0.00", "0.90", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        // a discount not yet chosen is used as it stands: it adds 1 %
        {"discount -1",
         {10, 3, 20, true, 5, true, false},
         -1,
         {"10.10", "30.00", "30.30", "6.06", "1.52", "7.58", "37.88"}},
        {"half cent",
         {17.675, 1, 0, false, 0, false, false},
         0,
         {"17.68", "17.68", "17.68", "0.00", "0.00", "0.00", "17.68"}},
    };
    for (const auto& c : cases) {
        TOrder order;
        AddItem(order, c.item);
        TOrderItem& item = *order.Items.front();
        // The discount is passed in, so the order's own OrderDiscount is left as constructed and
        // plays no part in this test.
        CalculateItemTotals(item, c.discount);
        const std::array<double, 7> actual = {item.DiscountedPrice, item.LineTotal,  item.NetTotal,
                                              item.Tax1Amount,      item.Tax2Amount, item.TaxTotal,
                                              item.ItemTotal};
        // The index in a failure message counts from 0 in the order given above the table, so
        // amount 3 is tax 1.
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(Shown(actual[i]), c.shown[i]) << c.name << ", amount " << i;
    }
}

TEST(OrderTotalsTest, OrderAmounts)
{
    const struct {
        const char* name;
        std::vector<ItemInput> items;
        // A negative percentage raises the price: -1 on 30.00 gives a discount total of -0.30 and
        // an items net of 30.30.
        double discount;
        double deliveryCost;
        double deliveryTax1;
        bool deliveryTax1Used;
        double deliveryTax2;
        bool deliveryTax2Used;
        // When set, the delivery's tax 2 is taken on cost plus tax 1: for 10.00 at 20 % and 5 %
        // that is 5 % of 12.00, or 0.60 instead of 0.50.
        bool deliveryCompound;
        // Taken off the outstanding amount alone; the gross total stays as it is, so 152.03 less
        // 50 leaves 102.03.
        double advancePayment;
        // items gross, discount total, items net, delivery tax 1, delivery tax 2,
        // delivery total, tax 1 total, tax 2 total, net total, gross total, outstanding
        std::array<const char*, 11> shown;
    } cases[] = {
        {"new order",
         {},
         0,
         0,
         0,
         false,
         0,
         false,
         false,
         0,
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        // the delivery enters the net total before its taxes
        {"delivery only",
         {},
         0,
         5,
         20,
         true,
         0,
         false,
         false,
         0,
         {"0.00", "0.00", "0.00", "1.00", "0.00", "6.00", "1.00", "0.00", "5.00", "6.00", "6.00"}},
        {"delivery with compound tax",
         {},
         0,
         10,
         20,
         true,
         5,
         true,
         true,
         0,
         {"0.00", "0.00", "0.00", "2.00", "0.60", "12.60", "2.00", "0.60", "10.00", "12.60",
          "12.60"}},
        {"delivery with simple tax",
         {},
         0,
         10,
         20,
         true,
         5,
         true,
         false,
         0,
         {"0.00", "0.00", "0.00", "2.00", "0.50", "12.50", "2.00", "0.50", "10.00", "12.50",
          "12.50"}},
        {"delivery taxes off",
         {},
         0,
         10,
         20,
         false,
         5,
         false,
         true,
         0,
         {"0.00", "0.00", "0.00", "0.00", "0.00", "10.00", "0.00", "0.00", "10.00", "10.00",
          "10.00"}},
        // nets 26.25 + 69.965 + 21.875; tax 1 5.25 + 12.243875 + 4.375 + 1.5;
        // tax 2 1.3125 + 0 + 1.3125 + 0.45; the delivery is not discounted
        {"several items, discount 12.5, delivery and advance payment",
         {{10, 3, 20, true, 5, true, false},
          {19.99, 4, 17.5, true, 0, false, false},
          {2.5, 10, 20, true, 5, true, true}},
         12.5,
         7.5,
         20,
         true,
         5,
         true,
         true,
         50,
         {"134.96", "16.87", "118.09", "1.50", "0.45", "9.45", "23.37", "3.08", "125.59", "152.03",
          "102.03"}},
        {"discount 100 leaves the delivery",
         {{10, 3, 20, true, 0, false, false}, {0.45, 2, 20, true, 5, true, true}},
         100,
         5,
         20,
         true,
         0,
         false,
         false,
         0,
         {"30.90", "30.90", "0.00", "1.00", "0.00", "6.00", "1.00", "0.00", "5.00", "6.00",
          "6.00"}},
        {"discount -1 raises the items",
         {{10, 3, 20, true, 0, false, false}},
         -1,
         5,
         0,
         false,
         0,
         false,
         false,
         0,
         {"30.00", "-0.30", "30.30", "0.00", "0.00", "5.00", "6.06", "0.00", "35.30", "41.36",
          "41.36"}},
        // 0.7 * 3 is a hair below 2.1
        {"advance payment of the whole amount",
         {{0.7, 3, 0, false, 0, false, false}},
         0,
         0,
         0,
         false,
         0,
         false,
         false,
         2.1,
         {"2.10", "0.00", "2.10", "0.00", "0.00", "0.00", "0.00", "0.00", "2.10", "2.10", "0.00"}},
        {"thousands",
         {{1234.5, 2, 20, true, 0, false, false}},
         0,
         0,
         0,
         false,
         0,
         false,
         false,
         1000,
         {"2,469.00", "0.00", "2,469.00", "0.00", "0.00", "0.00", "493.80", "0.00", "2,469.00",
          "2,962.80", "1,962.80"}},
    };
    for (const auto& c : cases) {
        TOrder order;
        for (const ItemInput& item : c.items)
            AddItem(order, item);
        // Unlike the item calculation, the order calculation gets its discount from the order, so
        // this and the delivery fields must be set before it runs.
        order.OrderDiscount = c.discount;
        order.DeliveryCost = c.deliveryCost;
        order.DeliveryTax1 = c.deliveryTax1;
        order.DeliveryTax1Used = c.deliveryTax1Used;
        order.DeliveryTax2 = c.deliveryTax2;
        order.DeliveryTax2Used = c.deliveryTax2Used;
        order.DeliveryCompoundTax = c.deliveryCompound;
        order.AdvancePayment = c.advancePayment;

        // Twice: the totals are recomputed after every edit and must not accumulate.
        CalculateOrderTotals(order);
        CalculateOrderTotals(order);

        // The last amount is not a field: GrossOutstanding works it out from the order, here after
        // the totals are in place. With 0.7 * 3 against an advance of 2.1 the difference is a tiny
        // negative number, which must be shown as 0.00 without a minus sign.
        const std::array<double, 11> actual = {
            order.ItemsGross,         order.DiscountTotal,      order.ItemsNet,
            order.DeliveryTax1Amount, order.DeliveryTax2Amount, order.DeliveryTotal,
            order.Tax1Total,          order.Tax2Total,          order.NetTotal,
            order.GrossTotal,         GrossOutstanding(order)};
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(Shown(actual[i]), c.shown[i]) << c.name << ", amount " << i;
    }
}

TEST(OrderTotalsTest, AmountMaskFollowsTheDecimalPlaces)
{
    // With no decimal places the mask still ends in its decimal point, yet none is shown: 1234.5
    // comes out as 1,235.
    EXPECT_EQ(AmountMask(0), "#,##0.");
    // The last two rows are the edges of rounding: 0.0005 goes up to 0.001 at three places, and
    // -0.004 rounds to zero at two and loses its sign.
    const struct {
        int places;
        double value;
        const char* shown;
    } cases[] = {
        {0, 1234.5, "1,235"},
        {2, 17.675, "17.68"},
        {3, 0.0005, "0.001"},
        {2, -0.004, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(AmountMask(c.places), c.value), c.shown) << c.places;
}
