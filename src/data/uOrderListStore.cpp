/*
 * Turns list, search, period and key requests into SQL text, runs it through row cursors and hands
 * each row to a callback. ListStatements makes one or two statements from a list query, and both
 * ReadList and ReadListKeys run them, so full rows and bare keys come in the same order.
 * DetailGroup describes where items, memos and e-mails keep their texts, for the list's search
 * condition and for OrdersWithDetail alike. Conditions are appended as "and ..." lines, so a
 * select passed to ListStatements must already end in a where clause. No call leaves state behind
 * for the next.
 */
#include "uOrderListStore.h"

#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "data/uRowCursor.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// The values ListStatements compares Query.Tab with. A tab that is neither 1 nor 2 adds no
// condition on Quote, so it lists both kinds.
enum TTreeTab { TabAll = 0, TabOrders = 1, TabQuotations = 2 };

using TBind = std::function<void(TRowCursor&)>;

// The statement ready to be read, its parameters bound.
void Bind(TRowCursor& Rows, const TBind& Binding)
{
    // An empty Binding means the statement has no parameters. A cursor that already holds an error
    // gets no values; the caller reads that error afterwards.
    if (Binding && Rows.Error().isEmpty())
        Binding(Rows);
}

// The read function handed to Row refers to the reader and cursor of this call and reads the row
// the cursor stands on. Row must therefore use it before returning and must not keep it.
TStoreResult ReadOrders(const QSqlDatabase& Database, const QString& Sql, const TOrderRow& Row,
                        const TBind& Binding = {})
{
    TRowCursor rows(Database, Sql);
    Bind(rows, Binding);
    if (!rows.Error().isEmpty())
        return {rows.Error()};
    // One reader serves the whole pass: it remembers each customer's contact, so later orders of
    // the same customer need not read those columns again.
    const TOrderRowReader reader(rows);
    const TReadOrder read = [&](TOrderRecord& Order) {
        reader.Read(Order, rows);
    };
    while (rows.Next())
        Row(read);
    // The error is asked for again after the loop, so that a failure while stepping is not taken
    // for the end of the rows.
    return {rows.Error()};
}

// The rows whose columns hold the term as the search matches it (contains_folded), so a row
// passed over cannot match; the caller still decides on each row let through.
QString AnyMayContainTerm(const QStringList& Columns)
{
    QStringList conditions;
    for (const QString& column : Columns)
        conditions << "contains_folded(" + column + ", :p_Term)";
    // The brackets keep the alternatives together when more conditions follow. OrderCode and
    // Description give "(contains_folded(OrderCode, :p_Term) or contains_folded(Description,
    // :p_Term))": one parameter name, bound once.
    return "(" + conditions.join(" or ") + ")";
}

// A group of search details: the rows of an order's texts kept apart from its row.
struct TDetailGroup {
    QString From;
    // Holds the order's key; it carries its table's name where From lists more than one table.
    QString KeyColumn;
    QString Join; // empty: one table
    QStringList Texts;
    // The group's rows that may contain the term, in KeyFrom's columns alone.
    QString KeyFrom;
    // Must be valid on KeyFrom alone, because SearchCondition uses it in a subquery without Join;
    // DetailSql uses the same text on From.
    QString MayContain;
};

TDetailGroup DetailGroup(TOrderDetails Group)
{
    switch (Group) {
    case TOrderDetails::Items:
        // An item's texts are its product's: the few products are searched, not every item.
        return {"OrderItems,Products",
                "OrderItems.QuillmarkID",
                "OrderItems.ProductID = Products.ProductID",
                {"Products.OrderCode", "Products.Description"},
                "OrderItems",
                "OrderItems.ProductID in (select ProductID from Products where " +
                    AnyMayContainTerm({"OrderCode", "Description"}) + ")"};
    case TOrderDetails::Memos:
        return {"Tasks", "OrderID", {}, {"TaskShort"}, "Tasks", AnyMayContainTerm({"TaskShort"})};
    case TOrderDetails::Emails:
        break;
    }
    // To and From are SQL keywords, hence the quotes within the names. The one list gives both the
    // columns read and the columns searched.
    const QStringList texts = {"\"To\"", "\"From\"", "CC",       "BCC",
                               "Title",  "Body",     "HTMLBody", "FileAttachments"};
    return {"EmailStore", "OrderID", {}, texts, "EmailStore", AnyMayContainTerm(texts)};
}

