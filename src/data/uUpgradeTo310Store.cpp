/*
 * Fills new columns and carries old values over for an upgrade, with one or two statements per
 * routine. Execute runs those with named values, MarkFirstDefault those built from table and
 * column names. No routine opens a transaction, so a caller that wants several of them to stand or
 * fall together must hold one. MoveCompoundTax only sets flags to true, so FillOrders and
 * ClearItemCompoundTax, which set the same flags to false, must run before it.
 */
#include "uUpgradeTo310Store.h"

#include <initializer_list>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace UpgradeTo310Store {
namespace {

using TParameters = std::initializer_list<std::pair<const char*, QVariant>>;

// Takes several parameters where Store::Run takes one. It does not ask ReadyToWrite, so the
// connection must already be open for writing.
TStoreResult Execute(const QSqlDatabase& Database, const char* Sql, TParameters Parameters = {})
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.prepare(QString::fromLatin1(Sql)))
        return {Store::ErrorOf(query)};
    // Bound by name, so the order of the list is free, but each name must be spelled as in Sql,
    // colon included.
    for (const auto& [name, value] : Parameters)
        query.bindValue(QString::fromLatin1(name), value);
    if (!query.exec())
        return {Store::ErrorOf(query)};
    return {};
}

// A list whose default flag goes to its first row by name.
struct TDefaultList {
    // Identifiers cannot be bound as parameters, so these four go into the SQL text and must be
    // fixed names from code.
    const char* Table;
    const char* Key;
    const char* Name;
    const char* Flag;
};

// Clears the flag of the whole list, then sets it on one row. With the rows 1 "Zeta", 2 "alpha"
// and 3 "Alpha", the names of 2 and 3 compare equal, so the lower key 2 gets the flag. In an empty
// table the inner select gives NULL, no row matches and the call succeeds.
TStoreResult MarkFirstDefault(const QSqlDatabase& Database, const TDefaultList& List)
{
    const QString clear =
        QStringLiteral("update %1 set %2=0 where %3>-1")
            .arg(QLatin1String(List.Table), QLatin1String(List.Flag), QLatin1String(List.Key));
    // The older databases' names may not compare without regard to case: the sort says so
    // itself, and equal names fall back to the oldest row.
    const QString mark = QStringLiteral("update %1 set %2=1 where %3=(select %3 from %1 "
                                        "order by %4 collate nocase, %3 limit 1)")
                             .arg(QLatin1String(List.Table), QLatin1String(List.Flag),
                                  QLatin1String(List.Key), QLatin1String(List.Name));
    // The order matters: clearing second would wipe out the new mark. When only the second
    // statement fails, the list is left without a default unless the caller rolls back.
    for (const QString& sql : {clear, mark}) {
        QSqlQuery query = Store::NewQuery(Database);
        if (!query.exec(sql))
            return {Store::ErrorOf(query)};
    }
    return {};
}

} // namespace

TStoreResult ClearCarrierDefaults(const QSqlDatabase& Database)
{
    // Leaves no carrier as the default; MarkFirstCarrierDefault is what gives the flag to one of
    // them.
    return Execute(Database,
                   "Update Carriers set CarrierDefault =:p_CarrierDefault where CarrierID>-1",
                   {{":p_CarrierDefault", Store::YesNo(false)}});
}

