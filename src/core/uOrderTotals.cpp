/*
 * Works out an order's amounts from the bottom up: each item, then the delivery, then the order's
 * sums. CalculateOrderTotals runs the other two itself, so one call after any change brings every
 * amount up to date. GrossOutstanding only reads the stored gross total and is as current as the
 * last such call.
 */
#include "uOrderTotals.h"

#include "uClasses.h"

#include <algorithm>

// The formulas keep their order of operations ((x / 100) * rate, not x * rate / 100):
// where an amount falls on a half cent, the last bit decides how it rounds for display.

void CalculateItemTotals(TOrderItem& Item, double Discount)
{
    Item.DiscountedPrice = Item.Price - (Item.Price / 100) * Discount;
    Item.LineTotal = Item.Quantity * Item.Price;
    // The discount is taken from the whole line, not from DiscountedPrice: 2 at 200 less 10 % is
    // 400 - 40 = 360.
    Item.NetTotal = Item.LineTotal - (Item.LineTotal / 100) * Discount;
    Item.Tax1Amount = Item.Tax1Used ? (Item.NetTotal / 100) * Item.Tax1Rate : 0.0;
    // Compound tax charges the second rate on the first tax too. For a net 360 with rates of 17.5
    // and 5, tax 1 is 63 and tax 2 is 423 / 100 * 5 = 21.15; without compounding it is 18.
    if (!Item.Tax2Used)
        Item.Tax2Amount = 0.0;
    else if (Item.ItemCompoundTax)
        Item.Tax2Amount = ((Item.NetTotal + Item.Tax1Amount) / 100) * Item.Tax2Rate;
    else
        Item.Tax2Amount = (Item.NetTotal / 100) * Item.Tax2Rate;
    Item.TaxTotal = Item.Tax1Amount + Item.Tax2Amount;
    Item.ItemTotal = Item.NetTotal + Item.TaxTotal;
}

void CalculateDeliveryTotals(TOrder& Order)
{
    Order.DeliveryTax1Amount =
        Order.DeliveryTax1Used ? (Order.DeliveryCost / 100) * Order.DeliveryTax1 : 0.0;
    if (!Order.DeliveryTax2Used)
        Order.DeliveryTax2Amount = 0.0;
    else if (Order.DeliveryCompoundTax)
        Order.DeliveryTax2Amount =
            ((Order.DeliveryCost + Order.DeliveryTax1Amount) / 100) * Order.DeliveryTax2;
    else
        Order.DeliveryTax2Amount = (Order.DeliveryCost / 100) * Order.DeliveryTax2;
    Order.DeliveryTaxTotal = Order.DeliveryTax1Amount + Order.DeliveryTax2Amount;
    Order.DeliveryTotal = Order.DeliveryCost + Order.DeliveryTaxTotal;
}

void CalculateOrderTotals(TOrder& Order)
{
    double lineSum = 0;
    double netSum = 0;
    double tax1Sum = 0;
    double tax2Sum = 0;
    for (const auto& item : Order.Items) {
        // Recalculated before summing, so no outdated item amount enters the totals.
        CalculateItemTotals(*item, Order.OrderDiscount);
        lineSum += item->LineTotal;
        netSum += item->NetTotal;
        tax1Sum += item->Tax1Amount;
        tax2Sum += item->Tax2Amount;
    }
    // Has to come before the tax totals, which add the delivery taxes it fills in.
    CalculateDeliveryTotals(Order);
    Order.Tax1Total = tax1Sum + Order.DeliveryTax1Amount;
    Order.Tax2Total = tax2Sum + Order.DeliveryTax2Amount;
    Order.ItemsGross = lineSum;
    Order.ItemsNet = netSum;
    Order.DiscountTotal = Order.ItemsGross - Order.ItemsNet;
    Order.NetTotal = Order.ItemsNet + Order.DeliveryCost;
    Order.GrossTotal = (Order.NetTotal + Order.Tax1Total) + Order.Tax2Total;
}

double GrossOutstanding(const TOrder& Order)
{
    // Negative when the advance exceeds the total.
    return Order.GrossTotal - Order.AdvancePayment;
}

QString AmountMask(int DecimalPlaces)
{
    // The count of zeros must not be negative, hence the max; 2 gives "#,##0.00".
    return QStringLiteral("#,##0.") + QString(std::max(DecimalPlaces, 0), u'0');
}
