#pragma once

#include "data/uOrderRecords.h"
#include "data/uRecordColumns.h"
#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <QString>

// The Customers table. Texts are compared as their first 255 characters and without
// regard to letter case (the columns' collation). No routine shows a window.

// A customer as AddCustomer writes it.
struct TCustomerDetails : TCustomerContact {
    QString SpouseName;
    QString Hometown;
    double Discount = 0; // percent
};

// The columns of a customer's contact, as customers are written and orders read.
TRecordColumns<TCustomerContact> CustomerContactColumns();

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
