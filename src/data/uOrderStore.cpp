/*
 * Maps orders, items and memos to their tables and carries out the writes on them. Column tables
 * pair each column name with a record member; the select texts and the row readers are both made
 * from these tables, so names and members stay in step. Writes collect column and value pairs or
 * bind a prepared statement, then return an error text, a key or an outcome. Changes that belong
 * together, as in Delete, RecordConversion and TakeItemOffStock, share one TWriteScope and report
 * success only after its Commit. Updates such as SaveStatus and UpdateItem take a changed-row
 * count other than one for a failure.
 */
#include "uOrderStore.h"

#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "data/uWriteScope.h"
#include "DateTimeUtils.h"

#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

using TOrderColumn = TRecordColumn<TOrderRecord>;
using TItemColumn = TRecordColumn<TOrderItemRecord>;

// The order's own columns. CustomerID comes first so that in "Quillmark.*, Customers.*" the
// plain name finds the order's column.
constexpr TOrderColumn OrderColumnList[] = {
    {"CustomerID", &TOrderRecord::CustomerID},
    {"OrderID", &TOrderRecord::OrderID},
    {"MasterStatesID", &TOrderRecord::MasterStatesID},
    {"CarrierID", &TOrderRecord::CarrierID},
    {"DeliveryLabelID", &TOrderRecord::DeliveryLabelID},
    {"PaymentMethodID", &TOrderRecord::PaymentMethodID},
    {"SellerID", &TOrderRecord::SellerID},
    {"QuoteProbability", &TOrderRecord::QuoteProbability},
    {"InternalOrderNo", &TOrderRecord::InternalOrderNo},
    {"CustomerOrderNo", &TOrderRecord::CustomerOrderNo},
    {"DeliveryCourier", &TOrderRecord::DeliveryCourier},
    {"TrackingNumber", &TOrderRecord::TrackingNumber},
    {"OrderName", &TOrderRecord::OrderName},
    {"DeliveryPriceDescription", &TOrderRecord::DeliveryPriceDescription},
    {"AuthorisedBy", &TOrderRecord::AuthorisedBy},
    {"CustomerReference", &TOrderRecord::CustomerReference},
    {"DepartmentCode", &TOrderRecord::DepartmentCode},
    {"OrderCurrency", &TOrderRecord::OrderCurrency},
    {"OrderNoteEntry", &TOrderRecord::OrderNoteEntry, true},
    {"PaymentMethod", &TOrderRecord::PaymentMethod},
    {"QuoteNumber", &TOrderRecord::QuoteNumber},
    {"SellerName", &TOrderRecord::SellerName},
    {"OrderCreationDate", &TOrderRecord::OrderCreationDate},
    {"OrderCompletionDate", &TOrderRecord::OrderCompletionDate},
    {"OrderDueDate", &TOrderRecord::OrderDueDate},
    {"OrderInvoicedDate", &TOrderRecord::OrderInvoicedDate},
    {"OrderPaidDate", &TOrderRecord::OrderPaidDate},
    {"OrderCancelledDate", &TOrderRecord::OrderCancelledDate},
    {"OrderCancelEmailDate", &TOrderRecord::OrderCancelEmailDate},
    {"DeliveryCost", &TOrderRecord::DeliveryCost},
    {"DeliveryTax1", &TOrderRecord::DeliveryTax1},
    {"DeliveryTax2", &TOrderRecord::DeliveryTax2},
    {"AdvancePayment", &TOrderRecord::AdvancePayment},
    {"CustomerOrderDate", &TOrderRecord::CustomerOrderDate},
    {"OrderDiscount", &TOrderRecord::OrderDiscount},
    {"OrderOnHoldDate", &TOrderRecord::OrderOnHoldDate},
    {"QuoteDate", &TOrderRecord::QuoteDate},
    {"OrderCompleted", &TOrderRecord::OrderCompleted},
    {"OrderInvoiced", &TOrderRecord::OrderInvoiced},
    {"OrderPaid", &TOrderRecord::OrderPaid},
    {"OrderCancelled", &TOrderRecord::OrderCancelled},
    {"OrderCancelEmailSent", &TOrderRecord::OrderCancelEmailSent},
    {"DeliveryTax1Used", &TOrderRecord::DeliveryTax1Used},
    {"DeliveryTax2Used", &TOrderRecord::DeliveryTax2Used},
    {"DeliveryCompoundTax", &TOrderRecord::DeliveryCompoundTax},
    {"OrderOnHold", &TOrderRecord::OrderOnHold},
    {"Quote", &TOrderRecord::Quote},
    {"HideReminder", &TOrderRecord::HideReminder},
};

// The customer's columns the order list reads with each order beside its contact.
constexpr TOrderColumn CustomerColumnList[] = {
    {"Valid", &TOrderRecord::Valid},
    {"CreationDate", &TOrderRecord::CreationDate},
    {"EditDate", &TOrderRecord::EditDate},
};

// The columns a status change writes.
constexpr TOrderColumn StatusColumnList[] = {
    {"OrderCreationDate", &TOrderRecord::OrderCreationDate},
    {"OrderCompletionDate", &TOrderRecord::OrderCompletionDate},
    {"OrderInvoiced", &TOrderRecord::OrderInvoiced},
    {"OrderPaid", &TOrderRecord::OrderPaid},
    {"OrderInvoicedDate", &TOrderRecord::OrderInvoicedDate},
    {"OrderPaidDate", &TOrderRecord::OrderPaidDate},
    {"OrderCompleted", &TOrderRecord::OrderCompleted},
    {"OrderCancelled", &TOrderRecord::OrderCancelled},
    {"OrderCancelledDate", &TOrderRecord::OrderCancelledDate},
    {"OrderCancelEmailSent", &TOrderRecord::OrderCancelEmailSent},
    {"OrderCancelEmailDate", &TOrderRecord::OrderCancelEmailDate},
    {"OrderOnHold", &TOrderRecord::OrderOnHold},
    {"OrderOnHoldDate", &TOrderRecord::OrderOnHoldDate},
    {"HideReminder", &TOrderRecord::HideReminder},
};