// The group's rows that may contain the term (of OrderID's order only, unless it is -1),
// with its key and texts.
QString DetailSql(const TDetailGroup& Group, int OrderID)
{
    QStringList conditions;
    if (!Group.Join.isEmpty())
        conditions << Group.Join;
    conditions << Group.MayContain;
    if (OrderID != -1)
        conditions << Group.KeyColumn + " = :p_OrderID";
    // The key is column 0 and the texts start at column 1, as OrdersWithDetail expects. Memos of
    // order 12 give "select OrderID, TaskShort from Tasks", the term's condition, then "and
    // OrderID = :p_OrderID".
    return "select " + Group.KeyColumn + ", " + Group.Texts.join(", ") + " from " + Group.From +
           "\nwhere " + conditions.join("\nand ");
}

// "Table.Column" of each of Texts that Columns hold.
template <typename Record>
QStringList ColumnsOf(const char* Table, TRecordColumns<Record> Columns,
                      std::span<const TOrderText> Texts)
{
    // Names are found through the record members they fill, so the search lists need no column
    // names of their own. A text without a column in Columns adds nothing.
    QStringList names;
    for (const TOrderText text : Texts) {
        for (const auto& column : Columns) {
            const auto* member = std::get_if<QString Record::*>(&column.Member);
            // A column whose member is not a QString gives a null pointer here and is passed over.
            // The conversion lets a member of the base record be compared with one of
            // TOrderRecord.
            if (member && TOrderText(*member) == text)
                names << QLatin1String(Table) + '.' + QLatin1String(column.Name);
        }
    }
    return names;
}

// The list statement's condition for a search: the orders that may match.
QString SearchCondition(const TOrderListSearch& Search)
{
    // One entry for each ticked group; an order passes when at least one of them holds.
    QStringList any;
    if (Search.OrderDetails)
        any << AnyMayContainTerm(
            ColumnsOf("Quillmark", OrderColumns(), OrderListStore::OrderSearchTexts()));
    // A customer's texts are searched once, not once per order.
    if (Search.CustomerDetails)
        any << "Quillmark.CustomerID in (select CustomerID from Customers where " +
                   AnyMayContainTerm(ColumnsOf("Customers", CustomerContactColumns(),
                                               OrderListStore::CustomerSearchTexts())) +
                   ")";
    for (const auto& [ticked, group] : {std::pair(Search.ItemDetails, TOrderDetails::Items),
                                        std::pair(Search.Memos, TOrderDetails::Memos),
                                        std::pair(Search.Emails, TOrderDetails::Emails)}) {
        if (!ticked)
            continue;
        const TDetailGroup details = DetailGroup(group);
        // The subquery reads one table, so the table's name is dropped: "OrderItems.QuillmarkID"
        // becomes "QuillmarkID". Without a dot indexOf gives -1, and mid(0) keeps "OrderID" whole.
        const QString key = details.KeyColumn.mid(details.KeyColumn.indexOf('.') + 1);
        any << "Quillmark.OrderID in (select " + key + " from " + details.KeyFrom + " where " +
                   details.MayContain + ")";
    }
    // An empty term matches nothing.
    if (Search.Term.isEmpty() || any.isEmpty())
        return "\nand 0";
    return "\nand (" + any.join("\nor ") + ")";
}

// The search term bound to the list statements, when a search is in force.
TBind SearchBinding(const TOrderListQuery& Query)
{
    if (!Query.Search)
        return {};
    // The closure keeps its own copy of the term and does not depend on Query afterwards.
    return [Term = Query.Search->Term](TRowCursor& Rows) {
        Rows.Bind(":p_Term", Term);
    };
}

