#pragma once

#include "DateTimeUtils.h"

#include <array>
#include <QString>
#include <QStringList>

struct TCustomerContact;
struct TSettings;
class TOrder;
class TOrderItem;

// The texts both layouts of the order documents build the same way, from an order (with its
// totals computed) and the settings.

// A caption and its value, both empty when the document has neither.
struct TCaptionedText {
    QString Caption;
    QString Value;
};

// The order's currency symbol directly followed by the amount through Mask (one of the
// settings' PriceFormat, TaxFormat and TotalsFormat) with the settings' separators.
QString MoneyText(const TOrder& Order, double Amount, const QString& Mask,
                  const TSettings& Settings);
// The same for a currency symbol of its own (a totals line of several orders).
QString MoneyText(const QString& Currency, double Amount, const QString& Mask,
                  const TSettings& Settings);
// The date through the settings' DisplayDateFormat.
QString DateText(TDateTime Date, const TSettings& Settings);

// Region + ", " + PostalCode (each set off as its own direction run), the one that is not
// empty alone, or empty.
QString RegionLine(const QString& Region, const QString& PostalCode);
// The seven lines of the invoice address: company, three address lines, city, region line,
// country. Taken from the delivery address while every invoice field is empty.
std::array<QString, 7> InvoiceToLines(const TCustomerContact& Contact);
// The seven lines of the delivery address, in the same order.
std::array<QString, 7> DeliverToLines(const TCustomerContact& Contact);

// A tax column prints when the delivery or any item uses that tax.
bool Tax1Shown(const TOrder& Order);
bool Tax2Shown(const TOrder& Order);
// The heads of the tax columns: the tax's name + Suffix, or "Tax 1" + Suffix when the
// name is empty.
QString Tax1Head(const TSettings& Settings, const QString& Suffix);
QString Tax2Head(const TSettings& Settings, const QString& Suffix);

// The lines below are drawn: the user's texts in them are set off as direction runs of their
// own (Isolated), so a name in Arabic leaves the numbers and amounts beside it in order.

// Category, description and order code, separated by ", ".
QString ItemDescription(const TOrderItem& Item);
// The delivery charge's description, with " (" courier ")" when there is a courier.
QString DeliveryDescription(const TOrder& Order);
// The payment method after its label; with prices, a non-zero advance payment adds the
// advance and the amount outstanding.
QString PaymentLine(const TOrder& Order, const TSettings& Settings, bool PrintPricesAndTotals);

// On the document titled as the settings' third order document (exactly): "Invoice No.:"
// and the internal order number + "-" + the copy number that ends PdfFileName, or "-1"
// when the name carries none. Empty on every other document.
TCaptionedText InvoiceNumberText(const TOrder& Order, const TSettings& Settings,
                                 const QString& Title, const QString& PdfFileName);
// The invoice date caption and today, when the document prints it.
TCaptionedText InvoiceDateText(const TSettings& Settings, bool PrintInvoiceDate);

// The sender block: company, address, city, telephone, e-mail, web and tax numbers lines;
// all empty when the settings keep the company details off the documents.
std::array<QString, 7> SenderLines(const TSettings& Settings);
// The lines of extra information the settings print on a quotation or an order.
QString ExtraInformationText(const TSettings& Settings, bool Quote);
// The footer lines of a quotation or an order, when the settings print them.
QString FooterText(const TSettings& Settings, bool Quote);
