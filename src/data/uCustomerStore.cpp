/*
 * Reads and writes rows of the Customers table through lists that pair a column name with a record
 * member. Writing builds its column values or assignments from these lists, and TCustomerRowReader
 * uses them to fill a record from a query row. Manual entry and import use different lists, so
 * they do not write the same columns. Failures come back in the result, as an error text or a key
 * or row count of -1, and no state is kept between calls.
 */
#include "uCustomerStore.h"

#include "data/uOrders.h"
#include "DateTimeUtils.h"

#include <algorithm>
#include <iterator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Add, Update, UpdateColumns and the row reader all work from this list, so an entry added here is
// written and read by all of them and needs a column of that name in the table. The import has its
// own list below and must be extended separately.
constexpr TRecordColumn<TCustomerContact> ContactColumnList[] = {
    {"AccountNumber", &TCustomerContact::AccountNumber},
    {"FullName", &TCustomerContact::FullName},
    {"Salutation", &TCustomerContact::Salutation},
    {"CompanyName", &TCustomerContact::CompanyName},
    {"EmailAddress", &TCustomerContact::EmailAddress},
    {"Title", &TCustomerContact::Title},
    {"FirstName", &TCustomerContact::FirstName},
    {"LastName", &TCustomerContact::LastName},
    {"Address1", &TCustomerContact::Address1},
    {"Address2", &TCustomerContact::Address2},
    {"Address3", &TCustomerContact::Address3},
    {"City", &TCustomerContact::City},
    {"Region", &TCustomerContact::Region},
    {"PostalCode", &TCustomerContact::PostalCode},
    {"Country", &TCustomerContact::Country},
    {"InvoiceAddress1", &TCustomerContact::InvoiceAddress1},
    {"InvoiceAddress2", &TCustomerContact::InvoiceAddress2},
    {"InvoiceAddress3", &TCustomerContact::InvoiceAddress3},
    {"InvoiceCity", &TCustomerContact::InvoiceCity},
    {"InvoiceRegion", &TCustomerContact::InvoiceRegion},
    {"InvoicePostalCode", &TCustomerContact::InvoicePostalCode},
    {"InvoiceCountry", &TCustomerContact::InvoiceCountry},
    {"WorkPhone", &TCustomerContact::WorkPhone},
    {"WorkExtension", &TCustomerContact::WorkExtension},
    {"HomePhone", &TCustomerContact::HomePhone},
    {"MobilePhone", &TCustomerContact::MobilePhone},
    {"FaxNumber", &TCustomerContact::FaxNumber},
    {"WebSite", &TCustomerContact::WebSite},
    {"Notes", &TCustomerContact::Notes},
    {"VATNumber", &TCustomerContact::VATNumber},
};

// What a new customer is written with beside its contact.
constexpr TRecordColumn<TCustomerDetails> DetailColumnList[] = {
    {"SpouseName", &TCustomerDetails::SpouseName},
    {"Hometown", &TCustomerDetails::Hometown},
    {"Discount", &TCustomerDetails::Discount},
};

// What the manager lists beside the contact.
constexpr TRecordColumn<TCustomer> ListedColumnList[] = {
    {"CustomerID", &TCustomer::CustomerID}, {"CreationDate", &TCustomer::CreationDate},
    {"EditDate", &TCustomer::EditDate},     {"Discount", &TCustomer::Discount},
    {"Valid", &TCustomer::Valid},
};

// Update writes exactly the contact columns and these; the dates and Valid are not among them.
constexpr TRecordColumn<TCustomerEdit> EditedColumnList[] = {
    {"Discount", &TCustomerEdit::Discount},
};