// An item's columns with the table each is selected from; the product's price and category
// are left out or taken once, so every name in the list is unique.
struct TItemSource {
    // Put before the column's name in ItemSelectSql; the row reader sees only Column.
    const char* Table;
    TItemColumn Column;
};
// Price is taken from the item's row, not from the product's, while code, description and category
// come from the product. The entries' sequence is also the sequence of the selected columns.
constexpr TItemSource ItemSources[] = {
    {"OrderItems", {"OrderItemsID", &TOrderItemRecord::OrderItemsID}},
    {"OrderItems", {"ProductID", &TOrderItemRecord::ProductID}},
    {"OrderItems", {"Quantity", &TOrderItemRecord::Quantity}},
    {"OrderItems", {"Price", &TOrderItemRecord::Price}},
    {"OrderItems", {"StatesID", &TOrderItemRecord::StatesID}},
    {"Products", {"OrderCode", &TOrderItemRecord::OrderCode}},
    {"Products", {"Description", &TOrderItemRecord::Description}},
    {"Products", {"CategoryID", &TOrderItemRecord::CategoryID}},
    {"OrderItems", {"Tax1Rate", &TOrderItemRecord::Tax1Rate}},
    {"OrderItems", {"Tax1Used", &TOrderItemRecord::Tax1Used}},
    {"OrderItems", {"Tax2Rate", &TOrderItemRecord::Tax2Rate}},
    {"OrderItems", {"Tax2Used", &TOrderItemRecord::Tax2Used}},
    {"OrderItems", {"ItemCompoundTax", &TOrderItemRecord::ItemCompoundTax}},
    {"Categories", {"CategoryName", &TOrderItemRecord::CategoryName}},
    {"OrderItems", {"StockDecremented", &TOrderItemRecord::StockDecremented}},
};

// The list is made from ItemSources on the first call and lives as long as the program, so the
// returned reference stays valid. Select and reader thus share one source: a column added to
// ItemSources reaches both.
const std::vector<TItemColumn>& ItemColumnList()
{
    static const std::vector<TItemColumn> columns = [] {
        std::vector<TItemColumn> list;
        for (const TItemSource& source : ItemSources)
            list.push_back(source.Column);
        return list;
    }();
    return columns;
}

// Creation and due dates of a sample order, counted back and forth from now.
std::pair<TDateTime, TDateTime> SampleDates(int DateSet)
{
    // The clock is read once for both dates, so their distance is exact: set 1 gives a creation 5
    // days ago and a due date in 25 days, 30 days apart.
    const TDateTime now = Now();
    switch (DateSet) {
    case 1:
        return {now - 5, now + 25};
    case 2:
        return {now - 60, now + 45};
    // Any other set gives an order that is already overdue: created 40 days ago and due 2 days
    // ago.
    default:
        return {now - 40, now - 2};
    }
}

// An empty error text means success in a TStoreResult, so a failure that comes without a reason
// must be given one here, or the caller would take it for success.
TStoreResult Failure(const QString& Error)
{
    return {Error.isEmpty() ? QStringLiteral("The database could not be changed.") : Error};
}

// How the wizard writes an order's row: a new one, or the edit of a stored one.
enum class TWizardWrite { Insert, Update };

// The columns of the order's row the wizard writes either way.
void AppendWizardValues(Store::TColumnValues& Values, const TOrderRecord& Order, TWizardWrite Write)
{
    using Store::StoredText;
    using Store::WholeText;
    using Store::YesNo;
    // The columns of the older edition that held one character less.
    const auto cut = [](const QString& Text) {
        // A text of 300 characters keeps its first 254; one of 254 or fewer passes unchanged.
        return WholeText(Text.left(254));
    };
    const bool insert = Write == TWizardWrite::Insert;
    // The creation date, MasterStatesID, ItemsCount and the status columns are not in this list,
    // so an edit by the wizard leaves them as stored. Insert adds the first three itself, and
    // SaveStatus writes the status. Insert and Update differ here only in how OrderCurrency and
    // CustomerReference are shortened.
    const Store::TColumnValues values = {
        {"CustomerID", Order.CustomerID},
        {"CustomerOrderNo", StoredText(Order.CustomerOrderNo)},
        {"InternalOrderNo", StoredText(Order.InternalOrderNo)},
        {"OrderDueDate", Order.OrderDueDate},
        {"OrderName", WholeText(Order.OrderName)},
        // An edit keeps to the column's size.
        {"OrderCurrency", WholeText(insert ? Order.OrderCurrency : Order.OrderCurrency.left(50))},
        {"CarrierID", Order.CarrierID},
        {"DeliveryLabelID", Order.DeliveryLabelID},
        {"DeliveryCost", Order.DeliveryCost},
        {"DeliveryPriceDescription", cut(Order.DeliveryPriceDescription)},
        {"PaymentMethodID", Order.PaymentMethodID},
        {"PaymentMethod", cut(Order.PaymentMethod)},
        {"DeliveryCourier", cut(Order.DeliveryCourier)},
        {"AdvancePayment", Order.AdvancePayment},
        {"OrderNoteEntry", cut(Order.OrderNoteEntry)},
        {"OrderDiscount", Order.OrderDiscount},
        {"DeliveryTax1", Order.DeliveryTax1},
        {"DeliveryTax1Used", YesNo(Order.DeliveryTax1Used)},
        {"DeliveryTax2", Order.DeliveryTax2},
        {"DeliveryTax2Used", YesNo(Order.DeliveryTax2Used)},
        {"DeliveryCompoundTax", YesNo(Order.DeliveryCompoundTax)},
        {"AuthorisedBy", cut(Order.AuthorisedBy)},
        {"SellerName", cut(Order.SellerName)},
        {"SellerID", Order.SellerID},
        {"DepartmentCode", cut(Order.DepartmentCode)},
        {"Quote", YesNo(Order.Quote)},
        {"QuoteNumber", cut(Order.QuoteNumber)},
        {"QuoteDate", Order.QuoteDate},
        {"CustomerOrderDate", Order.CustomerOrderDate},
        {"CustomerReference",
         insert ? StoredText(Order.CustomerReference) : cut(Order.CustomerReference)},
        {"QuoteProbability", Order.QuoteProbability},
    };
    // Appended, not assigned: Insert arrives with values of its own already in the list.
    Values.insert(Values.end(), values.begin(), values.end());
}