TStoreResult FillOrders(const QSqlDatabase& Database, const QString& YourName,
                        const QString& Currency)
{
    // Cut once and used for both AuthorisedBy and SellerName, so the two columns hold the same
    // text.
    const QString name = Store::StoredText(YourName);
    // Empty but not null, so the columns receive '' and a comparison with '' finds them, which it
    // would not with NULL.
    const QString empty = QStringLiteral("");
    const double noDate = 0;
    // Overwrites these columns in every order with a key above -1, whatever they held, so it must
    // come before any step that gives them real values. A column added to the statement needs its
    // pair in the list below as well.
    return Execute(
        Database,
        "Update Quillmark set AdvancePayment =:p_AdvancePayment, AuthorisedBy =:p_AuthorisedBy, "
        "CustomerOrderDate =:p_CustomerOrderDate, CustomerReference =:p_CustomerReference, "
        "DeliveryCompoundTax =:p_DeliveryCompoundTax, DepartmentCode =:p_DepartmentCode, "
        "OrderCurrency =:p_OrderCurrency, OrderDiscount =:p_OrderDiscount, "
        "OrderNoteEntry =:p_OrderNoteEntry, OrderOnHold =:p_OrderOnHold, "
        "OrderOnHoldDate =:p_OrderOnHoldDate, PaymentMethod =:p_PaymentMethod, "
        "PaymentMethodID =:p_PaymentMethodID, Quote =:p_Quote, QuoteDate =:p_QuoteDate, "
        "QuoteNumber =:p_QuoteNumber, QuoteProbability =:p_QuoteProbability, "
        "SellerID =:p_SellerID, SellerName =:p_SellerName, HideReminder =:p_HideReminder "
        "where OrderID>-1",
        {
            {":p_AdvancePayment", 0.0},
            {":p_AuthorisedBy", name},
            {":p_CustomerOrderDate", noDate},
            {":p_CustomerReference", empty},
            {":p_DeliveryCompoundTax", Store::YesNo(false)},
            {":p_DepartmentCode", empty},
            {":p_OrderCurrency", Store::StoredText(Currency)},
            {":p_OrderDiscount", 0.0},
            {":p_OrderNoteEntry", empty},
            {":p_OrderOnHold", Store::YesNo(false)},
            {":p_OrderOnHoldDate", noDate},
            {":p_PaymentMethod", QStringLiteral("Unknown")},
            {":p_PaymentMethodID", 1},
            {":p_Quote", Store::YesNo(false)},
            {":p_QuoteDate", noDate},
            {":p_QuoteNumber", empty},
            {":p_QuoteProbability", 0},
            {":p_SellerID", 1},
            {":p_SellerName", name},
            {":p_HideReminder", Store::YesNo(false)},
        });
}

TStoreResult ClearCustomerDiscounts(const QSqlDatabase& Database)
{
    // Written as 0.0 so that a floating-point number is bound, not an integer.
    return Execute(Database, "Update Customers set Discount =:p_Discount where CustomerID>-1",
                   {{":p_Discount", 0.0}});
}

TStoreResult SetDeliveryPriceCurrency(const QSqlDatabase& Database, const QString& Currency)
{
    return Execute(Database,
                   "Update DeliveryPrices set DeliveryPriceCurrency =:p_DeliveryPriceCurrency "
                   "where DeliveryPriceID>-1",
                   {{":p_DeliveryPriceCurrency", Store::StoredText(Currency)}});
}

TStoreResult ClearMailAttachmentLists(const QSqlDatabase& Database)
{
    return Execute(Database,
                   "Update EmailStore set FileAttachments =:p_FileAttachments where EMailID>-1",
                   {{":p_FileAttachments", QStringLiteral("")}});
}

TStoreResult ClearItemCompoundTax(const QSqlDatabase& Database)
{
    // Gives items a definite 0, since MoveCompoundTax writes nothing for items of orders without
    // compound tax.
    return Execute(
        Database, "Update OrderItems set ItemCompoundTax =:p_ItemCompoundTax where OrderItemsID>-1",
        {{":p_ItemCompoundTax", Store::YesNo(false)}});
}

TStoreResult SetProductCurrencies(const QSqlDatabase& Database, const QString& Currency)
{
    const QString currency = Store::StoredText(Currency);
    // Touches the three currencies alone, so prices and labels stay as they are; FillProducts
    // resets those of the second and third price too.
    return Execute(Database,
                   "Update Products set PriceCurrency1 =:p_PriceCurrency1, "
                   "PriceCurrency2 =:p_PriceCurrency2, PriceCurrency3 =:p_PriceCurrency3 "
                   "where ProductID>-1",
                   {{":p_PriceCurrency1", currency},
                    {":p_PriceCurrency2", currency},
                    {":p_PriceCurrency3", currency}});
}

