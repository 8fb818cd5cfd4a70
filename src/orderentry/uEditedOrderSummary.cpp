/*
 * Compares an order with the values it was loaded with and turns the differences into two tree
 * nodes, whose captions and children are short HTML texts. The basics are compared field by field
 * in a fixed order, giving one line for each difference; the items are judged only by counting
 * lines of the change log. Both nodes take their caption from whether their list of lines is
 * empty.
 */
#include "uEditedOrderSummary.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "DateTimeUtils.h"
#include "RichText.h"
#include "uMainAddAnOrder.h"
#include "uOrderItemRows.h"

namespace {

// Text goes into the HTML without escaping, so only fixed captions belong here; data has to pass
// through HtmlEscape and into Valued's second argument.
QString Label(const char* Text)
{
    return QStringLiteral("<html><font color=\"clRed\">%1</font>").arg(QLatin1String(Text));
}

// A difference shown with the order's value; Value is HTML already.
QString Valued(const char* Text, const QString& Value)
{
    return Label(Text) + QLatin1String("<font color=\"clGray\">") + Value +
           QLatin1String("</font>");
}

// Gives captions such as "Order Items: No changes", with the state in red or grey.
QString Root(const char* Name, bool Changed)
{
    return QStringLiteral("<html>%1: %2")
        .arg(QLatin1String(Name), Changed ? QStringLiteral("<font color=clRed>Changed</font>")
                                          : QStringLiteral("<font color=clGray>No changes</font>"));
}

TSummaryNode BasicsNode(const TOrder& Order, const TOrderOriginals& Loaded, bool Quote,
                        const TSettings& Settings)
{
    QStringList changes;
    // The first argument is the order's present value and the one displayed; the second is only
    // compared. A field that was emptied still gives a line, with nothing after its caption.
    const auto text = [&](const QString& Now, const QString& Then, const char* Caption) {
        if (Now != Then)
            changes << Valued(Caption, HtmlEscape(Now));
    };
    // Uses the order's present currency, even for an order whose currency was changed in the same
    // edit.
    const auto money = [&](double Amount) {
        return HtmlEscape(Order.OrderCurrency) +
               SettingsFormatted(Settings, Settings.TotalsFormat, Amount);
    };

    // Says only that another customer was picked; whichever of the customer's details differ
    // follow as lines of their own.
    if (Order.CustomerID != Loaded.CustomerID)
        changes << Label("Different Customer selected");
    text(Order.CompanyName, Loaded.CompanyName, "Company ");
    text(Order.FullName, Loaded.FullName, "Full Name ");
    text(Order.Salutation, Loaded.Salutation, "Salutation ");
    text(Order.AccountNumber, Loaded.AccountNumber, "Account Number ");
    text(Order.EmailAddress, Loaded.EmailAddress, "Email ");
    // The loaded values have one pair of numbers for both kinds of order, while the order has
    // separate fields for each kind, so Quote chooses the fields that pair is compared with.
    if (Quote) {
        text(Order.CustomerReference, Loaded.CustomerNumber, "Customer Reference ");
        text(Order.QuoteNumber, Loaded.Number, "Quotation Number ");
    } else {
        text(Order.CustomerOrderNo, Loaded.CustomerNumber, "Customer's Order No. ");
        text(Order.InternalOrderNo, Loaded.Number, "Customer Order No. ");
    }
    text(Order.OrderName, Loaded.OrderName, "Order Description ");
    text(Order.AuthorisedBy, Loaded.AuthorisedBy, "Authorised By ");
    if (Order.OrderDueDate != Loaded.OrderDueDate)
        changes << Valued(
            "Dispatch date ",
            HtmlEscape(FormatDateTime(Settings.DisplayDateFormat + " hh:nn", Order.OrderDueDate)));
    text(Order.OrderCurrency, Loaded.OrderCurrency, "Order Currency ");
    if (Order.CarrierID != Loaded.CarrierID)
        changes << Valued("Delivery Method ", QString());
    // The numbers are compared, not the texts shown, so a difference that the totals mask rounds
    // away still gives a line.
    if (Order.DeliveryCost != Loaded.DeliveryCost)
        changes << Valued("Delivery Cost ", money(Order.DeliveryCost));
    if (Order.PaymentMethodID != Loaded.PaymentMethodID)
        changes << Valued("Payment Method ", HtmlEscape(Order.PaymentMethod));
    if (Order.AdvancePayment != Loaded.AdvancePayment)
        changes << Valued("Advance Payment ", money(Order.AdvancePayment));
    text(Order.OrderNoteEntry, Loaded.OrderNoteEntry, "Order Note ");
    // A percentage, so it has its own mask and a percent sign instead of the currency and the
    // totals mask.
    if (Order.OrderDiscount != Loaded.OrderDiscount)
        changes << Valued("Order Discount ", SettingsFormatted(Settings, QStringLiteral("###.##"),
                                                               Order.OrderDiscount) +
                                                 QLatin1Char('%'));
    text(Order.DepartmentCode, Loaded.DepartmentCode, "Department Code ");

    return {Root("Order Basics", !changes.isEmpty()), TSummaryIcon::ExistingCustomer, changes};
}

// Two lines starting "Rem" and one starting "Add" give "Deletions: 2" and "Additions: 1". Lines
// that start otherwise are passed over, so a log of only those leaves the node at "No changes".
TSummaryNode ItemsNode(const QStringList& ItemChangeLog)
{
    int removed = 0;
    int added = 0;
    for (const QString& line : ItemChangeLog) {
        if (line.startsWith(QLatin1String("Rem")))
            ++removed;
        else if (line.startsWith(QLatin1String("Add")))
            ++added;
    }
    QStringList changes;
    // A count of zero adds no line; the caption depends on this, as it tests whether the list is
    // empty.
    const auto count = [&](const char* Caption, int Count) {
        if (Count > 0)
            changes << QStringLiteral("<html>%1: <font color=\"clRed\">%2</font>")
                           .arg(QLatin1String(Caption))
                           .arg(Count);
    };
    count("Deletions", removed);
    count("Additions", added);
    return {Root("Order Items", !changes.isEmpty()), TSummaryIcon::ExistingCustomer, changes};
}

} // namespace

TEditedOrderSummary EditedOrderSummary(const TOrder& Order, const TOrderOriginals& Originals,
                                       const QStringList& ItemChangeLog, bool QuotationMode,
                                       const TSettings& Settings)
{
    return {BasicsNode(Order, Originals, QuotationMode, Settings), ItemsNode(ItemChangeLog)};
}