// Writes Values into the row of the order OrderID; a row that has gone is a failure.
TStoreResult UpdateOrderRow(const QSqlDatabase& Database, int OrderID,
                            const Store::TColumnValues& Values)
{
    const TRowsResult updated = Store::UpdateRow(Database, "Quillmark", "OrderID", OrderID, Values);
    if (!updated.Ok())
        return Failure(updated.Error);
    // OrderID is the row's key, so a count other than one means that no such row was there to
    // change.
    if (updated.Rows != 1)
        return Failure(QStringLiteral("The order no longer exists."));
    return {};
}

} // namespace

TRecordColumns<TOrderRecord> OrderColumns()
{
    return OrderColumnList;
}

// These three belong to TOrderRecord itself and not to its TCustomerContact part. They are
// therefore read with the order's columns and are not kept in the reader's memory of contacts.
TRecordColumns<TOrderRecord> OrderCustomerColumns()
{
    return CustomerColumnList;
}

TRecordColumns<TOrderItemRecord> OrderItemColumns()
{
    return ItemColumnList();
}

// The text ends in a where clause, so callers extend it with "and ..." lines and then an "order
// by". Its inner join leaves out an order whose CustomerID has no row in Customers.
QString OrderSelectSql()
{
    static const QString sql = [] {
        QStringList columns;
        // The order's columns are added first, so that the plain name CustomerID leads to
        // Quillmark's column.
        Store::AppendQualifiedNames(columns, "Quillmark", OrderColumns());
        Store::AppendQualifiedNames(columns, "Customers", CustomerContactColumns());
        Store::AppendQualifiedNames(columns, "Customers", OrderCustomerColumns());
        return "select " + columns.join(", ") +
               " from Quillmark,Customers\n"
               "where Quillmark.CustomerID = Customers.CustomerID";
    }();
    return sql;
}

// Unlike OrderSelectSql, this text has no where clause: a caller that wants one order's items adds
// "where" itself, as ReadItems does.
QString ItemSelectSql()
{
    static const QString sql = [] {
        // The order's key is read beside the item: it is no member of the item.
        QStringList columns = {QStringLiteral("OrderItems.QuillmarkID")};
        for (const TItemSource& source : ItemSources)
            columns << QLatin1String(source.Table) + '.' + QLatin1String(source.Column.Name);
        // Outer joins: an item stays in its order when its product has no category (0,
        // "No Category") or the product itself has gone; their columns then read as empty.
        return "select " + columns.join(", ") +
               " from OrderItems\n"
               "left join Products on Products.ProductID = OrderItems.ProductID\n"
               "left join Categories on Categories.CategoryID = Products.CategoryID";
    }();
    return sql;
}

// Two readers are needed because the contact columns fill the TCustomerContact part of the record
// and the others fill TOrderRecord's own members. Both find their columns in the same row.
TOrderRowReader::TOrderRowReader(const QSqlRecord& Record)
    : Reader_(Record, {OrderColumns(), OrderCustomerColumns()})
    , ContactReader_(Record, {CustomerContactColumns()})
{
}

TOrderRowReader::TOrderRowReader(const TRowCursor& Rows)
    : Reader_(Rows, {OrderColumns(), OrderCustomerColumns()})
    , ContactReader_(Rows, {CustomerContactColumns()})
{
}

// Reads the contact from the row each time; the memory of contacts is used only when reading
// through a cursor.
void TOrderRowReader::Read(TOrderRecord& Order, const QSqlQuery& Query) const
{
    Reader_.Read(Order, Query);
    ContactReader_.Read(Order, Query);
}

// Avoids reading a customer's many contact columns again for each order. Contacts_ lives as long
// as this reader, so a reader belongs to one pass over one statement; reused later, it would
// return contacts as they were at the first read.
void TOrderRowReader::Read(TOrderRecord& Order, const TRowCursor& Rows) const
{
    // Must come first: it fills Order.CustomerID, the key under which the contact is looked up
    // next.
    Reader_.Read(Order, Rows);
    TCustomerContact& contact = Order;
    // try_emplace inserts an empty contact only for a customer not met before, and added tells
    // which case it is. With 50 orders of one customer, the first reads the columns and the other
    // 49 copy the kept contact.
    const auto [known, added] = Contacts_.try_emplace(Order.CustomerID);
    if (added) {
        ContactReader_.Read(contact, Rows);
        known->second = contact;
    } else {
        // The assignment goes through the base reference, so only the contact part changes and the
        // order's columns just read stay.
        contact = known->second;
    }
}