// What an import writes. Salutation, the invoice address, VATNumber and Discount are missing from
// the list, so replacing a customer by an import leaves their stored values alone.
constexpr TRecordColumn<TCustomerDetails> ImportedColumnList[] = {
    {"FullName", &TCustomerDetails::FullName},
    {"AccountNumber", &TCustomerDetails::AccountNumber},
    {"CompanyName", &TCustomerDetails::CompanyName},
    {"EmailAddress", &TCustomerDetails::EmailAddress},
    {"FirstName", &TCustomerDetails::FirstName},
    {"LastName", &TCustomerDetails::LastName},
    {"Address1", &TCustomerDetails::Address1},
    {"Address2", &TCustomerDetails::Address2},
    {"Address3", &TCustomerDetails::Address3},
    {"City", &TCustomerDetails::City},
    {"PostalCode", &TCustomerDetails::PostalCode},
    {"Region", &TCustomerDetails::Region},
    {"Country", &TCustomerDetails::Country},
    {"Title", &TCustomerDetails::Title},
    {"SpouseName", &TCustomerDetails::SpouseName},
    {"Hometown", &TCustomerDetails::Hometown},
    {"Notes", &TCustomerDetails::Notes},
    {"WebSite", &TCustomerDetails::WebSite},
    {"WorkPhone", &TCustomerDetails::WorkPhone},
    {"WorkExtension", &TCustomerDetails::WorkExtension},
    {"HomePhone", &TCustomerDetails::HomePhone},
    {"MobilePhone", &TCustomerDetails::MobilePhone},
    {"FaxNumber", &TCustomerDetails::FaxNumber},
};

// An imported customer's columns, dated now.
Store::TColumnValues ImportedValues(const TCustomerDetails& Customer)
{
    // Read once, so both dates are identical. ReplaceImported uses these values too, which means
    // that a replaced customer gets a new creation date as well as a new edit date.
    const TDateTime now = Now();
    Store::TColumnValues values = {{"CreationDate", now}, {"EditDate", now}};
    Store::AppendValues<TCustomerDetails>(values, Customer, ImportedColumnList);
    return values;
}

// Reads Customers rows into records.
class TCustomerRowReader {
public:
    // Record must describe the same query whose rows are later passed to Read, since both readers
    // are set up from its columns. One reader then serves all rows of that query.
    explicit TCustomerRowReader(const QSqlRecord& Record)
        : Reader_(Record, {ListedColumnList})
        , ContactReader_(Record, {CustomerContactColumns()})
    {
    }
    // Fills one record in two passes: the listed columns go into TCustomer's members, the contact
    // columns into the same object seen as a TCustomerContact.
    void Read(TCustomer& Customer, const QSqlQuery& Query) const
    {
        Reader_.Read(Customer, Query);
        ContactReader_.Read(Customer, Query);
    }

private:
    TRecordReader<TCustomer> Reader_;
    TRecordReader<TCustomerContact> ContactReader_;
};

} // namespace

TRecordColumns<TCustomerContact> CustomerContactColumns()
{
    return ContactColumnList;
}