// Equal sort keys keep a fixed order (the order's key in the sort's direction). Names sort
// without regard to case; Yes/No columns may hold 1 or -1 for true, so they are compared
// as "<> 0": ascending then lists false first, i.e. orders before quotations and unpaid
// before paid.
QStringList ListStatements(const TOrderListQuery& Query, const QString& Select)
{
    QString base = Select;
    if (Query.Search)
        base += SearchCondition(*Query.Search);
    if (!Query.ShowCompleted)
        base += "\nand Quillmark.OrderCompleted = 0";
    if (!Query.ShowCancelled)
        base += "\nand Quillmark.OrderCancelled = 0";
    // Kept apart from base because sort 4 sets its own condition on Quote in each of its
    // statements.
    QString tab;
    if (Query.Tab == TabOrders)
        tab = "\nand Quillmark.Quote = 0";
    else if (Query.Tab == TabQuotations)
        tab = "\nand Quillmark.Quote <> 0";
    const QString newestFirst =
        "\norder by Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc";

    switch (Query.Sort) {
    case 0:
        return {base + tab + newestFirst};
    case 1:
        return {base + tab + "\norder by Quillmark.OrderDueDate, Quillmark.OrderID"};
    case 2:
        return {base + tab +
                "\norder by Customers.CompanyName COLLATE NOCASE Asc, Quillmark.OrderID"};
    // Orders and quotations are read by separate statements, orders first, each newest first. A
    // tab showing one kind leaves only that kind's statement.
    case 4: {
        QStringList statements;
        if (Query.Tab != TabQuotations)
            statements << base + "\nand Quillmark.Quote = 0" + newestFirst;
        if (Query.Tab != TabOrders)
            statements << base + "\nand Quillmark.Quote <> 0" + newestFirst;
        return statements;
    }
    case 5:
        return {base + tab +
                "\norder by Quillmark.CustomerOrderNo COLLATE NOCASE Desc, "
                "Quillmark.QuoteNumber COLLATE NOCASE Desc, Quillmark.OrderID Desc"};
    case 6:
        return {base + tab +
                "\norder by Quillmark.QuoteNumber COLLATE NOCASE Desc, "
                "Quillmark.CustomerOrderNo COLLATE NOCASE Desc, Quillmark.OrderID Desc"};
    // Each comparison yields 0 or 1, so the sequence is unpaid orders, paid orders, unpaid
    // quotations, paid quotations, each group newest first.
    case 7:
        return {base + tab +
                "\norder by (Quillmark.Quote <> 0), (Quillmark.OrderPaid <> 0), "
                "Quillmark.OrderCreationDate Desc, Quillmark.OrderID Desc"};
    // Sort 3 and values outside 0 to 7 end here, sorted by the order's name.
    default:
        return {base + tab +
                "\norder by Quillmark.OrderName COLLATE NOCASE Asc, Quillmark.OrderID"};
    }
}

// Uses the same test for -1 as the code that builds the statements: without a condition on the
// order there is no :p_OrderID to bind. Change both together.
TBind BindOrderID(int OrderID)
{
    return [OrderID](TRowCursor& Rows) {
        if (OrderID != -1)
            Rows.Bind(":p_OrderID", OrderID);
    };
}

} // namespace

