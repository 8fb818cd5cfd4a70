/*
 * Builds the strings that order documents draw, from an order, a customer contact and the
 * settings. The functions share no state and return fresh values, so they may be called in any
 * order. Amounts meet in the currency overload of MoneyText and both address blocks in RegionLine,
 * so a change there reaches every line built on them. A part that does not apply comes back as an
 * empty string in its place, which keeps the positions in the seven-line arrays fixed.
 */
#include "uOrderDocumentTexts.h"

#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "IsolatedText.h"
#include "NumberMask.h"

#include <algorithm>
#include <QFileInfo>

QString MoneyText(const TOrder& Order, double Amount, const QString& Mask,
                  const TSettings& Settings)
{
    return MoneyText(Order.OrderCurrency, Amount, Mask, Settings);
}

QString MoneyText(const QString& Currency, double Amount, const QString& Mask,
                  const TSettings& Settings)
{
    // The symbol goes before the finished number, so any sign the mask gives stands after it.
    return Currency +
           FormatFloat(Mask, Amount,
                       SeparatorsOf(Settings.DecimalSeparator, Settings.ThousandSeparator));
}

QString DateText(TDateTime Date, const TSettings& Settings)
{
    return FormatDateTime(Settings.DisplayDateFormat, Date);
}

QString RegionLine(const QString& Region, const QString& PostalCode)
{
    // Two empty parts also end here, giving an empty line. A part standing alone is returned
    // without Isolated, as it has no neighbour to be kept apart from.
    if (Region.isEmpty())
        return PostalCode;
    if (PostalCode.isEmpty())
        return Region;
    return Isolated(Region) + ", " + Isolated(PostalCode);
}

std::array<QString, 7> InvoiceToLines(const TCustomerContact& Contact)
{
    const TCustomerContact& c = Contact;
    // CompanyName is not among the fields tested, since both addresses print it: a contact with
    // nothing but a company name still gets the delivery address. One filled field is enough to
    // choose the invoice address, whose other lines then stay empty instead of being filled from
    // the delivery fields.
    const std::array<const QString*, 7> invoiceFields{
        &c.InvoiceAddress1, &c.InvoiceAddress2,   &c.InvoiceAddress3, &c.InvoiceCity,
        &c.InvoiceRegion,   &c.InvoicePostalCode, &c.InvoiceCountry};
    const bool hasInvoiceAddress =
        std::any_of(invoiceFields.begin(), invoiceFields.end(),
                    [](const QString* Field) { return !Field->isEmpty(); });
    if (!hasInvoiceAddress)
        return DeliverToLines(c);
    return {c.CompanyName,     c.InvoiceAddress1, c.InvoiceAddress2,
            c.InvoiceAddress3, c.InvoiceCity,     RegionLine(c.InvoiceRegion, c.InvoicePostalCode),
            c.InvoiceCountry};
}

std::array<QString, 7> DeliverToLines(const TCustomerContact& Contact)
{
    const TCustomerContact& c = Contact;
    return {c.CompanyName, c.Address1, c.Address2,
            c.Address3,    c.City,     RegionLine(c.Region, c.PostalCode),
            c.Country};
}

bool Tax1Shown(const TOrder& Order)
{
    // An order without items shows the column only through its delivery flag, as any_of is false
    // for an empty range.
    return Order.DeliveryTax1Used || std::any_of(Order.Items.begin(), Order.Items.end(),
                                                 [](const auto& Item) { return Item->Tax1Used; });
}

bool Tax2Shown(const TOrder& Order)
{
    return Order.DeliveryTax2Used || std::any_of(Order.Items.begin(), Order.Items.end(),
                                                 [](const auto& Item) { return Item->Tax2Used; });
}

QString Tax1Head(const TSettings& Settings, const QString& Suffix)
{
    // The parentheses make Suffix follow either name; without them it would be added only to the
    // name from the settings.
    return (Settings.TaxRate1Name.isEmpty() ? QStringLiteral("Tax 1") : Settings.TaxRate1Name) +
           Suffix;
}

QString Tax2Head(const TSettings& Settings, const QString& Suffix)
{
    return (Settings.TaxRate2Name.isEmpty() ? QStringLiteral("Tax 2") : Settings.TaxRate2Name) +
           Suffix;
}

QString ItemDescription(const TOrderItem& Item)
{
    // The separators are fixed, so an empty field still leaves its comma.
    return Isolated(Item.CategoryName) + ", " + Isolated(Item.Description) + ", " +
           Isolated(Item.OrderCode);
}

QString DeliveryDescription(const TOrder& Order)
{
    if (Order.DeliveryCourier.isEmpty())
        return Order.DeliveryPriceDescription;
    return Isolated(Order.DeliveryPriceDescription) + " (" + Isolated(Order.DeliveryCourier) + ")";
}

QString PaymentLine(const TOrder& Order, const TSettings& Settings, bool PrintPricesAndTotals)
{
    QString line = Settings.PaymentMethodLabel + " " + Isolated(Order.PaymentMethod);
    // Any advance other than zero counts, a negative one included.
    if (PrintPricesAndTotals && Order.AdvancePayment != 0)
        line += ", Advance Payment: " +
                MoneyText(Order, Order.AdvancePayment, Settings.TotalsFormat, Settings) +
                ", Outstanding Amount: " +
                MoneyText(Order, GrossOutstanding(Order), Settings.TotalsFormat, Settings);
    return line;
}