// The position of the order's key is looked up once here rather than for each row.
TItemRowReader::TItemRowReader(const TRowCursor& Rows)
    : OrderID_(Rows.ColumnIndex(QLatin1String("QuillmarkID")))
    , Reader_(Rows, {OrderItemColumns()})
{
}

// Gives -1 when the statement did not select QuillmarkID.
int TItemRowReader::OrderID(const TRowCursor& Rows) const
{
    return OrderID_ >= 0 ? int(Rows.Integer(OrderID_)) : -1;
}

void TItemRowReader::Read(TOrderItemRecord& Item, const TRowCursor& Rows) const
{
    Reader_.Read(Item, Rows);
}

namespace OrderStore {

// Writes the whole set of status columns from Order, not only the one that changed. The record
// must therefore hold current values for all of them, or older ones overwrite what is stored.
TStoreResult SaveStatus(const QSqlDatabase& Database, const TOrderRecord& Order)
{
    // ReadyToWrite gives the reason why writing is refused; an empty text means that it may go on.
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return Failure(refused);
    // The same list makes the assignments and binds the values, so each placeholder gets its
    // member's value.
    const TRecordColumns<TOrderRecord> columns = StatusColumnList;
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.prepare("update Quillmark set " + Store::AssignmentList(columns) +
                       " where OrderID=:p_OrderID"))
        return Failure(Store::ErrorOf(query));
    Store::BindColumns(query, Order, columns);
    // The key is not among the status columns and has to be bound separately.
    query.bindValue(":p_OrderID", Order.OrderID);
    if (!query.exec())
        return Failure(Store::ErrorOf(query));
    // A row deleted by another user is a failure too: the caller must not act as if the
    // status were stored.
    if (query.numRowsAffected() != 1)
        return Failure(QStringLiteral("The order no longer exists."));
    return {};
}

// Removes an order with its items and the States rows that belong to them. ItemRows holds pairs of
// an item's key and its StatesID as the caller knows them.
TStoreResult Delete(const QSqlDatabase& Database, int OrderID, int MasterStatesID,
                    const std::vector<std::pair<int, int>>& ItemRows)
{
    // All deletes run inside this scope. A return before Commit leaves it uncommitted, so an order
    // is not reported as deleted when only some of its rows could be removed.
    TWriteScope scope(Database);
    if (!scope.Active())
        return Failure(scope.Error());
    // The rows the database holds, not only the items the list knows (those whose product
    // or category has gone are not loaded): none of them may outlive the order.
    std::vector<Store::TStatement> statements = {
        {"delete from States where StateID in (select MasterStatesID from Quillmark where "
         "OrderID=:p_OrderID union select StatesID from OrderItems where QuillmarkID=:p_OrderID)",
         ":p_OrderID", OrderID},
        {"delete from OrderItems where QuillmarkID=:p_OrderID", ":p_OrderID", OrderID},
        {NamedQuerySql(qryDeleteCustomerOrder), ":P_OrderID", OrderID},
        {NamedQuerySql(qryDeleteState), ":P_StateID", MasterStatesID},
    };
    // Adds the rows the caller names to those found through OrderID. Many of them will have gone
    // by then; a delete that finds no row is no failure, since only Ok() is tested below.
    for (const auto& [itemID, statesID] : ItemRows) {
        statements.push_back({NamedQuerySql(qryDeleteOrderItem), ":P_OrderItemID", itemID});
        statements.push_back({NamedQuerySql(qryDeleteState), ":P_StateID", statesID});
    }
    // The sequence matters: the first statement finds its States rows through Quillmark and
    // OrderItems, so it must run before the rows of those tables are deleted.
    for (const Store::TStatement& statement : statements) {
        const TRowsResult deleted = Store::Run(Database, statement);
        if (!deleted.Ok())
            return Failure(deleted.Error);
    }
    if (!scope.Commit())
        return Failure(scope.Error());
    return {};
}

// Notes the new order's numbers on the quotation and copies the quotation's memos to the new
// order. Both writes share one scope with a single Commit at the end.
TStoreResult RecordConversion(const QSqlDatabase& Database, const TQuotationConversion& Conversion)
{
    TWriteScope scope(Database);
    if (!scope.Active())
        return Failure(scope.Error());
    QSqlQuery numbers = Store::NewQuery(Database);
    // The last condition fills the numbers only while InternalOrderNo is NULL or empty. A
    // quotation that already carries a number keeps all three values, and that is not treated as a
    // failure: the memos are still copied.
    numbers.prepare("update Quillmark set InternalOrderNo=:p_InternalOrderNo, "
                    "CustomerOrderNo=:p_CustomerOrderNo, CustomerOrderDate=:p_CustomerOrderDate "
                    "where OrderID=:p_OrderID and coalesce(InternalOrderNo, '')=''");
    numbers.bindValue(":p_InternalOrderNo", Store::StoredText(Conversion.InternalOrderNo));
    numbers.bindValue(":p_CustomerOrderNo", Store::StoredText(Conversion.CustomerOrderNo));
    numbers.bindValue(":p_CustomerOrderDate", Conversion.CustomerOrderDate);
    // The row changed here is the quotation's; Conversion.OrderID, the new order, is used only for
    // the memos.
    numbers.bindValue(":p_OrderID", Conversion.QuotationID);
    if (!numbers.exec())
        return Failure(Store::ErrorOf(numbers));
    QSqlQuery memos = Store::NewQuery(Database);
    // The copy keeps each memo's texts and completion but takes the present time as its creation
    // date. Sorting by TaskID lets the copies be added in the sequence of the originals, which
    // stay with the quotation.
    memos.prepare("insert into Tasks (OrderID, TaskShort, TaskLong, Completed, CompletedDate, "
                  "CreatedDate) select :p_NewOrderID, TaskShort, TaskLong, Completed, "
                  "CompletedDate, :p_Now from Tasks where OrderID=:p_QuotationID order by TaskID");
    memos.bindValue(":p_NewOrderID", Conversion.OrderID);
    memos.bindValue(":p_Now", Now());
    memos.bindValue(":p_QuotationID", Conversion.QuotationID);
    if (!memos.exec())
        return Failure(Store::ErrorOf(memos));
    if (!scope.Commit())
        return Failure(scope.Error());
    return {};
}

