#pragma once

#include "data/uRecordColumns.h"
#include "data/uStoreSupport.h"

#include <functional>
#include <QSqlDatabase>
#include <QString>
#include <vector>

// The reference lists an order takes its values from: delivery methods (Carriers), delivery
// charges, currencies, payment methods, authorisers, department codes and sellers, and the
// starter rows of a new database. Each routine works on the connection given (the shared one
// or an upgrade's work copy) and shows nothing: a failure comes back with the database's
// reason, and the caller shows the system's message (uLookups).
//
// Texts are written and looked up as their first 255 characters; look-ups by text ignore
// letter case (the columns compare without regard to case).

// A text read from a list. Found is false when there is no such row, and also on failure,
// when Error says why.
struct TTextResult {
    QString Text;
    bool Found = false;
    QString Error;

    bool Failed() const { return !Error.isEmpty(); }
};

// A delivery method as its dialog edits it.
struct TCarrierDetails {
    QString EmailAddress, ContactName, CompanyName, AccountNumber, Address1, Address2, Address3,
        City, Region, PostalCode, Country, WorkPhone, WorkExtension, HomePhone, MobilePhone,
        FaxNumber, WebSite, VATNumber, Notes;
    bool CarrierDefault = false;
};

TRecordColumns<TCarrierDetails> CarrierColumns();

namespace ReferenceStore {

// One row read by its key: Found false when there is none, and on failure (Error).
struct TOneRow {
    bool Found = false;
    QString Error;

