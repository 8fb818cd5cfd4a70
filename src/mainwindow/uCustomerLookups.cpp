/*
 * Answers customer questions over the shared connection by handing them to CustomerStore and
 * folding the result into a plain number, with -1 for both no match and failure. The two finders
 * report a failure before returning; the discount lookup stays silent.
 */
#include "uCustomerLookups.h"

#include "core/uStoreMessages.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"

double GetCustomerDiscount(int CustomerID)
{
    const CustomerStore::TDiscount discount =
        CustomerStore::Discount(SharedConnection(), CustomerID);
    return discount.Found ? discount.Percent : -1;
}

int FindCustomer(const QString& FullName, const QString& CompanyName, const QString& EmailAddress)
{
    const TKeyResult found =
        CustomerStore::Find(SharedConnection(), FullName, CompanyName, EmailAddress);
    if (found.Failed())
        ReportStoreFailure("An error occurred while checking for an Existing Customer Entry.");
    return found.Found() ? found.Key : -1;
}

int FindCustomerByCompany(const QString& CompanyName, QString& EmailAddress, QString& FullName)
{
    const TCustomerByCompany found = CustomerStore::FindByCompany(SharedConnection(), CompanyName);
    if (found.Found.Failed())
        ReportStoreFailure("An error occurred while checking for an Existing Supplier Entry.");
    // No match and failure both leave here, before either output is written.
    if (!found.Found.Found())
        return -1;
    EmailAddress = found.EmailAddress;
    FullName = found.FullName;
    return found.Found.Key;
}