// Adds one sample order or quotation. Status flags start as false and their dates as 0, and the
// creation date also serves as the customer's order date.
TKeyResult Add(const QSqlDatabase& Database, const TNewOrder& Order, int CarrierID,
               int PaymentMethodID)
{
    using Store::WholeText;
    using Store::YesNo;
    const auto [created, due] = SampleDates(Order.DateSet);
    const QString none = QStringLiteral("");
    // The two numbers land in different columns by kind. With "A1" as FirstNumber and "B2" as
    // SecondNumber, an order gets CustomerOrderNo A1 and InternalOrderNo B2, a quotation
    // CustomerReference A1 and QuoteNumber B2. ItemsCount is written as 1, but the item itself is
    // not added here; that takes a call to AddItem with the key returned.
    const Store::TColumnValues values = {
        {"CustomerID", Order.CustomerID},
        {"OrderCreationDate", created},
        {"OrderCompletionDate", 0.0},
        {"CustomerOrderNo", Order.Quote ? none : WholeText(Order.FirstNumber)},
        {"InternalOrderNo", Order.Quote ? none : WholeText(Order.SecondNumber)},
        {"OrderName", WholeText(Order.OrderName)},
        {"MasterStatesID", Order.MasterStatesID},
        {"OrderCompleted", YesNo(false)},
        {"OrderDueDate", due},
        {"OrderAckDate", 0.0},
        {"OrderAcknowledged", YesNo(false)},
        {"ItemsCount", 1},
        {"OrderInvoiced", YesNo(false)},
        {"OrderInvoicedDate", 0.0},
        {"OrderPaid", YesNo(false)},
        {"OrderPaidDate", 0.0},
        {"DeliveryCourier", QStringLiteral("Normal Delivery")},
        {"TrackingNumber", none},
        {"DeliveryPriceDescription", WholeText(Order.DeliveryPriceDescription)},
        {"DeliveryCost", Order.DeliveryCost},
        {"DeliveryTax1", Order.DeliveryTax1},
        {"DeliveryTax2", Order.DeliveryTax2},
        {"DeliveryTax1Used", YesNo(Order.DeliveryTax1Used)},
        {"DeliveryTax2Used", YesNo(Order.DeliveryTax2Used)},
        {"DeliveryCompoundTax", YesNo(Order.DeliveryCompoundTax)},
        {"SellerName", WholeText(Order.SellerName)},
        {"SellerID", Order.SellerID},
        {"AuthorisedBy", WholeText(Order.SellerName)},
        {"CarrierID", CarrierID},
        {"PaymentMethodID", PaymentMethodID},
        {"PaymentMethod", QStringLiteral("Invoice")},
        {"DepartmentCode", WholeText(Order.DepartmentCode)},
        {"OrderCurrency", WholeText(Order.OrderCurrency)},
        {"CustomerOrderDate", created},
        {"Quote", YesNo(Order.Quote)},
        {"QuoteNumber", Order.Quote ? WholeText(Order.SecondNumber) : none},
        {"QuoteDate", Now()},
        {"QuoteProbability", 100},
        {"CustomerReference", Order.Quote ? WholeText(Order.FirstNumber) : none},
    };
    return Store::InsertRow(Database, "Quillmark", values);
}

// Prepares the statement for this one item. To add many, keep one TItemWriter and call its Add,
// which prepares only once.
TKeyResult AddItem(const QSqlDatabase& Database, const TNewOrderItem& Item)
{
    return TItemWriter(Database).Add(Item);
}

// A refusal to write or a failed prepare stays in Error_ for the writer's lifetime, and each later
// Add returns it without touching the database.
TItemWriter::TItemWriter(const QSqlDatabase& Database)
    : Query_(Store::NewQuery(Database))
    , Error_(Store::ReadyToWrite(Database))
{
    // Not prepared when writing is refused, so the refusal stays the reported reason.
    if (Error_.isEmpty() &&
        !Query_.prepare("insert into OrderItems (StatesID, ProductID, QuillmarkID, Quantity, "
                        "Price, Tax1Rate, Tax2Rate, Tax1Used, Tax2Used, ItemCompoundTax) values "
                        "(:p_sid, :p_pid, :p_coid, :p_qty, :p_price, :p_Tax1Rate, :p_Tax2Rate, "
                        ":p_Tax1Used, :p_Tax2Used, :p_ItemCompoundTax)"))
        Error_ = Store::ErrorOf(Query_);
}