namespace CustomerStore {

TKeyResult Add(const QSqlDatabase& Database, const TCustomerDetails& Customer)
{
    const TDateTime now = Now();
    Store::TColumnValues values = {{"CreationDate", now}, {"EditDate", now}};
    // The contact list holds members of TCustomerContact, so the template argument makes
    // AppendValues see Customer as that type. Together with the two dates and the three detail
    // columns this gives 2 + 30 + 3 = 35 values.
    Store::AppendValues<TCustomerContact>(values, Customer, CustomerContactColumns());
    Store::AppendValues<TCustomerDetails>(values, Customer, DetailColumnList);
    return Store::InsertRow(Database, "Customers", values);
}

// Does not look for an existing customer; a caller that wants to avoid duplicates searches first,
// for example with Find or FindByNames.
TKeyResult AddImported(const QSqlDatabase& Database, const TCustomerDetails& Customer)
{
    return Store::InsertRow(Database, "Customers", ImportedValues(Customer));
}

TRowsResult ReplaceImported(const QSqlDatabase& Database, int CustomerID,
                            const TCustomerDetails& Customer)
{
    return Store::UpdateRow(Database, "Customers", "CustomerID", CustomerID,
                            ImportedValues(Customer));
}

TRowsResult Update(const QSqlDatabase& Database, int CustomerID, const TCustomerEdit& Customer)
{
    // An empty text means that writing may go ahead; otherwise it is the reason, returned with -1
    // before any statement is built.
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return {-1, refused};
    QSqlQuery query = Store::NewQuery(Database);
    const TRecordColumns<TCustomerEdit> edited = EditedColumnList;
    // The assignments and the bindings below must come from the same two lists, or a placeholder
    // would be left without its value. The key has its own placeholder, :p_cid, bound separately.
    query.prepare("update Customers set " + Store::AssignmentList(CustomerContactColumns()) + ", " +
                  Store::AssignmentList(edited) + " where CustomerID=:p_cid");
    Store::BindColumns<TCustomerContact>(query, Customer, CustomerContactColumns());
    Store::BindColumns(query, Customer, edited);
    query.bindValue(":p_cid", CustomerID);
    if (!query.exec())
        return {-1, Store::ErrorOf(query)};
    // 0 means that no row has this key, which is not treated as a failure; only -1 is.
    return {query.numRowsAffected(), QString()};
}

// Writes only the named columns, taking their values from the matching members of Values; the
// other members are ignored. An empty list returns 0 without touching the database, and one
// unknown name refuses the whole update before anything is written.
TRowsResult UpdateColumns(const QSqlDatabase& Database, int CustomerID,
                          const TCustomerContact& Values, const QStringList& Columns)
{
    if (Columns.isEmpty())
        return {0, QString()};
    std::vector<TRecordColumn<TCustomerContact>> written;
    for (const QString& name : Columns) {
        const auto& all = ContactColumnList;
        // The comparison is exact, letter case included: "City" is found, "city" is not.
        const auto found = std::find_if(std::begin(all), std::end(all),
                                        [&](const auto& column) { return name == column.Name; });
        if (found == std::end(all))
            return {-1, QStringLiteral("The customer has no column %1.").arg(name)};
        // Copies the entry, so that setting Memo below affects this statement only and leaves the
        // shared list as it is. For the columns City and Notes, written ends up with two entries,
        // of which only Notes has Memo set.
        written.push_back(*found);
        // A memo column: notes are kept as typed, however long.
        written.back().Memo = name == QLatin1String("Notes");
    }
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return {-1, refused};
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.prepare("update Customers set " + Store::AssignmentList<TCustomerContact>(written) +
                       " where CustomerID=:p_cid"))
        return {-1, Store::ErrorOf(query)};
    // Uses the same list as the statement's text, so each placeholder gets its value and the Memo
    // mark counts for the binding too.
    Store::BindColumns<TCustomerContact>(query, Values, written);
    query.bindValue(":p_cid", CustomerID);
    if (!query.exec())
        return {-1, Store::ErrorOf(query)};
    return {query.numRowsAffected(), QString()};
}

// Hands over the customers one at a time, sorted by company, name and key, without collecting
// them. Row runs while the query is still open and may take over the record it gets. If reading
// fails part-way, the rows before the failure have already been delivered, so the caller must
// check the result before relying on them.
TStoreResult ReadAll(const QSqlDatabase& Database, const std::function<void(TCustomer&&)>& Row)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec("select * from Customers order by CompanyName, FullName, CustomerID"))
        return {Store::ErrorOf(query)};
    // Made after the query has run, when record() describes the columns that "select *" delivered.
    const TCustomerRowReader reader(query.record());
    while (query.next()) {
        TCustomer customer;
        reader.Read(customer, query);
        Row(std::move(customer));
    }
    // next() returns false at the end of the rows and on an error alike; only lastError() tells a
    // complete list from a broken one.
    if (query.lastError().isValid())
        return {Store::ErrorOf(query)};
    return {};
}

