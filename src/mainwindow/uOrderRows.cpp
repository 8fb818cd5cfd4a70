/*
 * Maps query columns to the fields of orders and items through constant tables of column names and
 * member pointers. The order tables both write the select list and tell the reader which names to
 * look up, while items have a separate list for their select. A reader is built from the query's
 * record, turns the names into positions, and then fills one object at a time from the query's
 * current row. Those positions hold only for a query with the same column layout, so a differently
 * built select needs its own reader.
 */
#include "uOrderRows.h"

#include "core/uClasses.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace {

// A column's plain name and the member that takes its value. T decides which list the column joins
// and so which conversion it gets; a member of another type does not compile in that table.
template <typename Class, typename T> struct TField {
    const char* Column;
    T Class::*Member;
};

// The order's own columns, then its customer's. CustomerID comes first so that in
// "Quillmark.*, Customers.*" the plain name finds the order's column.
constexpr TField<TOrder, int> OrderIntegers[] = {
    {"CustomerID", &TOrder::CustomerID},
    {"OrderID", &TOrder::OrderID},
    {"MasterStatesID", &TOrder::MasterStatesID},
    {"CarrierID", &TOrder::CarrierID},
    {"DeliveryLabelID", &TOrder::DeliveryLabelID},
    {"PaymentMethodID", &TOrder::PaymentMethodID},
    {"SellerID", &TOrder::SellerID},
    {"QuoteProbability", &TOrder::QuoteProbability},
};
// A row added to one of the order or customer tables is both selected and read, since
// OrderSelectSql and TOrderRowReader walk the same tables. Its name must be unique among them,
// because the lookup goes by plain name and takes the first match.
constexpr TField<TOrder, QString> OrderTexts[] = {
    {"InternalOrderNo", &TOrder::InternalOrderNo},
    {"CustomerOrderNo", &TOrder::CustomerOrderNo},
    {"DeliveryCourier", &TOrder::DeliveryCourier},
    {"TrackingNumber", &TOrder::TrackingNumber},
    {"OrderName", &TOrder::OrderName},
    {"DeliveryPriceDescription", &TOrder::DeliveryPriceDescription},
    {"AuthorisedBy", &TOrder::AuthorisedBy},
    {"CustomerReference", &TOrder::CustomerReference},
    {"DepartmentCode", &TOrder::DepartmentCode},
    {"OrderCurrency", &TOrder::OrderCurrency},
    {"OrderNoteEntry", &TOrder::OrderNoteEntry},
    {"PaymentMethod", &TOrder::PaymentMethod},
    {"QuoteNumber", &TOrder::QuoteNumber},
    {"SellerName", &TOrder::SellerName},
};
// Dates share this table with the amounts because their members are doubles too.
constexpr TField<TOrder, double> OrderNumbers[] = {
    {"OrderCreationDate", &TOrder::OrderCreationDate},
    {"OrderCompletionDate", &TOrder::OrderCompletionDate},
    {"OrderDueDate", &TOrder::OrderDueDate},
    {"OrderInvoicedDate", &TOrder::OrderInvoicedDate},
    {"OrderPaidDate", &TOrder::OrderPaidDate},
    {"OrderCancelledDate", &TOrder::OrderCancelledDate},
    {"OrderCancelEmailDate", &TOrder::OrderCancelEmailDate},
    {"DeliveryCost", &TOrder::DeliveryCost},
    {"DeliveryTax1", &TOrder::DeliveryTax1},
    {"DeliveryTax2", &TOrder::DeliveryTax2},
    {"AdvancePayment", &TOrder::AdvancePayment},
    {"CustomerOrderDate", &TOrder::CustomerOrderDate},
    {"OrderDiscount", &TOrder::OrderDiscount},
    {"OrderOnHoldDate", &TOrder::OrderOnHoldDate},
    {"QuoteDate", &TOrder::QuoteDate},
};
constexpr TField<TOrder, bool> OrderFlags[] = {
    {"OrderCompleted", &TOrder::OrderCompleted},
    {"OrderInvoiced", &TOrder::OrderInvoiced},
    {"OrderPaid", &TOrder::OrderPaid},
    {"OrderCancelled", &TOrder::OrderCancelled},
    {"OrderCancelEmailSent", &TOrder::OrderCancelEmailSent},
    {"DeliveryTax1Used", &TOrder::DeliveryTax1Used},
    {"DeliveryTax2Used", &TOrder::DeliveryTax2Used},
    {"DeliveryCompoundTax", &TOrder::DeliveryCompoundTax},
    {"OrderOnHold", &TOrder::OrderOnHold},
    {"Quote", &TOrder::Quote},
    {"HideReminder", &TOrder::HideReminder},
};
// These land in TOrder itself, so each order carries its own copy of its customer's texts. After a
// customer is edited, the other loaded orders of that customer show the old texts until they are
// read again.
constexpr TField<TOrder, QString> CustomerTexts[] = {
    {"AccountNumber", &TOrder::AccountNumber},
    {"FullName", &TOrder::FullName},
    {"Salutation", &TOrder::Salutation},
    {"CompanyName", &TOrder::CompanyName},
    {"EmailAddress", &TOrder::EmailAddress},
    {"Title", &TOrder::Title},
    {"FirstName", &TOrder::FirstName},
    {"LastName", &TOrder::LastName},
    {"Address1", &TOrder::Address1},
    {"Address2", &TOrder::Address2},
    {"Address3", &TOrder::Address3},
    {"City", &TOrder::City},
    {"Region", &TOrder::Region},
    {"PostalCode", &TOrder::PostalCode},
    {"Country", &TOrder::Country},
    {"InvoiceAddress1", &TOrder::InvoiceAddress1},
    {"InvoiceAddress2", &TOrder::InvoiceAddress2},
    {"InvoiceAddress3", &TOrder::InvoiceAddress3},
    {"InvoiceCity", &TOrder::InvoiceCity},
    {"InvoiceRegion", &TOrder::InvoiceRegion},
    {"InvoicePostalCode", &TOrder::InvoicePostalCode},
    {"InvoiceCountry", &TOrder::InvoiceCountry},
    {"WorkPhone", &TOrder::WorkPhone},
    {"WorkExtension", &TOrder::WorkExtension},
    {"HomePhone", &TOrder::HomePhone},
    {"MobilePhone", &TOrder::MobilePhone},
    {"FaxNumber", &TOrder::FaxNumber},
    {"WebSite", &TOrder::WebSite},
    {"Notes", &TOrder::Notes},
    {"VATNumber", &TOrder::VATNumber},
};
// Kept as a whole number and not as a flag, so values other than 0 and 1 survive the reading.
constexpr TField<TOrder, int> CustomerIntegers[] = {{"Valid", &TOrder::Valid}};
constexpr TField<TOrder, double> CustomerNumbers[] = {
    {"CreationDate", &TOrder::CreationDate},
    {"EditDate", &TOrder::EditDate},
};