namespace OrderListStore {

// These members become the SQL condition for the order's own texts. An order that matches only in
// a text missing here is not read, whatever the caller would have decided.
std::span<const TOrderText> OrderSearchTexts()
{
    static constexpr TOrderText texts[] = {&TOrderRecord::InternalOrderNo,
                                           &TOrderRecord::CustomerOrderNo,
                                           &TOrderRecord::DeliveryCourier,
                                           &TOrderRecord::TrackingNumber,
                                           &TOrderRecord::OrderNoteEntry,
                                           &TOrderRecord::OrderName,
                                           &TOrderRecord::AuthorisedBy,
                                           &TOrderRecord::PaymentMethod,
                                           &TOrderRecord::DeliveryPriceDescription,
                                           &TOrderRecord::SellerName,
                                           &TOrderRecord::QuoteNumber,
                                           &TOrderRecord::CustomerReference};
    return texts;
}

// Lists every field of TCustomerContact; a field added there must be added here too before the
// search can find it.
std::span<const TOrderText> CustomerSearchTexts()
{
    static constexpr TOrderText texts[] = {
        &TOrderRecord::AccountNumber,   &TOrderRecord::FullName,
        &TOrderRecord::CompanyName,     &TOrderRecord::EmailAddress,
        &TOrderRecord::Salutation,      &TOrderRecord::FaxNumber,
        &TOrderRecord::MobilePhone,     &TOrderRecord::HomePhone,
        &TOrderRecord::WorkExtension,   &TOrderRecord::WorkPhone,
        &TOrderRecord::Country,         &TOrderRecord::Region,
        &TOrderRecord::PostalCode,      &TOrderRecord::City,
        &TOrderRecord::Address1,        &TOrderRecord::Address2,
        &TOrderRecord::Address3,        &TOrderRecord::InvoiceCountry,
        &TOrderRecord::InvoiceRegion,   &TOrderRecord::InvoicePostalCode,
        &TOrderRecord::InvoiceCity,     &TOrderRecord::InvoiceAddress1,
        &TOrderRecord::InvoiceAddress2, &TOrderRecord::InvoiceAddress3,
        &TOrderRecord::LastName,        &TOrderRecord::FirstName,
        &TOrderRecord::Title,           &TOrderRecord::VATNumber,
        &TOrderRecord::Notes,           &TOrderRecord::WebSite};
    return texts;
}

TStoreResult ReadList(const QSqlDatabase& Database, const TOrderListQuery& Query,
                      const TOrderRow& Row)
{
    // A statement that fails does not keep the other from being read.
    TStoreResult result;
    for (const QString& sql : ListStatements(Query, OrderSelectSql())) {
        const TStoreResult read = ReadOrders(Database, sql, Row, SearchBinding(Query));
        // The first failure is kept. If the orders fail and the quotations succeed, the quotations
        // are handed over and the orders' error is returned.
        if (result.Ok())
            result = read;
    }
    return result;
}

TStoreResult ReadListKeys(const QSqlDatabase& Database, const TOrderListQuery& Query,
                          std::vector<int>& Keys)
{
    // Customers is joined although only a key is read: one sort uses its CompanyName, and the join
    // drops orders without a customer just as ReadList's select does.
    const QString select = "select Quillmark.OrderID from Quillmark,Customers\n"
                           "where Quillmark.CustomerID = Customers.CustomerID";
    Keys.clear();
    for (const QString& sql : ListStatements(Query, select)) {
        TRowCursor rows(Database, sql);
        Bind(rows, SearchBinding(Query));
        while (rows.Next())
            Keys.push_back(int(rows.Integer(0)));
        // Unlike ReadList, this stops at the first failing statement; Keys then holds what was
        // read up to there.
        if (!rows.Error().isEmpty())
            return {rows.Error()};
    }
    return {};
}

TStoreResult ReadAll(const QSqlDatabase& Database, const TOrderRow& Row)
{
    return ReadOrders(Database, OrderSelectSql(), Row);
}

TStoreResult ReadPeriod(const QSqlDatabase& Database, const TOrderPeriodQuery& Query,
                        const TOrderRow& Row)
{
    // The end is excluded, so neighbouring periods share no order: with March as 1 March to 1
    // April, an order of 1 April at midnight belongs to April.
    QString sql = OrderSelectSql() + "\nand Quillmark.OrderCreationDate >= :p_StartDate"
                                     "\nand Quillmark.OrderCreationDate < :p_EndDate";
    sql += Query.Quotations ? "\nand Quillmark.Quote <> 0" : "\nand Quillmark.Quote = 0";
    if (Query.CustomerID != -1)
        sql += "\nand Quillmark.CustomerID = :p_CustomerID";
    sql += "\norder by Quillmark.OrderCreationDate Asc, Quillmark.OrderID";
    return ReadOrders(Database, sql, Row, [&Query](TRowCursor& Rows) {
        Rows.Bind(":p_StartDate", Query.From);
        Rows.Bind(":p_EndDate", Query.Before);
        if (Query.CustomerID != -1)
            Rows.Bind(":p_CustomerID", Query.CustomerID);
    });
}

// A failure gives an error, a missing order gives neither error nor Found, and in both cases Order
// is left as it was.
TOneOrder ReadOne(const QSqlDatabase& Database, int OrderID, TOrderRecord& Order)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare(NamedQuerySql(qryOrderDetailsByOrderID));
    query.bindValue(":P_OrderID", OrderID);
    if (!query.exec())
        return {{Store::ErrorOf(query)}, false};
    if (!query.next())
        return {};
    TOrderRowReader(query.record()).Read(Order, query);
    return {{}, true};
}

