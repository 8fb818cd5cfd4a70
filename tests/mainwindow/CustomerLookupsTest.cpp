/*
 * Checks the lookups of a customer's discount and of an existing customer, by contact, company and
 * email or by company alone. Each returns -1 both for no match and for a failed query; after a
 * failed query the two searches also show a message, the discount does not. Renaming the Customers
 * table is what makes a query fail, so it comes after the other lookups of a test.
 */
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "mainwindow/uCustomerLookups.h"
#include "OrderBuilders.h"

#include <QVariant>

namespace {

using CustomerLookupsTest = DatabaseTest;

TEST_F(CustomerLookupsTest, DiscountIsTheStoredOne)
{
    // A customer without a stored discount reads as 0, which keeps it apart from the -1 of an
    // unknown customer. Values are compared exactly, so 7.4 must not be rounded.
    const struct {
        QVariant stored;
        double expected;
    } cases[] = {
        {7.5, 7.5}, {2.5, 2.5}, {10.0, 10}, {12.5, 12.5}, {13.5, 13.5}, {7.4, 7.4}, {QVariant(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        const int id = AddTestCustomer("d");
        Exec("update Customers set Discount=:d where CustomerID=:id",
             {{"d", c.stored}, {"id", id}});
        EXPECT_EQ(GetCustomerDiscount(id), c.expected);
    }
    EXPECT_EQ(GetCustomerDiscount(9999), -1);
    Exec("alter table Customers rename to Gone");
    EXPECT_EQ(GetCustomerDiscount(1), -1); // quietly: no message window
}

TEST_F(CustomerLookupsTest, FindCustomerIgnoresLetterCaseAndTakesTheNewest)
{
    const QString company(255, 'c');
    AddTestCustomer("Ann Lee", company, {{"EmailAddress", "ann@example.com"}});
    const int newest = AddTestCustomer("Ann Lee", company, {{"EmailAddress", "ann@example.com"}});
    // The newest row of all, but its company differs, so it must not win over the second.
    AddTestCustomer("Ann Lee", "Other Ltd", {{"EmailAddress", "ann@example.com"}});

    // A longer company name is compared by its first 255 characters, as it was stored.
    EXPECT_EQ(FindCustomer("ANN LEE", QString(300, 'C'), "Ann@Example.COM"), newest);
    EXPECT_EQ(FindCustomer("Ann Lee", company, "bob@example.com"), -1);

    const int noEmail = AddTestCustomer("Cy", "Cy Ltd", {{"EmailAddress", ""}});
    // A null email finds the row stored with an empty one.
    EXPECT_EQ(FindCustomer("Cy", "Cy Ltd", QString()), noEmail);

    Exec("alter table Customers rename to Gone");
    answerer_.Answer(mrOK);
    EXPECT_EQ(FindCustomer("Ann Lee", company, "ann@example.com"), -1);
    EXPECT_EQ(answerer_.Shown(),
              QStringList{"An error occurred while checking for an Existing Customer Entry."});
}

TEST_F(CustomerLookupsTest, FindCustomerByCompanyPassesBackTheNewestsDetails)
{
    AddTestCustomer("Old Contact", "Acme", {{"EmailAddress", "old@acme.test"}});
    const int newest = AddTestCustomer("New Contact", "Acme", {{"EmailAddress", "new@acme.test"}});
    // A marker text, so that a call which finds nothing can be seen to leave both strings alone.
    QString email = "unchanged";
    QString name = "unchanged";

    EXPECT_EQ(FindCustomerByCompany("ACME", email, name), newest);
    EXPECT_EQ(email, "new@acme.test");
    EXPECT_EQ(name, "New Contact");

    // The successful call has overwritten both, so the markers are set again.
    email = name = "unchanged";
    EXPECT_EQ(FindCustomerByCompany("Nobody Ltd", email, name), -1);
    Exec("alter table Customers rename to Gone");
    answerer_.Answer(mrOK);
    EXPECT_EQ(FindCustomerByCompany("Acme", email, name), -1);
    EXPECT_EQ(answerer_.Shown(),
              QStringList{"An error occurred while checking for an Existing Supplier Entry."});
    EXPECT_EQ(email, "unchanged");
    EXPECT_EQ(name, "unchanged");
}

} // namespace
