/*
 * Works out how a new order stands against the database: whether its customer is new or changed,
 * and which of its products the catalogue lacks. ReadNewOrderFacts reads the customer first and
 * goes on to the products only if that succeeded; both steps fill the same TNewOrderFacts with the
 * facts and with the HTML nodes that show them. The reading helpers return an error text, empty on
 * success, so a failure ends the work and is reported in one place.
 */
#include "uOrderSummaryFacts.h"

#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "core/uSettings.h"
#include "core/uStoreMessages.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "data/uProductStore.h"
#include "NumberMask.h"
#include "RichText.h"

#include <algorithm>

namespace {

// The array's order sets the order of the letters in ChangedCustomerColumns, so VATNumber keeps
// its letter y and code 25 although it is compared between WebSite and Notes. Each member pointer
// reaches the same field in the stored row and in the order, which is what lets one loop compare
// them all.
constexpr TCustomerChangeColumn ChangeColumnList[] = {
    {'a', "Title", 1, &TCustomerContact::Title},
    {'b', "FirstName", 2, &TCustomerContact::FirstName},
    {'c', "LastName", 3, &TCustomerContact::LastName},
    {'d', "Address1", 4, &TCustomerContact::Address1},
    {'e', "Address2", 5, &TCustomerContact::Address2},
    {'f', "Address3", 6, &TCustomerContact::Address3},
    {'g', "City", 7, &TCustomerContact::City},
    {'h', "Region", 8, &TCustomerContact::Region},
    {'i', "Country", 9, &TCustomerContact::Country},
    {'j', "PostalCode", 10, &TCustomerContact::PostalCode},
    {'k', "WorkPhone", 11, &TCustomerContact::WorkPhone},
    {'l', "WorkExtension", 12, &TCustomerContact::WorkExtension},
    {'m', "HomePhone", 13, &TCustomerContact::HomePhone},
    {'n', "MobilePhone", 14, &TCustomerContact::MobilePhone},
    {'o', "FaxNumber", 15, &TCustomerContact::FaxNumber},
    {'p', "WebSite", 16, &TCustomerContact::WebSite},
    {'y', "VATNumber", 25, &TCustomerContact::VATNumber},
    {'q', "Notes", 17, &TCustomerContact::Notes},
    {'r', "InvoiceAddress1", 18, &TCustomerContact::InvoiceAddress1},
    {'s', "InvoiceAddress2", 19, &TCustomerContact::InvoiceAddress2},
    {'t', "InvoiceAddress3", 20, &TCustomerContact::InvoiceAddress3},
    {'u', "InvoiceCity", 21, &TCustomerContact::InvoiceCity},
    {'v', "InvoiceRegion", 22, &TCustomerContact::InvoiceRegion},
    {'w', "InvoiceCountry", 23, &TCustomerContact::InvoiceCountry},
    {'x', "InvoicePostalCode", 24, &TCustomerContact::InvoicePostalCode},
};

// The order's text as its column would hold it: the same text, once written, is no change.
QString AsStored(const QString& Text, bool Whole = false)
{
    return Whole ? Store::WholeText(Text) : Store::StoredText(Text);
}

// Only the ordered text is cut to what the column keeps. If a 300-character address is ordered and
// its first 255 characters are what the row holds, nothing counts as changed; "Smith" against
// "smith" does.
bool Differs(const QString& Stored, const QString& Ordered, bool Whole = false)
{
    return Store::WholeText(Stored).compare(AsStored(Ordered, Whole), Qt::CaseSensitive) != 0;
}

// Label goes in unescaped and must be plain literal text. Value is escaped and appended after
// arg() has run, so a percent sign in it is not read as a place marker.
QString Red(const char* Label, const QString& Value)
{
    return QStringLiteral("<html><font color=\"clRed\">%1</font> - ").arg(QLatin1String(Label)) +
           HtmlEscape(Value);
}

QString Gray(const QString& Prefix, const QString& Value)
{
    return "<html><font color=\"clGray\">" + Prefix + HtmlEscape(Value) + "</font>";
}

// There is no stored row to compare with, so the three values are listed in grey as they stand; an
// empty one still gets its line.
TSummaryNode NewCustomerNode(const TOrder& Order)
{
    return {"<html><b><font color=clNavy>New</b> Customer</font><br><font color=clGray>" +
                HtmlEscape(Order.FullName) + ", " + HtmlEscape(Order.CompanyName) + "</font>",
            TSummaryIcon::NewCustomer,
            {Gray(QString(), Order.AccountNumber), Gray(QStringLiteral("Dear "), Order.Salutation),
             Gray(QString(), Order.EmailAddress)}};
}

// Compares the order with its customer's row, Row, column by column.
void CompareWithRow(const TOrder& Order, const TCustomerContact& Row, TCustomerFacts& Facts,
                    TSummaryNode& Node)
{
    Node = {"<html>Existing Customer<br><font color=clGray>" + HtmlEscape(Order.FullName) +
                "</font>",
            TSummaryIcon::ExistingCustomer,
            {}};
    // These three fields have flags of their own and show the new value in red. They have no
    // letter in ChangeColumnList, so a change here does not set OtherDetailsChanged.
    if (Differs(Row.Salutation, Order.Salutation)) {
        Facts.SalutationChanged = true;
        Node.Children << Red("Salutation", Order.Salutation);
    }
    if (Differs(Row.AccountNumber, Order.AccountNumber)) {
        Facts.AccountNumberChanged = true;
        Node.Children << Red("Account Number", Order.AccountNumber);
    }
    if (Differs(Row.EmailAddress, Order.EmailAddress)) {
        Facts.EmailAddressChanged = true;
        Node.Children << Red("Email Address", Order.EmailAddress);
    }
    for (const TCustomerChangeColumn& column : ChangeColumnList) {
        // Code 17 is Notes, the one column compared at full length. If only City and VATNumber
        // differ, the letters become "gy".
        if (Differs(Row.*column.Member, Order.*column.Member, column.Code == 17))
            Facts.ChangedCustomerColumns += QLatin1Char(column.Letter);
    }
    // However many columns differ, the tree gets a single line for them; the letters tell which.
    if (!Facts.ChangedCustomerColumns.isEmpty()) {
        Facts.OtherDetailsChanged = true;
        Node.Children << QStringLiteral(
            "<html><font color=\"clRed\">Other Details</font> - changed");
    }
}

// The customer the user picked in the basics step, by its key: a namesake never stands in.
QString ReadCustomerFacts(const TOrder& Order, TNewOrderFacts& Facts)
{
    TCustomer row;
    if (Order.CustomerID > 0) {
        const CustomerStore::TOneCustomer read =
            CustomerStore::ReadOne(SharedConnection(), Order.CustomerID, row);
        // A failed read returns before either customer flag is set, so a database error is not
        // taken for a new customer.
        if (!read.Result.Ok())
            return read.Result.Error;
        if (read.Found) {
            Facts.Customer.CustomerID = Order.CustomerID;
            Facts.Customer.ExistingCustomer = true;
            CompareWithRow(Order, row, Facts.Customer, Facts.CustomerNode);
            return {};
        }
    }
    // Reached when no customer was picked or when the picked row is gone. CustomerID then keeps
    // its -1, even if the order still carries a key.
    Facts.Customer.NewCustomer = true;
    Facts.CustomerNode = NewCustomerNode(Order);
    return {};
}

// Found: the product of the item's key while it exists (Existing: the keys of the items'
// products that do), else one of its code, description and category.
TKeyResult FindItemProduct(const TOrderItem& Item, const std::vector<int>& Existing)
{
    // The binary search relies on Existing being in ascending order.
    if (Item.ProductID > 0 && std::binary_search(Existing.begin(), Existing.end(), Item.ProductID))
        return {Item.ProductID, QString()};
    // The lookup by texts serves an item that has no product key and one whose product no longer
    // exists.
    return ProductStore::FindInCategory(SharedConnection(), Item.OrderCode, Item.Description,
                                        Item.CategoryName);
}

QString ReadProductFacts(const TOrder& Order, const TSettings& Settings, TNewOrderFacts& Facts)
{
    const NumberSeparators separators =
        SeparatorsOf(Settings.DecimalSeparator, Settings.ThousandSeparator);
    // The keys are checked together before the loop, so an item whose product still exists needs
    // no lookup of its own there.
    const TListResult<int> existing =
        ProductStore::ExistingKeys(SharedConnection(), ItemProductIDs(Order));
    if (!existing.Ok())
        return existing.Error;
    QStringList seen;
    for (const auto& item : Order.Items) {
        if (!item)
            continue;
        const QString product = item->CategoryName + item->OrderCode + item->Description;
        const QString price = FormatFloat(Settings.PriceFormat, item->Price, separators);
        // The price enters the key as formatted text, so prices that look alike count as one:
        // under a two-decimal mask 9.999 and 10 both read 10.00, and the second item is skipped.
        const QString key = product + price;
        if (seen.contains(key))
            continue;
        const TKeyResult found = FindItemProduct(*item, existing.Rows);
        if (found.Failed())
            return found.Error;
        // The same product at another price: queued with the first, and known from then on.
        const bool known = found.Found() ||
                           std::any_of(seen.cbegin(), seen.cend(),
                                       [&](const QString& Seen) { return Seen.contains(product); });
        const QString names = HtmlEscape(item->CategoryName) + ", " +
                              HtmlEscape(item->Description) + ", " + HtmlEscape(item->OrderCode) +
                              "<br><font color=clGray>" + HtmlEscape(Order.OrderCurrency + price) +
                              "</font>";
        // Take a product missing from the catalogue, ordered at 5.00 and again at 6.00: the first
        // item is shown as new and queued with 5.00, the second gets a known node and is not
        // queued.
        if (known) {
            Facts.ProductNodes.push_back({"<html>" + names, TSummaryIcon::KnownProduct, {}});
        } else {
            Facts.ProductNodes.push_back({"<html><font color=clNavy><b>New </b></font>" + names,
                                          TSummaryIcon::NewProduct,
                                          {}});
            Facts.NewProducts.push_back(
                {item->CategoryName, item->OrderCode, item->Description, price});
        }
        // The key is added only after known has been worked out; added earlier, the item would
        // find itself in seen and could not count as new.
        seen << key;
    }
    return {};
}

} // namespace

// The span looks into a constant array that lives as long as the program, so a caller may keep it.
std::span<const TCustomerChangeColumn> CustomerChangeColumns()
{
    return ChangeColumnList;
}

// Null items and those without a positive key are left out, while repeats stay: items with the
// keys 7, 0 and 7 give 7, 7.
std::vector<int> ItemProductIDs(const TOrder& Order)
{
    std::vector<int> keys;
    for (const auto& item : Order.Items) {
        if (item && item->ProductID > 0)
            keys.push_back(item->ProductID);
    }
    return keys;
}

TNewOrderFacts ReadNewOrderFacts(const TOrder& Order, const TSettings& Settings)
{
    TNewOrderFacts facts;
    // Set before any read, so it is present even in a result that carries an Error.
    facts.DecimalSeparator = Settings.DecimalSeparator;
    facts.Error = ReadCustomerFacts(Order, facts);
    // Ok() tests the Error just assigned. Skipping the product read after a failure keeps the
    // customer's error from being overwritten by an empty one.
    if (facts.Ok())
        facts.Error = ReadProductFacts(Order, Settings, facts);
    if (!facts.Ok())
        ReportStoreFailure(
            "An error occurred while reading the Customer and Product details of the Summary.",
            facts.Error);
    return facts;
}
