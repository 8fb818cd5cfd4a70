#pragma once

#include "data/uRecordColumns.h"
#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <QString>

// The Customers table. Texts are compared as their first 255 characters and without
// regard to letter case (the columns' collation). No routine shows a window.

// A customer as AddCustomer writes it; texts are stored as their first 255 characters.
struct TCustomerDetails {
    QString FullName;
    QString Salutation;
    QString AccountNumber;
    QString CompanyName;
    QString EmailAddress;
    QString Notes;
    QString FaxNumber;
    QString MobilePhone;
    QString HomePhone;
    QString WorkExtension;
    QString WorkPhone;
    QString Country;
    QString Region;
    QString PostalCode;
    QString City;
    QString Address1;
    QString Address2;
    QString Address3;
    QString LastName;
    QString FirstName;
    QString Title;
    QString SpouseName;
    QString Hometown;
    QString WebSite;
    QString VATNumber;
    double Discount = 0; // percent
    QString InvoiceAddress1;
    QString InvoiceAddress2;
    QString InvoiceAddress3;
    QString InvoiceCountry;
    QString InvoiceRegion;
    QString InvoiceCity;
    QString InvoicePostalCode;
};

TRecordColumns<TCustomerDetails> CustomerColumns();

// A customer found by company, with the e-mail address and name of its row.
struct TCustomerByCompany {
    TKeyResult Found;
    QString EmailAddress;
    QString FullName;
};

namespace CustomerStore {

// Created and edited now.
TKeyResult Add(const QSqlDatabase& Database, const TCustomerDetails& Customer);
// Deletes the customer unless an order refers to it.
TDeleteOutcome DeleteIfUnused(const QSqlDatabase& Database, int CustomerID);

// The customer's discount as stored; Found false when there is no such customer or the
// database fails.
struct TDiscount {
    bool Found = false;
    double Percent = 0;
};
TDiscount Discount(const QSqlDatabase& Database, int CustomerID);

// The newest customer of that name, company and e-mail address; -1 when none.
TKeyResult Find(const QSqlDatabase& Database, const QString& FullName, const QString& CompanyName,
                const QString& EmailAddress);
// The newest customer of that company; -1 when none.
TCustomerByCompany FindByCompany(const QSqlDatabase& Database, const QString& CompanyName);

} // namespace CustomerStore