    bool Failed() const { return !Error.isEmpty(); }
};

// A list whose rows may carry its default flag: at most one row has it set.
struct TDefaultFlag {
    const char* Table;
    const char* Key;  // the key column
    const char* Flag; // the Yes/No column of the default row
};

// Writes one row of List through Write, which is told whether the row carries the flag. A
// flagged row first clears the flag on every row, in one transaction (a savepoint inside the
// caller's) with the write, so a list never has two defaults and a failed write leaves the
// old default in place. Write gives the row's key, or -1: with an Error on failure, without
// one when there was nothing to write. Nothing is kept unless Write gave a key.
TKeyResult WriteListRow(const QSqlDatabase& Database, const TDefaultFlag& List, bool IsDefault,
                        const std::function<TKeyResult(bool Flagged)>& Write);

// --- delivery methods and charges --------------------------------------------------------

// Deletes the delivery method when no order (cancelled and completed ones included) uses it.
TDeleteOutcome DeleteCarrierIfUnused(const QSqlDatabase& Database, int CarrierID);
// The first delivery method with both names (an empty contact matches one never entered).
TKeyResult FindCarrierID(const QSqlDatabase& Database, const QString& CompanyName,
                         const QString& ContactName);
// Adds a delivery charge, without a duplicate check or default flag.
TAddResult AddDeliveryPrice(const QSqlDatabase& Database, const QString& Description,
                            const QString& Currency, double Price);
TDeleteOutcome DeleteDeliveryPrice(const QSqlDatabase& Database, int DeliveryPriceID);
// Rows is 0 when there is no such charge.
TRowsResult UpdateDeliveryPrice(const QSqlDatabase& Database, int DeliveryPriceID,
                                const QString& Description, const QString& Currency, double Price);
TOneRow ReadCarrier(const QSqlDatabase& Database, int CarrierID, TCarrierDetails& Carrier);
// Writes the delivery method CarrierID, or a new one when CarrierID is -1 (the columns not
// edited keep their defaults), with the default rule in the same transaction. The row's
// key; -1 without an Error when the row to edit has gone, and then nothing changed.
TKeyResult SaveCarrier(const QSqlDatabase& Database, int CarrierID, const TCarrierDetails& Carrier);

// A delivery charge as an order takes it: its price, as stored, and the price's currency.
struct TDeliveryCharge {
    QString Description;
    QString Currency;
    double Price = 0;
};
// Every delivery charge, the cheapest first (equal prices in the order they were added).
TStoreResult ReadDeliveryChargesByPrice(const QSqlDatabase& Database,
                                        std::vector<TDeliveryCharge>& Charges);

// A delivery method as an order chooses it: rows alike in all three columns come once.
struct TCarrierChoice {
    QString CompanyName;
    QString ContactName;
    bool CarrierDefault = false;
};
// The distinct company names, contact names and default flags of the delivery methods, by
// company and contact name, letter case ignored (a name never entered reads as empty).
TStoreResult ReadCarrierChoices(const QSqlDatabase& Database, std::vector<TCarrierChoice>& Choices);

// --- currencies --------------------------------------------------------------------------

// Adds the symbol unless it is empty or already there (then nothing changes, not even the
// default): Empty, Present with the row's key, Added, or Failed with the reason.
TAddResult AddCurrency(const QSqlDatabase& Database, const QString& CurrencySymbol, bool IsDefault);
// Deletes the currency when no order, delivery charge or product price carries its symbol.
TDeleteOutcome DeleteCurrencyIfUnused(const QSqlDatabase& Database, int CurrencyID,
                                      const QString& CurrencySymbol);
// The symbol of the first currency flagged as the default.
TTextResult DefaultCurrencySymbol(const QSqlDatabase& Database);
struct TCurrency {
    QString CurrencySymbol;
    bool CurrencyDefault = false;
};
// Every currency by symbol.
TStoreResult ReadCurrencies(const QSqlDatabase& Database, std::vector<TCurrency>& Currencies);
TOneRow ReadCurrency(const QSqlDatabase& Database, int CurrencyID, TCurrency& Currency);

// --- payment methods, authorisers, department codes, sellers -----------------------------

// Each adds a row without a duplicate check.
TAddResult AddPaymentMethod(const QSqlDatabase& Database, const QString& Description,
                            bool IsDefault);
TAddResult AddAuthoriser(const QSqlDatabase& Database, const QString& AuthoriserName,
                         bool IsDefault);
TAddResult AddDepartmentCode(const QSqlDatabase& Database, const QString& Code, bool IsDefault);
// The first payment method with that text.
TKeyResult FindPaymentMethodID(const QSqlDatabase& Database, const QString& Description);
// The seller of that name, added when missing: two calls with one new name add one row.
TKeyResult FindOrAddSeller(const QSqlDatabase& Database, const QString& SellerName);

// These delete the row unconditionally: orders keep their own copies of the texts.
TDeleteOutcome DeletePaymentMethod(const QSqlDatabase& Database, int PaymentMethodID);
TDeleteOutcome DeleteAuthoriser(const QSqlDatabase& Database, int AuthoriserID);
TDeleteOutcome DeleteDepartmentCode(const QSqlDatabase& Database, int DepartmentCodeID);

// Each writes the text and the default flag of one row, a flagged row after clearing the
// flag on every row, in one transaction: a row that has gone (Rows 0) or a failure leaves
// every row as it was, the default included.
TRowsResult UpdateCurrency(const QSqlDatabase& Database, int CurrencyID,
                           const QString& CurrencySymbol, bool IsDefault);
TRowsResult UpdatePaymentMethod(const QSqlDatabase& Database, int PaymentMethodID,
                                const QString& Description, bool IsDefault);
TRowsResult UpdateAuthoriser(const QSqlDatabase& Database, int AuthoriserID,
                             const QString& AuthoriserName, bool IsDefault);
TRowsResult UpdateDepartmentCode(const QSqlDatabase& Database, int DepartmentCodeID,
                                 const QString& Code, bool IsDefault);

// --- starter rows ------------------------------------------------------------------------

// Each writes its rows in one transaction, and a row only when its list has no row of that
// text yet (compared without regard to case): a delivery method's CompanyName, a charge's
// or payment method's description, a seller's or authoriser's name, a department code. So
// running one again, on another computer sharing the database or after a crash that lost
// the settings flag, adds nothing twice, and a starter default already there is neither
// added again nor flagged again. Each row stands alone: one that cannot be written is
// skipped, and a starter default whose flag cannot be set goes in unflagged. A failure (the
// transaction, a look-up) writes nothing.

// The six starter delivery methods ("Normal Delivery" the default) and four delivery charges.
TStoreResult InsertDefaultCarriersAndDeliveryPrices(const QSqlDatabase& Database);
// A seller and an authoriser named YourName, the authoriser the default only while no
// authoriser is (a firm's default stays), and the eight starter payment methods ("Account"
// the default).
TStoreResult InsertDefaultLookups(const QSqlDatabase& Database, const QString& YourName);
// "4001", "5001", "6001", "Sales", "Office" (the default) and "Engineering".
TStoreResult InsertDefaultDepartmentCodes(const QSqlDatabase& Database);

// --- the list windows ----------------------------------------------------------------

// The lists a user manages in a window of its own.
enum class TReferenceList {
    Carriers,
    DeliveryPrices,
    PaymentMethods,
    Authorisers,
    DepartmentCodes,
    Currencies,
    Categories,
    Templates, // progress-chart templates
};

// One row as a list window shows it. Text is the list's own text (a delivery method's
// company name, a description, name, code, symbol or category name); the other members are
// filled only for the lists that have them.
struct TReferenceListRow {
    int Key = -1;
    QString Text;
    bool IsDefault = false;
    QString ContactName;    // delivery methods
    QString AccountNumber;  // delivery methods
    QString WorkPhone;      // delivery methods
    double Amount = 0;      // delivery charges
    QString Currency;       // delivery charges
    bool Quotation = false; // templates: a quotation's, IsDefault then the quotations' default
};

// The rows of List whose text begins with Filter as StartsWithFolded matches it (an empty
// one lists all; a row without text never), in the window's order: delivery
// methods by company and contact name, currencies as they were added, templates those of
// customer orders first and then those of quotations, the others by text.
TStoreResult ListRows(const QSqlDatabase& Database, TReferenceList List, const QString& Filter,
                      std::vector<TReferenceListRow>& Rows);

// How many rows List holds unfiltered, as ListRows lists them without a filter.
TStoreResult CountRows(const QSqlDatabase& Database, TReferenceList List, int& Count);

} // namespace ReferenceStore