TStoreResult FillProducts(const QSqlDatabase& Database, const QString& Currency)
{
    // One cut text for all three prices, so a product starts with a single currency.
    const QString currency = Store::StoredText(Currency);
    const QString empty = QStringLiteral("");
    return Execute(Database,
                   "Update Products set Price2 =:p_Price2, Price3 =:p_Price3, "
                   "PriceLabel1 =:p_PriceLabel1, PriceLabel2 =:p_PriceLabel2, "
                   "PriceLabel3 =:p_PriceLabel3, PriceCurrency1 =:p_PriceCurrency1, "
                   "PriceCurrency2 =:p_PriceCurrency2, PriceCurrency3 =:p_PriceCurrency3, "
                   "HideProduct =:p_HideProduct where ProductID>-1",
                   {{":p_Price2", 0.0},
                    {":p_Price3", 0.0},
                    {":p_PriceLabel1", empty},
                    {":p_PriceLabel2", empty},
                    {":p_PriceLabel3", empty},
                    {":p_PriceCurrency1", currency},
                    {":p_PriceCurrency2", currency},
                    {":p_PriceCurrency3", currency},
                    {":p_HideProduct", Store::YesNo(false)}});
}

TStoreResult MoveCompoundTax(const QSqlDatabase& Database)
{
    // Needs the old CompoundTax column to be there still. If order 5 holds 1 and order 6 holds 0,
    // order 5 and its items get the flag and order 6 is left alone. A NULL does not match "<>0"
    // and is left alone too.
    const TStoreResult delivery =
        Execute(Database,
                "Update Quillmark set DeliveryCompoundTax =:p_DeliveryCompoundTax "
                "where CompoundTax<>0",
                {{":p_DeliveryCompoundTax", Store::YesNo(true)}});
    // Stops here so that the items are not changed when the orders could not be.
    if (!delivery.Ok())
        return delivery;
    // An item refers to its order through QuillmarkID, which is matched against OrderID.
    return Execute(Database,
                   "Update OrderItems set ItemCompoundTax =:p_ItemCompoundTax where QuillmarkID "
                   "in (select OrderID from Quillmark where CompoundTax<>0)",
                   {{":p_ItemCompoundTax", Store::YesNo(true)}});
}

TListResult<TOldNotes> ReadOldNotes(const QSqlDatabase& Database)
{
    TListResult<TOldNotes> result;
    QSqlQuery query = Store::NewQuery(Database);
    // coalesce treats NULL like an empty text, so orders with either are left out, while a note of
    // spaces alone is still read.
    if (!query.exec("select OrderID, OrderNotes from Quillmark "
                    "where coalesce(OrderNotes, '')<>'' order by OrderID")) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    // The rows are collected before returning, so no read is still open on the connection when the
    // caller goes on to write.
    while (query.next())
        result.Rows.push_back({query.value(0).toInt(), query.value(1).toString()});
    return result;
}

TStoreResult AddMemo(const QSqlDatabase& Database, int OrderID, const QString& Line,
                     TDateTime Created)
{
    // Adds one row per call. The line goes through WholeText and not StoredText, so it is not cut
    // at 255 characters, and a null line is stored as an empty text.
    return Execute(Database,
                   "Insert into Tasks (OrderID, TaskShort, CreatedDate) "
                   "values (:p_OrderID, :p_TaskShort, :p_CreatedDate)",
                   {{":p_OrderID", OrderID},
                    {":p_TaskShort", Store::WholeText(Line)},
                    {":p_CreatedDate", Created}});
}

TStoreResult MarkFirstCarrierDefault(const QSqlDatabase& Database)
{
    // The braces fill TDefaultList in the order table, key, name, flag. All four are plain text,
    // so the compiler would not notice two of them swapped.
    return MarkFirstDefault(Database, {"Carriers", "CarrierID", "CompanyName", "CarrierDefault"});
}

TStoreResult MarkFirstPaymentMethodDefault(const QSqlDatabase& Database)
{
    // The description decides which row is first, so the method with the key 1 need not become the
    // default.
    return MarkFirstDefault(Database, {"PaymentMethod", "PaymentMethodID",
                                       "PaymentMethodDescription", "PaymentMethodDefault"});
}

TStoreResult MarkFirstAuthoriserDefault(const QSqlDatabase& Database)
{
    return MarkFirstDefault(Database,
                            {"Authorisers", "AuthoriserID", "AuthoriserName", "AuthoriserDefault"});
}

TStoreResult WriteVersion(const QSqlDatabase& Database)
{
    // Has no where clause and no parameters: each row of Version gets the text, and an empty table
    // still counts as success.
    return Execute(Database, "Update Version set VersionStr = '3.1.0'");
}

} // namespace UpgradeTo310Store