// Has three outcomes: an error text with false, no error with false when the key has no row, and
// no error with true. Customer is changed only in the last case.
TOneCustomer ReadOne(const QSqlDatabase& Database, int CustomerID, TCustomer& Customer)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("select * from Customers where CustomerID=:p_cid");
    query.bindValue(":p_cid", CustomerID);
    if (!query.exec())
        return {{Store::ErrorOf(query)}, false};
    if (!query.next())
        return {{}, false};
    TCustomerRowReader(query.record()).Read(Customer, query);
    return {{}, true};
}

// Reads just the company and key, by their position in the select, so the column order there must
// match the values used below. As in ReadAll, rows may have been delivered before an error is
// returned.
TStoreResult ReadNames(const QSqlDatabase& Database,
                       const std::function<void(TCustomerName&&)>& Row)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec(
            "select CompanyName, CustomerID from Customers order by CompanyName, CustomerID"))
        return {Store::ErrorOf(query)};
    while (query.next())
        Row({query.value(0).toString(), query.value(1).toInt()});
    if (query.lastError().isValid())
        return {Store::ErrorOf(query)};
    return {};
}

TDeleteOutcome DeleteIfUnused(const QSqlDatabase& Database, int CustomerID)
{
    // The inner list holds the checks for use, here a single one, and the last argument is the
    // deletion. Both are bound to the same customer key; a further check would be another entry in
    // the list.
    return Store::DeleteUnlessUsed(
        Database, {{NamedQuerySql(qryIsCustomerUsed), ":P_CustomerID", CustomerID}},
        {NamedQuerySql(qryDeleteCustomer), ":P_CustomerID", CustomerID});
}

TDiscount Discount(const QSqlDatabase& Database, int CustomerID)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("select Discount from Customers where CustomerID=:p_CustomerID");
    query.bindValue(":p_CustomerID", CustomerID);
    // A failed query and an unknown customer give the same default result, so the caller cannot
    // tell them apart. A stored null reads as 0 and still counts as found.
    if (!query.exec() || !query.next())
        return {};
    return {true, query.value(0).toDouble()};
}

// All three texts must match. Of several matches the highest key is sorted first, while
// FindByNames sorts the lowest first: with matching customers 4 and 9, Find has 9 at the top and
// FindByNames has 4.
TKeyResult Find(const QSqlDatabase& Database, const QString& FullName, const QString& CompanyName,
                const QString& EmailAddress)
{
    return Store::FindKeyByTexts(Database,
                                 "select CustomerID from Customers where FullName=:p_FullName and "
                                 "CompanyName=:p_CompanyName and EmailAddress=:p_EmailAddress "
                                 "order by CustomerID desc",
                                 {{":p_FullName", FullName},
                                  {":p_CompanyName", CompanyName},
                                  {":p_EmailAddress", EmailAddress}});
}

TCustomerByCompany FindByCompany(const QSqlDatabase& Database, const QString& CompanyName)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("select CustomerID, EmailAddress, FullName from Customers "
                  "where CompanyName=:p_CompanyName order by CustomerID desc");
    query.bindValue(":p_CompanyName", Store::StoredText(CompanyName));
    if (!query.exec())
        return {{-1, Store::ErrorOf(query)}, QString(), QString()};
    // No match returns the default record without an error text, unlike a failed query, which
    // gives -1 and the reason. On a match the key, mail address and name all come from one row,
    // the one with the highest key.
    if (!query.next())
        return {};
    return {
        {query.value(0).toInt(), QString()}, query.value(1).toString(), query.value(2).toString()};
}

// Ignores the mail address, so it can match customers that Find would pass over.
TKeyResult FindByNames(const QSqlDatabase& Database, const QString& FullName,
                       const QString& CompanyName)
{
    return Store::FindKeyByTexts(Database,
                                 "select CustomerID from Customers where FullName=:p_FullName and "
                                 "CompanyName=:p_CompanyName order by CustomerID",
                                 {{":p_FullName", FullName}, {":p_CompanyName", CompanyName}});
}

} // namespace CustomerStore
