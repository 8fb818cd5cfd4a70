#pragma once

#include <QString>

// Looking customers up in the Customers table. Texts are compared as their first 255
// characters and without regard to letter case (the columns' collation).

// The customer's discount as stored (2.5 stays 2.5); 0 when none was entered. -1, without a
// message, when there is no such customer or the database fails: never a value that could
// pass for a discount.
double GetCustomerDiscount(int CustomerID);

// The customer with that name, company and e-mail address (the newest of several); -1 when
// there is none, or after "An error occurred while checking for an Existing Customer Entry."
int FindCustomer(const QString& FullName, const QString& CompanyName, const QString& EmailAddress);

// The customer of that company (the newest of several), with its e-mail address and name in
// the two outputs. -1, with the outputs as they were, when there is none or after "An error
// occurred while checking for an Existing Supplier Entry.".
int FindCustomerByCompany(const QString& CompanyName, QString& EmailAddress, QString& FullName);