TKeyResult TItemWriter::Add(const TNewOrderItem& Item)
{
    if (!Error_.isEmpty())
        return {-1, Error_};
    // Every placeholder is bound anew for each item, so no value of the item before can remain. A
    // placeholder added to the statement needs its line here.
    Query_.bindValue(":p_sid", Item.StatesID);
    Query_.bindValue(":p_pid", Item.ProductID);
    Query_.bindValue(":p_coid", Item.OrderID);
    Query_.bindValue(":p_qty", Item.Quantity);
    Query_.bindValue(":p_price", Item.Price);
    Query_.bindValue(":p_Tax1Rate", Item.Tax1Rate);
    Query_.bindValue(":p_Tax2Rate", Item.Tax2Rate);
    Query_.bindValue(":p_Tax1Used", Store::YesNo(Item.Tax1Used));
    Query_.bindValue(":p_Tax2Used", Store::YesNo(Item.Tax2Used));
    Query_.bindValue(":p_ItemCompoundTax", Store::YesNo(Item.ItemCompoundTax));
    // This error is returned but not put into Error_, so one item that fails does not keep the
    // next from being tried.
    if (!Query_.exec())
        return {-1, Store::ErrorOf(Query_)};
    // A key of 0 or less cannot name the row to the caller and is reported as a failure, even
    // though the insert itself ran.
    const int key = LastInsertId(Query_);
    if (key <= 0)
        return {-1, QStringLiteral("The new row has no key.")};
    return {key, QString()};
}

TKeyResult Insert(const QSqlDatabase& Database, const TOrderRecord& Order, int ItemsCount)
{
    // These columns are written for a new row only; Update leaves them alone. None of them appears
    // in AppendWizardValues, so no column is named twice in the insert.
    Store::TColumnValues values = {
        {"OrderCreationDate", Order.OrderCreationDate},
        {"MasterStatesID", Order.MasterStatesID},
        {"ItemsCount", ItemsCount},
    };
    AppendWizardValues(values, Order, TWizardWrite::Insert);
    return Store::InsertRow(Database, "Quillmark", values);
}

// Order.OrderID chooses the row, so the record must be one that is already stored.
TStoreResult Update(const QSqlDatabase& Database, const TOrderRecord& Order)
{
    Store::TColumnValues values;
    AppendWizardValues(values, Order, TWizardWrite::Update);
    return UpdateOrderRow(Database, Order.OrderID, values);
}

// On success the key returned is not the item's but its StatesID, which can then be passed to
// DeleteChartUnlessUsed. A missing item gives an empty result without an error.
TKeyResult DeleteItem(const QSqlDatabase& Database, int OrderID, int OrderItemsID)
{
    QSqlQuery query = Store::NewQuery(Database);
    // Asking for both keys makes sure the item belongs to this order before it is deleted by its
    // own key alone.
    query.prepare("select StatesID from OrderItems "
                  "where OrderItemsID=:p_oiid and QuillmarkID=:p_oid");
    query.bindValue(":p_oiid", OrderItemsID);
    query.bindValue(":p_oid", OrderID);
    if (!query.exec())
        return {-1, Store::ErrorOf(query)};
    if (!query.next())
        return {};
    // NULL reads as 0 and a negative value is raised to 0, so a deleted item without a chart
    // cannot be mistaken for the -1 of a failure.
    const int statesID = std::max(query.value(0).toInt(), 0);
    const TRowsResult deleted = Store::Run(
        Database, {"delete from OrderItems where OrderItemsID=:p_oiid", ":p_oiid", OrderItemsID});
    if (!deleted.Ok())
        return {-1, deleted.Error};
    return {statesID, QString()};
}

// The States row goes only when neither an order nor an item refers to it. Both checks are needed,
// since the two tables name it in columns of their own.
TDeleteOutcome DeleteChartUnlessUsed(const QSqlDatabase& Database, int StateID)
{
    return Store::DeleteUnlessUsed(
        Database,
        {{"select 1 from Quillmark where MasterStatesID=:p_sid", ":p_sid", StateID},
         {"select 1 from OrderItems where StatesID=:p_sid", ":p_sid", StateID}},
        {"delete from States where StateID=:p_sid", ":p_sid", StateID});
}

// Leaves the item's StatesID and StockDecremented as stored, so editing an item neither changes
// its chart nor forgets that its stock was taken.
TStoreResult UpdateItem(const QSqlDatabase& Database, int OrderItemsID, const TNewOrderItem& Item)
{
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return Failure(refused);
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.prepare("update OrderItems set ProductID=:p_pid, Price=:p_price, Quantity=:p_q, "
                       "Tax1Rate=:p_Tax1Rate, Tax1Used=:p_Tax1Used, Tax2Rate=:p_Tax2Rate, "
                       "Tax2Used=:p_Tax2Used, ItemCompoundTax=:p_ItemCompoundTax "
                       "where OrderItemsID=:p_oiid and QuillmarkID=:p_coid"))
        return Failure(Store::ErrorOf(query));
    query.bindValue(":p_pid", Item.ProductID);
    query.bindValue(":p_price", Item.Price);
    query.bindValue(":p_q", Item.Quantity);
    query.bindValue(":p_Tax1Rate", Item.Tax1Rate);
    query.bindValue(":p_Tax1Used", Store::YesNo(Item.Tax1Used));
    query.bindValue(":p_Tax2Rate", Item.Tax2Rate);
    query.bindValue(":p_Tax2Used", Store::YesNo(Item.Tax2Used));
    query.bindValue(":p_ItemCompoundTax", Store::YesNo(Item.ItemCompoundTax));
    // Both keys must match. An item that exists but belongs to another order is not changed and is
    // reported as no longer existing.
    query.bindValue(":p_oiid", OrderItemsID);
    query.bindValue(":p_coid", Item.OrderID);
    if (!query.exec())
        return Failure(Store::ErrorOf(query));
    if (query.numRowsAffected() != 1)
        return Failure(QStringLiteral("The order item no longer exists."));
    return {};
}

TKeyResult AddTask(const QSqlDatabase& Database, const QString& TaskShort, bool Completed,
                   int OrderID)
{
    // CompletedDate is not given, so the column takes the table's default.
    const Store::TColumnValues values = {
        {"OrderID", OrderID},
        {"TaskShort", Store::WholeText(TaskShort)},
        {"TaskLong", QStringLiteral("")},
        {"Completed", Store::YesNo(Completed)},
        {"CreatedDate", Now()},
    };
    return Store::InsertRow(Database, "Tasks", values);
}