// Item columns with the table each is selected from; the product's price and category
// are left out or taken once, so every name in the list is unique.
struct TItemColumn {
    const char* Table;
    const char* Column;
};
// The typed item tables give names only; the table a column comes from stands in ItemColumns. A
// new column needs an entry in both: with one only here, no position is found and the field keeps
// what the item already held.
constexpr TField<TOrderItem, int> ItemIntegers[] = {
    {"OrderItemsID", &TOrderItem::OrderItemsID}, {"ProductID", &TOrderItem::ProductID},
    {"Quantity", &TOrderItem::Quantity},         {"StatesID", &TOrderItem::StatesID},
    {"CategoryID", &TOrderItem::CategoryID},
};
constexpr TField<TOrderItem, QString> ItemTexts[] = {
    {"OrderCode", &TOrderItem::OrderCode},
    {"Description", &TOrderItem::Description},
    {"CategoryName", &TOrderItem::CategoryName},
};
constexpr TField<TOrderItem, double> ItemNumbers[] = {
    {"Price", &TOrderItem::Price},
    {"Tax1Rate", &TOrderItem::Tax1Rate},
    {"Tax2Rate", &TOrderItem::Tax2Rate},
};
constexpr TField<TOrderItem, bool> ItemFlags[] = {
    {"Tax1Used", &TOrderItem::Tax1Used},
    {"Tax2Used", &TOrderItem::Tax2Used},
    {"ItemCompoundTax", &TOrderItem::ItemCompoundTax},
    {"StockDecremented", &TOrderItem::StockDecremented},
};
// QuillmarkID is in none of the typed tables: it links the item to its order and is read by
// TItemRowReader::OrderID. Price comes from OrderItems, so it is the item's own price and not the
// product's.
constexpr TItemColumn ItemColumns[] = {
    {"OrderItems", "OrderItemsID"}, {"OrderItems", "QuillmarkID"},
    {"OrderItems", "ProductID"},    {"OrderItems", "Quantity"},
    {"OrderItems", "Price"},        {"OrderItems", "StatesID"},
    {"Products", "OrderCode"},      {"Products", "Description"},
    {"Products", "CategoryID"},     {"OrderItems", "Tax1Rate"},
    {"OrderItems", "Tax1Used"},     {"OrderItems", "Tax2Rate"},
    {"OrderItems", "Tax2Used"},     {"OrderItems", "ItemCompoundTax"},
    {"Categories", "CategoryName"}, {"OrderItems", "StockDecremented"},
};

// Appends to Found without clearing it, so that two tables of one type, such as the order's and
// the customer's texts, can be gathered into one list by two calls.
template <typename Class, typename T, std::size_t N>
void Find(const QSqlRecord& Record, const TField<Class, T> (&Fields)[N],
          std::vector<std::pair<int, T Class::*>>& Found)
{
    for (const auto& field : Fields) {
        const int index = Record.indexOf(QLatin1String(field.Column));
        // Position 0 is a real column: CustomerID stands first in OrderSelectSql and would be lost
        // with a test for > 0. A missing column gives -1 and is left out, so Read never touches
        // its field.
        if (index >= 0)
            Found.emplace_back(index, field.Member);
    }
}

