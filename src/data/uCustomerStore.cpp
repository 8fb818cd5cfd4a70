#include "uCustomerStore.h"

#include "data/uOrders.h"
#include "DateTimeUtils.h"

#include <QSqlQuery>

namespace {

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
    Store::AppendValues<TCustomerContact>(values, Customer, CustomerContactColumns());
    Store::AppendValues<TCustomerDetails>(values, Customer, DetailColumnList);
    return Store::InsertRow(Database, "Customers", values);
}

TDeleteOutcome DeleteIfUnused(const QSqlDatabase& Database, int CustomerID)
{
    return Store::DeleteUnlessUsed(
        Database, {{NamedQuerySql(qryIsCustomerUsed), ":P_CustomerID", CustomerID}},
        {NamedQuerySql(qryDeleteCustomer), ":P_CustomerID", CustomerID});
}

TDiscount Discount(const QSqlDatabase& Database, int CustomerID)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("select Discount from Customers where CustomerID=:p_CustomerID");
    query.bindValue(":p_CustomerID", CustomerID);
    if (!query.exec() || !query.next())
        return {};
    return {true, query.value(0).toDouble()};
}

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
    if (!query.next())
        return {};
    return {
        {query.value(0).toInt(), QString()}, query.value(1).toString(), query.value(2).toString()};
}

} // namespace CustomerStore
