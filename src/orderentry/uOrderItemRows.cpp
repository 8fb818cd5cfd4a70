/*
 * Builds the cell texts of the tree that lists an order with its items. FillOrderRow writes the
 * root row with the column captions and FillItemRow one row per item, wrapping the texts in
 * coloured HTML; amounts pass through SettingsFormatted first. The tax names govern the tax
 * columns: where ItemTaxName gives an empty name, neither caption nor amount is written. No state
 * is kept between calls.
 */
#include "uOrderItemRows.h"

#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "RichText.h"

#include <QIcon>
#include <QTreeWidgetItem>

namespace {

// Text goes in as it is, so a caller must escape data values first, as FillOrderRow does with the
// tax names.
QString GreyCaption(const QString& Text)
{
    return QLatin1String("<html><font color=\"#404040\">") + Text + QLatin1String("</font>");
}

} // namespace

// The chosen field is returned even when it is empty; there is no fallback to the other number.
QString OrderNumber(const TOrderRecord& Order, bool UseInternalOrderNumber)
{
    if (Order.Quote)
        return UseInternalOrderNumber ? Order.QuoteNumber : Order.CustomerReference;
    return UseInternalOrderNumber ? Order.InternalOrderNo : Order.CustomerOrderNo;
}

QString SettingsFormatted(const TSettings& Settings, const QString& Mask, double Value)
{
    return FormatFloat(Mask, Value,
                       SeparatorsOf(Settings.DecimalSeparator, Settings.ThousandSeparator));
}

// The mask keeps at least one decimal and at most two: with a point as separator, 20 gives "20.0%"
// and 17.25 gives "17.25%".
QString ItemRateCaption(const TSettings& Settings, double Rate)
{
    return SettingsFormatted(Settings, QStringLiteral("#0.0#"), Rate) + QLatin1Char('%');
}

// Any Tax other than 1 counts as tax 2, the same rule as in ItemColumn::TaxAmount, so name and
// column stay paired.
QString ItemTaxName(const TSettings& Settings, int Tax)
{
    return Tax == 1 ? Settings.TaxRate1Name : Settings.TaxRate2Name;
}

QString NavyItemCell(const QString& Text)
{
    return QLatin1String("<html><font color=\"clNavy\">") + Text + QLatin1String("</font>");
}

QString OrderRowText(const TOrder& Order, const TSettings& Settings)
{
    return QLatin1String("<html>") + HtmlEscape(Order.FullName) +
           QLatin1String("<br><font color=clGray>") + HtmlEscape(Order.CompanyName) +
           QLatin1String(",  </font><font color=\"clNavy\">") +
           HtmlEscape(OrderNumber(Order, Settings.UseInternalOrderNumber)) +
           QLatin1String("</font>");
}

void FillOrderRow(QTreeWidgetItem& Root, const TOrder& Order, const TSettings& Settings,
                  bool QuotationMode)
{
    // The icon follows QuotationMode, whereas the number in the row's text follows Order.Quote.
    Root.setIcon(ItemColumn::Text,
                 QIcon(QuotationMode ? QStringLiteral(":/pictures/quote_open.png")
                                     : QStringLiteral(":/pictures/order_open.png")));
    Root.setText(ItemColumn::Text, OrderRowText(Order, Settings));
    Root.setText(ItemColumn::Price, GreyCaption(TranslateText("Price")));
    for (const int tax : {1, 2}) {
        const QString name = ItemTaxName(Settings, tax);
        // An unnamed tax leaves its three caption cells untouched, which are blank in a fresh row.
        if (name.isEmpty())
            continue;
        const QString escaped = HtmlEscape(name);
        Root.setText(tax == 1 ? ItemColumn::Tax1Used : ItemColumn::Tax2Used, GreyCaption(escaped));
        Root.setText(tax == 1 ? ItemColumn::Tax1Rate : ItemColumn::Tax2Rate,
                     GreyCaption(escaped + QLatin1String("<br>") + TranslateText("Rate")));
        Root.setText(ItemColumn::TaxAmount(tax),
                     GreyCaption(escaped + QLatin1String("<br>") + TranslateText("amount")));
    }
    // The root carries index 0 just as the first item does, so this column alone does not tell the
    // two apart.
    Root.setText(ItemColumn::Index, QStringLiteral("0"));
}

QString ItemTaxAmountText(const TOrderItem& Item, int Tax, const TSettings& Settings,
                          const QString& Currency)
{
    // An empty text, not a zero amount, keeps the cell blank under its missing caption.
    if (ItemTaxName(Settings, Tax).isEmpty())
        return {};
    return NavyItemCell(HtmlEscape(Currency) +
                        SettingsFormatted(Settings, Settings.TaxFormat,
                                          Tax == 1 ? Item.Tax1Amount : Item.Tax2Amount));
}

void FillItemRow(QTreeWidgetItem& Row, const TOrderItem& Item, int Index, const TSettings& Settings,
                 const QString& Currency)
{
    // The quantity is written plainly, without the settings' mask or separators, as in "3 x Mug".
    Row.setText(ItemColumn::Text, QLatin1String("<html><font color=\"clGray\">") +
                                      QString::number(Item.Quantity) + QLatin1String(" x ") +
                                      HtmlEscape(Item.Description) + QLatin1String("</font>"));
    Row.setText(ItemColumn::Price,
                NavyItemCell(HtmlEscape(Currency) +
                             SettingsFormatted(Settings, Settings.PriceFormat, Item.NetTotal)));
    Row.setText(ItemColumn::Tax1Amount, ItemTaxAmountText(Item, 1, Settings, Currency));
    Row.setText(ItemColumn::Tax2Amount, ItemTaxAmountText(Item, 2, Settings, Currency));
    // Index counts from 0 to address the order's Items, Number from 1 for the reader: the third
    // item gets 2 and 3.
    Row.setText(ItemColumn::Index, QString::number(Index));
    Row.setText(ItemColumn::Number, QString::number(Index + 1));
}