// A memo that has already gone counts as success, because the number of deleted rows is not looked
// at; the wanted state is reached either way.
TStoreResult DeleteTask(const QSqlDatabase& Database, int TaskID)
{
    const TRowsResult deleted =
        Store::Run(Database, {NamedQuerySql(qryDeleteTask), ":P_TaskID", TaskID});
    return deleted.Ok() ? TStoreResult{} : Failure(deleted.Error);
}

// A NULL in Completed counts as open, and memos already completed keep their date. instr() gives a
// position counted from 1, so above 0 means the text stands anywhere in TaskShort: in "Re: File
// attached, a" it is found at 5. Finding no memo to complete is a success.
TStoreResult CompleteAttachmentMemos(const QSqlDatabase& Database, TDateTime CompletedDate)
{
    // One statement: every matching memo or none. instr() compares with the letter case,
    // as the senders write these prefixes.
    const TRowsResult completed = Store::Run(
        Database, {"update Tasks set Completed=1, CompletedDate=:p_CompletedDate "
                   "where coalesce(Completed, 0)=0 and (instr(TaskShort, 'File attached, ')>0 "
                   "or instr(TaskShort, 'File Attachment - ')>0)",
                   ":p_CompletedDate", CompletedDate});
    return completed.Ok() ? TStoreResult{} : Failure(completed.Error);
}

TListResult<TOrderMemo> OrderTasks(const QSqlDatabase& Database, int OrderID)
{
    TListResult<TOrderMemo> result;
    QSqlQuery query = Store::NewQuery(Database);
    // The comparison gives 0 for an open memo and 1 for a completed one, so open memos come first,
    // each group by key. Memos 3 (completed), 4 (open) and 5 (NULL) come as 4, 5, 3.
    bool ok = query.prepare("select TaskID, TaskShort, Completed from Tasks where OrderID=:p_oid "
                            "order by coalesce(Completed, 0)<>0, TaskID");
    // A statement that could not be prepared is not run; a failed prepare and a failed exec both
    // end in the one error branch below.
    if (ok) {
        query.bindValue(":p_oid", OrderID);
        ok = query.exec();
    }
    if (!ok) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    // A NULL in Completed converts to 0 and is reported as open, in keeping with the sorting.
    while (query.next())
        result.Rows.push_back({query.value(0).toInt(), Store::WholeText(query.value(1).toString()),
                               query.value(2).toInt() != 0});
    // Rows read before a failure stay in the result, so a caller must look at Error before relying
    // on the list as complete.
    if (query.lastError().isValid())
        result.Error = Store::ErrorOf(query);
    return result;
}

// CompletedDate is written whichever way the memo is switched, so a caller that reopens one must
// pass the date it should hold then.
TStoreResult SetTaskCompleted(const QSqlDatabase& Database, int TaskID, bool Completed,
                              TDateTime CompletedDate)
{
    const TRowsResult updated = Store::UpdateRow(
        Database, "Tasks", "TaskID", TaskID,
        {{"Completed", Store::YesNo(Completed)}, {"CompletedDate", CompletedDate}});
    if (!updated.Ok())
        return Failure(updated.Error);
    // Unlike in DeleteTask, a missing memo is a failure here: the state asked for could not be
    // stored.
    if (updated.Rows != 1)
        return Failure(QStringLiteral("The memo no longer exists."));
    return {};
}

namespace {

bool MarkedInDatabase(const QSqlDatabase& Database, int OrderItemsID)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("select StockDecremented from OrderItems where OrderItemsID=:p_OrderItemID");
    query.bindValue(":p_OrderItemID", OrderItemsID);
    // False also when the item has gone or could not be read; TakeItemOffStock then reports
    // ItemError instead of AlreadyMarked.
    return query.exec() && query.next() && query.value(0).toInt() != 0;
}

// True, with Tracked set, when the product could be read.
bool ReadTracking(const QSqlDatabase& Database, int ProductID, bool& Tracked)
{
    QSqlQuery product = Store::NewQuery(Database);
    product.prepare(NamedQuerySql(qryFindExistingProductDetails));
    product.bindValue(":P_ProductID", ProductID);
    // A failed query and a missing product give the same answer, which TakeItemOffStock turns into
    // ProductError.
    if (!product.exec() || !product.next())
        return false;
    Tracked = product.value("TrackStock").toInt() != 0;
    return true;
}

} // namespace

