#pragma once

#include "data/uOrderRecords.h"
#include "data/uRecordColumns.h"
#include "data/uStoreSupport.h"

#include <functional>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// One Customers row as the customer manager lists it.
struct TCustomer : TCustomerContact {
    int CustomerID = -1;
    TDateTime CreationDate = 0;
    TDateTime EditDate = 0;
    double Discount = 0; // percent
    int Valid = 0;
};

// What the customer dialogs write: the contact and the discount.
struct TCustomerEdit : TCustomerContact {
    double Discount = 0; // percent
};

// One customer of the customer list pane.
struct TCustomerName {
    QString CompanyName;
    int CustomerID = -1;
};

// A customer found by company, with the e-mail address and name of its row.
struct TCustomerByCompany {
    TKeyResult Found;
    QString EmailAddress;
    QString FullName;
};

namespace CustomerStore {

// Created and edited now.
TKeyResult Add(const QSqlDatabase& Database, const TCustomerDetails& Customer);
// A contact imported from ACT! as a new customer, created and edited now. Only the columns
// ACT! brings are written (names, addresses, numbers, web site, notes, spouse, home town and
// account number), every text, notes included, as its first 255 characters.
TKeyResult AddImported(const QSqlDatabase& Database, const TCustomerDetails& Customer);
// Writes those columns of the row CustomerID and dates it created and edited now; the others
// (VAT number, salutation, invoice address, discount) stay. Rows is 0 when there is no such
// customer.
TRowsResult ReplaceImported(const QSqlDatabase& Database, int CustomerID,
                            const TCustomerDetails& Customer);
// Writes the contact, notes included, and the discount of the row CustomerID; its creation
// and edit dates stay. Rows is 0 when there is no such customer.
TRowsResult Update(const QSqlDatabase& Database, int CustomerID, const TCustomerEdit& Customer);
// Writes only the contact columns named in Columns (names of CustomerContactColumns) of the
// row CustomerID, in one statement; Notes is written whole, the other texts as their first
// 255 characters. Rows is 0 when there is no such customer; an unknown name is a failure and
// writes nothing. No names writes nothing and succeeds with Rows 0.
TRowsResult UpdateColumns(const QSqlDatabase& Database, int CustomerID,
                          const TCustomerContact& Values, const QStringList& Columns);

// Every customer by company and then contact name. A failed statement ends with its
// reason; the rows read before it have been handed over.
TStoreResult ReadAll(const QSqlDatabase& Database, const std::function<void(TCustomer&&)>& Row);
// The customer CustomerID into Customer; Found false when there is none.
struct TOneCustomer {
    TStoreResult Result;
    bool Found = false;
};
TOneCustomer ReadOne(const QSqlDatabase& Database, int CustomerID, TCustomer& Customer);
// The company name and key of every customer, by company name (letter case ignored).
TStoreResult ReadNames(const QSqlDatabase& Database,
                       const std::function<void(TCustomerName&&)>& Row);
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
// The oldest customer of that full name and company; -1 when none.
TKeyResult FindByNames(const QSqlDatabase& Database, const QString& FullName,
                       const QString& CompanyName);

} // namespace CustomerStore
