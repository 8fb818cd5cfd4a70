#pragma once

#include <QString>

class TOrder;
class TOrderItem;

// The derived amounts of orders. Rates and discounts are percentages (17.5 is 17.5 %).
// Nothing is rounded here: amounts are rounded only when formatted for display, and each
// result is stored in its field before the next formula reads it.

// Fills the item's discounted price, line, net, tax and item totals for a discount of
// Discount percent. Any discount is used as given: a negative one raises the amounts.
void CalculateItemTotals(TOrderItem& Item, double Discount);

// Fills the delivery taxes and total from DeliveryCost. The discount never applies here.
void CalculateDeliveryTotals(TOrder& Order);

// Fills every item (with the order's discount, -1 included), the delivery, and the
// order's tax totals, items gross and net, discount total, net total (items net plus the
// delivery cost before taxes) and gross total.
void CalculateOrderTotals(TOrder& Order);

// What remains to be paid: the gross total less the advance payment. Needs the totals.
double GrossOutstanding(const TOrder& Order);

// The display mask of an amount: "#,##0." followed by DecimalPlaces zeros (no zeros, the
// mask ends in the point, for 0 or fewer places).
QString AmountMask(int DecimalPlaces);