// Lowers the product's stock by Quantity and marks the item in the same scope, so that an item's
// quantity is taken once only. The result tells which step stopped it; Done comes only after
// Commit.
TItemStockResult TakeItemOffStock(const QSqlDatabase& Database, int OrderItemsID, int ProductID,
                                  int Quantity)
{
    bool tracked = false;
    // Tracking is looked up before the write scope is opened, so a product without tracking starts
    // no write, and its item is not marked.
    if (!ReadTracking(Database, ProductID, tracked))
        return TItemStockResult::ProductError;
    if (!tracked)
        return TItemStockResult::Untracked;

    TWriteScope scope(Database);
    if (!scope.Active())
        return TItemStockResult::ProductError;
    QSqlQuery stock = Store::NewQuery(Database);
    // The database does the subtraction on the level it holds, so no level read earlier is written
    // back. A NULL level counts as 0: 10 less 3 gives 7, NULL less 3 gives -3.
    stock.prepare("update Products set StockLevel=coalesce(StockLevel, 0)-:p_Quantity "
                  "where ProductID=:p_ProductID");
    stock.bindValue(":p_Quantity", Quantity);
    stock.bindValue(":p_ProductID", ProductID);
    if (!stock.exec() || stock.numRowsAffected() != 1)
        return TItemStockResult::ProductError;
    QSqlQuery mark = Store::NewQuery(Database);
    // The condition on StockDecremented lets one call only mark the item. A second call changes no
    // row and ends in the branch that takes its stock change back.
    mark.prepare("update OrderItems set StockDecremented=1 "
                 "where OrderItemsID=:p_OrderItemID and StockDecremented=0");
    mark.bindValue(":p_OrderItemID", OrderItemsID);
    if (!mark.exec())
        return TItemStockResult::ItemError;
    if (mark.numRowsAffected() != 1) {
        // The item has gone, or its row is marked already (the order was completed by
        // another user since it was loaded): either way its stock must not change now.
        scope.Rollback();
        // Asks the row itself why nothing was marked: a mark found there means that the stock was
        // taken before, anything else that the item is missing or cannot be read.
        return MarkedInDatabase(Database, OrderItemsID) ? TItemStockResult::AlreadyMarked
                                                        : TItemStockResult::ItemError;
    }
    // A failed commit is reported as ProductError too, so that result does not always point to the
    // product.
    if (!scope.Commit())
        return TItemStockResult::ProductError;
    return TItemStockResult::Done;
}

TStoreResult UpdateBasics(const QSqlDatabase& Database, const TOrderRecord& Order)
{
    using Store::StoredText;
    // Only the two number columns of the record's own kind are written. For a quotation
    // CustomerOrderNo and InternalOrderNo stay as stored, for an order CustomerReference and
    // QuoteNumber.
    const Store::TColumnValues numbers =
        Order.Quote
            ? Store::TColumnValues{{"CustomerReference", StoredText(Order.CustomerReference)},
                                   {"QuoteNumber", StoredText(Order.QuoteNumber)}}
            : Store::TColumnValues{{"CustomerOrderNo", StoredText(Order.CustomerOrderNo)},
                                   {"InternalOrderNo", StoredText(Order.InternalOrderNo)}};
    Store::TColumnValues values = {
        {"OrderDueDate", Order.OrderDueDate},
        {"AuthorisedBy", StoredText(Order.AuthorisedBy)},
        {"OrderName", StoredText(Order.OrderName)},
        {"DepartmentCode", StoredText(Order.DepartmentCode)},
        {"QuoteProbability", Order.QuoteProbability},
    };
    values.insert(values.begin(), numbers.begin(), numbers.end());
    // One update carries the numbers and the other basics, so they are stored together or not at
    // all.
    return UpdateOrderRow(Database, Order.OrderID, values);
}

// Changes the link only. The contact shown with an order comes from the join with Customers, so
// the next read brings the new customer's details.
TStoreResult UpdateCustomer(const QSqlDatabase& Database, int OrderID, int CustomerID)
{
    return UpdateOrderRow(Database, OrderID, {{"CustomerID", CustomerID}});
}

TStoreResult UpdateDeliveryAndPayment(const QSqlDatabase& Database, const TOrderRecord& Order)
{
    // These names are compared with those AppendWizardValues gives. A name that does not occur
    // there is passed over without an error, so the spelling must agree in both places.
    static const QStringList written = {"OrderCurrency",
                                        "CarrierID",
                                        "DeliveryLabelID",
                                        "DeliveryCost",
                                        "DeliveryPriceDescription",
                                        "DeliveryTax1",
                                        "DeliveryTax1Used",
                                        "DeliveryTax2",
                                        "DeliveryTax2Used",
                                        "DeliveryCompoundTax",
                                        "PaymentMethodID",
                                        "DeliveryCourier",
                                        "AdvancePayment",
                                        "OrderNoteEntry",
                                        "OrderDiscount",
                                        "SellerName",
                                        "SellerID",
                                        "PaymentMethod"};
    // As the wizard's edit writes them: the currency to its column's size, the texts cut.
    Store::TColumnValues all;
    // All wizard values are made first and then filtered, so the rules for shortening texts stay
    // in one place.
    AppendWizardValues(all, Order, TWizardWrite::Update);
    Store::TColumnValues values;
    for (const auto& value : all)
        if (written.contains(value.first))
            values.push_back(value);
    return UpdateOrderRow(Database, Order.OrderID, values);
}

// Fills Order with the note, the numbers and the kind of one order. The key returned is OrderID
// when the row was found; a missing order gives an empty result without an error.
TKeyResult ReadNote(const QSqlDatabase& Database, int OrderID, TOrderRecord& Order)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.prepare("select OrderNoteEntry, CustomerOrderNo, InternalOrderNo, Quote, "
                       "QuoteNumber from Quillmark where OrderID=:p_oid"))
        return {-1, Store::ErrorOf(query)};
    query.bindValue(":p_oid", OrderID);
    if (!query.exec())
        return {-1, Store::ErrorOf(query)};
    if (!query.next())
        return {};
    // The reader is given the full list of order columns, though the query selects just five of
    // them; the columns are matched by name through the query's record.
    TRecordReader<TOrderRecord>(query.record(), {OrderColumns()}).Read(Order, query);
    return {OrderID, QString()};
}

// The note is passed on without the cut to 254 characters that AppendWizardValues applies: of a
// note of 1000 characters, the wizard's edit would pass on only the first 254.
TStoreResult UpdateNote(const QSqlDatabase& Database, int OrderID, const QString& Note)
{
    return UpdateOrderRow(Database, OrderID, {{"OrderNoteEntry", Store::WholeText(Note)}});
}

} // namespace OrderStore
