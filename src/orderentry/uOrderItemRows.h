#pragma once

#include <QString>

class QTreeWidgetItem;
class TOrder;
class TOrderItem;
struct TOrderRecord;
struct TSettings;

// The texts of an order's items list as the wizard's items step and its summary both show
// it: one root row for the order with the column captions, then one row per item. Amounts
// are written in Currency with the settings' masks and separators; data values are
// HTML-escaped. The items step adds its check boxes and rate buttons over these texts.

// The columns of the list: the row's HTML text, then the nine of each row.
namespace ItemColumn {
inline constexpr int Text = 0;
inline constexpr int Price = 1;
inline constexpr int Tax1Used = 2;
inline constexpr int Tax1Rate = 3;
inline constexpr int Tax2Used = 4;
inline constexpr int Tax2Rate = 5;
inline constexpr int Tax1Amount = 6;
inline constexpr int Tax2Amount = 7;
inline constexpr int Index = 8;  // the item's index in the order's Items
inline constexpr int Number = 9; // the index plus 1
inline constexpr int Count = 10;
// The amount column of tax 1 or 2.
constexpr int TaxAmount(int Tax)
{
    return Tax == 1 ? Tax1Amount : Tax2Amount;
}
} // namespace ItemColumn

// Value written with Mask and the settings' separators.
QString SettingsFormatted(const TSettings& Settings, const QString& Mask, double Value);
// A rate as the list shows it: "#0.0#" and "%".
QString ItemRateCaption(const TSettings& Settings, double Rate);
// The name of tax 1 or 2; empty when the tax is not named.
QString ItemTaxName(const TSettings& Settings, int Tax);
// An amount cell: navy HTML of the text.
QString NavyItemCell(const QString& Text);

// The number an order or quotation is shown by: its own (internal order or quotation number)
// with UseInternalOrderNumber, else the customer's (order number or reference).
QString OrderNumber(const TOrderRecord& Order, bool UseInternalOrderNumber);

// The root row's text: the customer, the company and the order's number.
QString OrderRowText(const TOrder& Order, const TSettings& Settings);
// The root row: the order's icon (a quotation's when QuotationMode), its text and the
// captions of the named taxes' columns.
void FillOrderRow(QTreeWidgetItem& Root, const TOrder& Order, const TSettings& Settings,
                  bool QuotationMode);

// The tax amount cell of an item (its totals computed); empty when the tax is not named.
QString ItemTaxAmountText(const TOrderItem& Item, int Tax, const TSettings& Settings,
                          const QString& Currency);
// The texts of the row of the item at Index of the order's Items (its totals computed):
// quantity and description, net price, tax amounts, index and number.
void FillItemRow(QTreeWidgetItem& Row, const TOrderItem& Item, int Index, const TSettings& Settings,
                 const QString& Currency);