template <typename Class, typename T, std::size_t N>
void AddColumns(QStringList& Columns, const char* Table, const TField<Class, T> (&Fields)[N])
{
    // The table name is needed because CustomerID exists in both joined tables and would be
    // ambiguous alone. The first entry of OrderIntegers becomes "Quillmark.CustomerID".
    for (const auto& field : Fields)
        Columns << QLatin1String(Table) + '.' + QLatin1String(field.Column);
}

// A NULL (an unset column of an older row) reads as 0, false or an empty text.
void ReadFields(auto& Target, const QSqlQuery& Query, const auto& Texts, const auto& Integers,
                const auto& Numbers, const auto& Flags)
{
    // Callers must pass the lists as texts, integers, numbers, flags. Swapping integers and
    // numbers would still compile, and amounts would silently lose their fractions.
    for (const auto& [index, member] : Texts)
        Target.*member = Query.value(index).toString();
    for (const auto& [index, member] : Integers)
        Target.*member = Query.value(index).toInt();
    for (const auto& [index, member] : Numbers)
        Target.*member = Query.value(index).toDouble();
    // Any number but 0 counts as true, so a flag stored as -1 reads the same as one stored as 1.
    for (const auto& [index, member] : Flags)
        Target.*member = Query.value(index).toLongLong() != 0;
}

} // namespace

QString OrderSelectSql()
{
    // Joined on the first call and kept, as the tables are constant; later calls return the same
    // text.
    static const QString sql = [] {
        QStringList columns;
        AddColumns(columns, "Quillmark", OrderIntegers);
        AddColumns(columns, "Quillmark", OrderTexts);
        AddColumns(columns, "Quillmark", OrderNumbers);
        AddColumns(columns, "Quillmark", OrderFlags);
        // The customer's own key is not selected: the join makes it equal to Quillmark.CustomerID,
        // which is already in the list.
        AddColumns(columns, "Customers", CustomerTexts);
        AddColumns(columns, "Customers", CustomerIntegers);
        AddColumns(columns, "Customers", CustomerNumbers);
        return "select " + columns.join(", ") +
               " from Quillmark,Customers\n"
               "where Quillmark.CustomerID = Customers.CustomerID";
    }();
    return sql;
}

QString ItemSelectSql()
{
    static const QString sql = [] {
        QStringList columns;
        for (const TItemColumn& column : ItemColumns)
            columns << QLatin1String(column.Table) + '.' + QLatin1String(column.Column);
        // The text ends inside its where clause, so a further condition has to be appended with
        // "and".
        return "select " + columns.join(", ") +
               " from OrderItems,Products,Categories\n"
               "where OrderItems.ProductID = Products.ProductID\n"
               "and Products.CategoryID = Categories.CategoryID";
    }();
    return sql;
}

// Order and customer columns go into the same lists because both fill members of TOrder; only the
// type of the value separates them.
TOrderRowReader::TOrderRowReader(const QSqlRecord& Record)
{
    Find(Record, OrderIntegers, Integers_);
    Find(Record, CustomerIntegers, Integers_);
    Find(Record, OrderTexts, Texts_);
    Find(Record, CustomerTexts, Texts_);
    Find(Record, OrderNumbers, Numbers_);
    Find(Record, CustomerNumbers, Numbers_);
    Find(Record, OrderFlags, Flags_);
}

// The query must stand on a valid row. Off a row its values are invalid, and the fields would be
// overwritten with empty texts and zeros.
void TOrderRowReader::Read(TOrder& Order, const QSqlQuery& Query) const
{
    ReadFields(Order, Query, Texts_, Integers_, Numbers_, Flags_);
}

// The order's key is looked up apart from the lists because it is handed to the caller and stored
// in no field of the item.
TItemRowReader::TItemRowReader(const QSqlRecord& Record)
    : OrderID_(Record.indexOf(QStringLiteral("QuillmarkID")))
{
    Find(Record, ItemIntegers, Integers_);
    Find(Record, ItemTexts, Texts_);
    Find(Record, ItemNumbers, Numbers_);
    Find(Record, ItemFlags, Flags_);
}

// Gives -1 when the query lacks the column, but 0 when the column is there and NULL.
int TItemRowReader::OrderID(const QSqlQuery& Query) const
{
    return OrderID_ >= 0 ? Query.value(OrderID_).toInt() : -1;
}

// Does not say which order the item belongs to; OrderID has to be asked while the query is still
// on the same row.
void TItemRowReader::Read(TOrderItem& Item, const QSqlQuery& Query) const
{
    ReadFields(Item, Query, Texts_, Integers_, Numbers_, Flags_);
}