namespace {

// The copy number that ends a copy's name ("...-Invoice-4.pdf" gives "4"), or empty.
QString CopyNumberOf(const QString& PdfFileName)
{
    // The folder is dropped first, so a dash in its name cannot be taken for the one before the
    // number.
    const QString name = QFileInfo(PdfFileName).fileName();
    const qsizetype dash = name.lastIndexOf(u'-');
    if (dash < 0)
        return {};
    // For "A-Invoice-12.pdf" this leaves "12.pdf", and the cut at the last dot leaves "12". The
    // text is not checked for being digits.
    QString number = name.mid(dash + 1);
    const qsizetype dot = number.lastIndexOf(u'.');
    if (dot >= 0)
        number.truncate(dot);
    return number;
}

} // namespace

TCaptionedText InvoiceNumberText(const TOrder& Order, const TSettings& Settings,
                                 const QString& Title, const QString& PdfFileName)
{
    if (Title != Settings.CustomerOrderReportTitle3)
        return {};
    // With order number "1052", a name ending in "-3.pdf" gives "1052-3", and an empty name gives
    // "1052-1".
    const QString number = CopyNumberOf(PdfFileName);
    return {"Invoice No.:",
            Isolated(Order.InternalOrderNo) + "-" + (number.isEmpty() ? "1" : number)};
}

TCaptionedText InvoiceDateText(const TSettings& Settings, bool PrintInvoiceDate)
{
    if (!PrintInvoiceDate)
        return {};
    // Date() is read on every call, so the same order printed on another day carries that day's
    // date.
    return {Settings.InvoiceDateLabel, DateText(Date(), Settings)};
}

namespace {

// First, then ", " + each of Rest that is not empty.
QString JoinedWhereFilled(const QString& First, std::initializer_list<const QString*> Rest)
{
    QString line = First;
    // The list holds pointers to spare copies of the strings, which must therefore outlive the
    // call.
    for (const QString* part : Rest)
        if (!part->isEmpty())
            line += ", " + *part;
    return line;
}

QString TaxNumbersLine(const TSettings& Settings)
{
    QString line;
    // A tax number prints only together with its rate name, which serves as its caption; there is
    // no default name here as in Tax1Head.
    if (!Settings.TaxNumber1.isEmpty() && !Settings.TaxRate1Name.isEmpty())
        line = Settings.TaxRate1Name + " " + Settings.NumberLabel + " " + Settings.TaxNumber1;
    if (!Settings.TaxNumber2.isEmpty() && !Settings.TaxRate2Name.isEmpty()) {
        // The separator depends on what is already in the line, so a second number on its own
        // starts without one.
        if (!line.isEmpty())
            line += " , ";
        line += Settings.TaxRate2Name + " " + Settings.NumberLabel + " " + Settings.TaxNumber2;
    }
    return line;
}

} // namespace

std::array<QString, 7> SenderLines(const TSettings& Settings)
{
    // The empty braces still give seven empty strings, so a caller can read every position.
    if (!Settings.PrintCompanyDetailsOnReport)
        return {};
    const TSettings& s = Settings;
    QString telephone = "Tel: " + s.CompanyTel;
    if (!s.CompanyFax.isEmpty())
        telephone += ", Fax: " + s.CompanyFax;
    return {
        s.OrderPrintoutCompanyName,
        JoinedWhereFilled(s.CompanyAddress1, {&s.CompanyAddress2, &s.CompanyAddress3}),
        JoinedWhereFilled(s.CompanyCity, {&s.CompanyRegion, &s.CompanyPostcode, &s.CompanyCountry}),
        telephone,
        s.CompanyEmail.isEmpty() ? QString() : "Email: " + s.CompanyEmail,
        s.CompanyWeb.isEmpty() ? QString() : "Web: " + s.CompanyWeb,
        TaxNumbersLine(s)};
}

QString ExtraInformationText(const TSettings& Settings, bool Quote)
{
    const TSettings& s = Settings;
    // Both branches spell out the array type because the conditional operator cannot take bare
    // braces.
    const std::array<std::pair<bool, const QString*>, 5> lines =
        Quote ? std::array<std::pair<bool, const QString*>, 5>{{
                    {s.PrintExtraQuoteInfo1, &s.ExtraQuoteInfo1},
                    {s.PrintExtraQuoteInfo2, &s.ExtraQuoteInfo2},
                    {s.PrintExtraQuoteInfo3, &s.ExtraQuoteInfo3},
                    {s.PrintExtraQuoteInfo4, &s.ExtraQuoteInfo4},
                    {s.PrintExtraQuoteInfo5, &s.ExtraQuoteInfo5},
                }}
              : std::array<std::pair<bool, const QString*>, 5>{{
                    {s.PrintExtraOrderInfo1, &s.ExtraOrderInfo1},
                    {s.PrintExtraOrderInfo2, &s.ExtraOrderInfo2},
                    {s.PrintExtraOrderInfo3, &s.ExtraOrderInfo3},
                    {s.PrintExtraOrderInfo4, &s.ExtraOrderInfo4},
                    {s.PrintExtraOrderInfo5, &s.ExtraOrderInfo5},
                }};
    QStringList printed;
    for (const auto& [print, text] : lines)
        if (print)
            printed << *text;
    return printed.join(u'\n');
}

QString FooterText(const TSettings& Settings, bool Quote)
{
    // A quotation with its footer switched off gets none; it does not fall back to the order
    // footer.
    if (Quote)
        return Settings.PrintQuoteFooter ? Settings.QuoteFooterLines.join(u'\n') : QString();
    return Settings.PrintReportFooter ? Settings.ReportFooterLines.join(u'\n') : QString();
}