// Several rows may carry the same number; sorting by OrderID makes the lowest key the answer.
TKeyResult FindByNumber(const QSqlDatabase& Database, bool Quote, const QString& Number)
{
    // Yes/No columns may hold 1 or -1 for true.
    return Store::FindKeyByText(
        Database,
        Quote ? "select OrderID from Quillmark where QuoteNumber=:p_internal and Quote<>0 "
                "order by OrderID"
              : "select OrderID from Quillmark where InternalOrderNo=:p_internal and Quote=0 "
                "order by OrderID",
        Number);
}

// With -1 the items of different orders come mixed, sorted by their own keys, so a caller must
// group them by the OrderID passed to Row.
TStoreResult ReadItems(const QSqlDatabase& Database, int OrderID, const TItemRow& Row)
{
    QString sql = ItemSelectSql();
    if (OrderID != -1)
        sql += "\nwhere OrderItems.QuillmarkID = :p_OrderID";
    sql += "\norder by OrderItems.OrderItemsID";
    TRowCursor rows(Database, sql);
    Bind(rows, BindOrderID(OrderID));
    if (!rows.Error().isEmpty())
        return {rows.Error()};
    const TItemRowReader reader(rows);
    const TReadItem read = [&](TOrderItemRecord& Item) {
        reader.Read(Item, rows);
    };
    while (rows.Next())
        Row(reader.OrderID(rows), read);
    return {rows.Error()};
}

TStoreResult ReadDepartmentCodes(const QSqlDatabase& Database,
                                 const std::function<void(const QString&)>& Code)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec("select distinct DepartmentCode from Quillmark order by DepartmentCode"))
        return {Store::ErrorOf(query)};
    while (query.next()) {
        // A NULL code also reads as an empty text and is skipped with the empty ones.
        const QString code = query.value(0).toString();
        if (!code.isEmpty())
            Code(code);
    }
    // next() returns false both at the end and on an error; only lastError tells them apart.
    if (query.lastError().isValid())
        return {Store::ErrorOf(query)};
    return {};
}

TOrderKeys OrdersWithOpenMemos(const QSqlDatabase& Database, int OrderID)
{
    TOrderKeys found;
    QString sql = "select distinct OrderID from Tasks where Completed = 0";
    if (OrderID != -1)
        sql += " and OrderID = :p_OrderID";
    TRowCursor rows(Database, sql);
    Bind(rows, BindOrderID(OrderID));
    while (rows.Next())
        found.insert(int(rows.Integer(0)));
    return found;
}

TOrderKeys OrdersWithDetail(const QSqlDatabase& Database, TOrderDetails Group, int OrderID,
                            const QString& Term, const std::function<bool(const QString&)>& Matches)
{
    const TDetailGroup group = DetailGroup(Group);
    TOrderKeys found;
    TRowCursor rows(Database, DetailSql(group, OrderID), false);
    Bind(rows, BindOrderID(OrderID));
    Bind(rows, [&Term](TRowCursor& Rows) { Rows.Bind(":p_Term", Term); });
    const int columns = rows.ColumnCount();
    while (rows.Next()) {
        const int key = int(rows.Integer(0));
        // One accepted row settles an order, so its further rows are skipped without reading their
        // texts or calling Matches.
        if (found.count(key))
            continue;
        // Starts at 1 because column 0 is the key. The first text that Matches accepts ends the
        // row.
        for (int column = 1; column < columns; ++column) {
            if (Matches(rows.Text(column))) {
                found.insert(key);
                break;
            }
        }
    }
    return found;
}

} // namespace OrderListStore
