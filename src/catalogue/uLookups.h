#pragma once

#include "data/uOrders.h"
#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <QString>

struct TSettings;

// The reference lists an order takes its values from: delivery methods (Carriers),
// delivery charges, payment methods, authorisers, department codes, currency symbols,
// product categories and sellers. Adding, finding and deleting their rows, the default
// row of each list, and the starter rows of a new database. The rows are written by the
// stores (ReferenceStore, StageStore); these routines show the messages.
//
// Texts are stored and looked up as their first 255 characters; look-ups by text ignore
// letter case (the columns compare without regard to case). Routines that take a Database
// work on it (an upgrade's work copy) instead of the shared connection.
//
// Default rows: a list has at most one row flagged as its default. Writing a flagged row
// first clears the flag on every row, in the same transaction as the write: when the
// write fails the old default stands. A row written unflagged leaves the others alone, so
// a list may have no default.
//
// Deletes: InUse and NotFound show no message; Failed comes after the routine's own
// message, shown once the transaction has ended.

// --- categories --------------------------------------------------------------------------

// The first category of that name. No message: a database error is in Error.
TKeyResult FindCategoryID(const QString& CategoryName);
// The category of that name, added when missing (two calls with one new name add one
// row). A failure shows "An Error occurred while adding the New Category." and gives
// Failed().
TKeyResult FindOrAddCategory(const QString& CategoryName);
// That message, for a caller that added the category in its own transaction and tells the
// user once that has ended.
void ReportCategoryNotAdded();
// Deletes the category when no product uses it. A failed check or delete shows its message.
TDeleteResult DeleteCategoryIfUnused(int CategoryID);

// --- delivery methods and charges --------------------------------------------------------

// Deletes the delivery method when no order (cancelled and completed ones included) uses it.
TDeleteResult DeleteCarrierIfUnused(int CarrierID);
// The first delivery method with both names (an empty contact matches one never entered);
// -1 when there is none or the database fails, the error then in Error.
TKeyResult FindCarrierID(const QString& CompanyName, const QString& ContactName);
// Adds a delivery charge, without a duplicate check or default flag. No message on failure.
TAddResult AddDeliveryPrice(const QString& Description, const QString& Currency, double Price);
TDeleteResult DeleteDeliveryPrice(int DeliveryPriceID);

// --- currencies --------------------------------------------------------------------------

// Adds the symbol unless it is empty or already there (then nothing changes, not even the
// default). A failure shows "An error occurred while adding the new Currency Symbol.".
TAddResult AddCurrency(const QString& CurrencySymbol, bool IsDefault,
                       const QSqlDatabase& Database = SharedConnection());
// Deletes the currency when no order, delivery charge or product price carries its symbol.
// The default currency is not refused here: the list window refuses it before calling.
TDeleteResult DeleteCurrencyIfUnused(int CurrencyID, const QString& CurrencySymbol);
// The default currency's symbol, empty when there is none or the database fails; unless
// Silent, those two cases show their messages.
QString GetDefaultCurrencySymbol(bool Silent, const QSqlDatabase& Database = SharedConnection());

// --- payment methods, authorisers, department codes, sellers -----------------------------

// Each adds a row without a duplicate check; no message on failure (the caller reports).
TAddResult AddPaymentMethod(const QString& Description, bool IsDefault);
TAddResult AddAuthoriser(const QString& AuthoriserName, bool IsDefault);
TAddResult AddDepartmentCode(const QString& Code, bool IsDefault,
                             const QSqlDatabase& Database = SharedConnection());
// The first payment method with that text; -1 when none or the database fails.
TKeyResult FindPaymentMethodID(const QString& Description);
// The seller of that name, added when missing. No message: a database error is in Error.
TKeyResult FindOrAddSeller(const QString& SellerName);

// These delete the row unconditionally (orders keep their own copies of the texts); a
// failure shows the routine's message.
TDeleteResult DeletePaymentMethod(int PaymentMethodID);
TDeleteResult DeleteAuthoriser(int AuthoriserID);
TDeleteResult DeleteDepartmentCode(int DepartmentCodeID);
// A progress-chart template; the default flags of the others are left as they are.
TDeleteResult DeleteOrderTemplate(int OrderTemplatesID);

// --- starter rows ------------------------------------------------------------------------

// Both write only the starter rows whose name their list lacks (see ReferenceStore's
// starter rows), so running one twice leaves one set.

// Writes the six starter delivery methods ("Normal Delivery" the default) and four
// delivery charges in one transaction, each row standing alone (a row that fails is
// skipped). False, after a message, when nothing could be written.
bool InsertDefaultCarriersAndDeliveryPrices();
// Writes on Database, in one transaction, a seller and an authoriser named YourName (the
// default only while no authoriser is), and the eight starter payment methods ("Account"
// the default). A failed look-up or commit
// writes nothing and shows "An error occurred while adding the Authorisers, Sellers and
// Payment Methods default entries.".
bool InsertDefaultLookups(const QSqlDatabase& Database, const QString& YourName);
// InsertDefaultLookups on the shared connection with the user's name; on success sets
// AddAuthorisersSellersAndPurchaseMethods (the caller saves the settings).
bool SeedDefaultLookups(TSettings& Settings);
