#include "uCustomerStore.h"

#include "data/uOrders.h"
#include "DateTimeUtils.h"

#include <QSqlQuery>

namespace {

using TColumn = TRecordColumn<TCustomerDetails>;

constexpr TColumn CustomerColumnList[] = {
    {"FullName", &TCustomerDetails::FullName},
    {"Salutation", &TCustomerDetails::Salutation},
    {"AccountNumber", &TCustomerDetails::AccountNumber},
    {"CompanyName", &TCustomerDetails::CompanyName},
    {"EmailAddress", &TCustomerDetails::EmailAddress},
    {"Notes", &TCustomerDetails::Notes},
    {"FaxNumber", &TCustomerDetails::FaxNumber},
    {"MobilePhone", &TCustomerDetails::MobilePhone},
    {"HomePhone", &TCustomerDetails::HomePhone},
    {"WorkExtension", &TCustomerDetails::WorkExtension},
    {"WorkPhone", &TCustomerDetails::WorkPhone},
    {"Country", &TCustomerDetails::Country},
    {"Region", &TCustomerDetails::Region},
    {"PostalCode", &TCustomerDetails::PostalCode},
    {"City", &TCustomerDetails::City},
    {"Address1", &TCustomerDetails::Address1},
    {"Address2", &TCustomerDetails::Address2},
    {"Address3", &TCustomerDetails::Address3},
    {"LastName", &TCustomerDetails::LastName},
    {"FirstName", &TCustomerDetails::FirstName},
    {"Title", &TCustomerDetails::Title},
    {"SpouseName", &TCustomerDetails::SpouseName},
    {"Hometown", &TCustomerDetails::Hometown},
    {"WebSite", &TCustomerDetails::WebSite},
    {"VATNumber", &TCustomerDetails::VATNumber},
    {"Discount", &TCustomerDetails::Discount},
    {"InvoiceAddress1", &TCustomerDetails::InvoiceAddress1},
    {"InvoiceAddress2", &TCustomerDetails::InvoiceAddress2},
    {"InvoiceAddress3", &TCustomerDetails::InvoiceAddress3},
    {"InvoiceCountry", &TCustomerDetails::InvoiceCountry},
    {"InvoiceRegion", &TCustomerDetails::InvoiceRegion},
    {"InvoiceCity", &TCustomerDetails::InvoiceCity},
    {"InvoicePostalCode", &TCustomerDetails::InvoicePostalCode},
};

} // namespace

TRecordColumns<TCustomerDetails> CustomerColumns()
{
    return CustomerColumnList;
}

namespace CustomerStore {

TKeyResult Add(const QSqlDatabase& Database, const TCustomerDetails& Customer)
{
    const TDateTime now = Now();
    Store::TColumnValues values = {{"CreationDate", now}, {"EditDate", now}};
    Store::AppendValues(values, Customer, CustomerColumns());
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
