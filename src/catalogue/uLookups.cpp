/*
 * Gives dialogs one place to find, add and delete lookup rows, passing each call on to the
 * product, reference or stage store. Calls use the shared connection unless the caller hands in a
 * database. Deletes go through ReportedDelete with the text for a failure. Adding a category or a
 * currency reports a failure here, while the other single adds only return their result, so their
 * callers must look at it. The starter rows at the end report failures and return a plain bool.
 */
#include "uLookups.h"

#include "core/uSettings.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uProductStore.h"
#include "data/uReferenceStore.h"
#include "data/uStageStore.h"

#include <QSqlDatabase>

namespace {

const char* const LookupsSeedFailure =
    "An error occurred while adding the Authorisers, Sellers and Payment Methods default "
    "entries.";

} // namespace

// --- categories --------------------------------------------------------------------------

TKeyResult FindCategoryID(const QString& CategoryName)
{
    return ProductStore::FindCategory(SharedConnection(), CategoryName);
}

TKeyResult FindOrAddCategory(const QString& CategoryName)
{
    const TKeyResult result = ProductStore::FindOrAddCategory(SharedConnection(), CategoryName);
    // Only a failure is reported; the result goes back in every case, so the caller still has to
    // test it before using the key.
    if (result.Failed())
        ReportCategoryNotAdded();
    return result;
}

// Separate from FindOrAddCategory so that code adding a category by another route can show the
// same message.
void ReportCategoryNotAdded()
{
    ReportStoreFailure("An Error occurred while adding the New Category.");
}

TDeleteResult DeleteCategoryIfUnused(int CategoryID)
{
    // The first text is for a failure while checking for use, the second for a failure of the
    // delete itself. Deletes that make no such check pass a single text.
    return ReportedDelete(ProductStore::DeleteCategoryIfUnused(SharedConnection(), CategoryID),
                          "An error occured while attempting to check if the Category was in use.",
                          "An error occurred while deleting the Category");
}

// --- delivery methods and charges --------------------------------------------------------

TDeleteResult DeleteCarrierIfUnused(int CarrierID)
{
    return ReportedDelete(
        ReferenceStore::DeleteCarrierIfUnused(SharedConnection(), CarrierID),
        "An error occurred while attempting to check if the Carrier was being used.",
        "An error occurred while deleting the Carrier");
}

TKeyResult FindCarrierID(const QString& CompanyName, const QString& ContactName)
{
    return ReferenceStore::FindCarrierID(SharedConnection(), CompanyName, ContactName);
}

TAddResult AddDeliveryPrice(const QString& Description, const QString& Currency, double Price)
{
    // A failure is not reported here; it reaches the caller only through the result.
    return ReferenceStore::AddDeliveryPrice(SharedConnection(), Description, Currency, Price);
}

TDeleteResult DeleteDeliveryPrice(int DeliveryPriceID)
{
    return ReportedDelete(ReferenceStore::DeleteDeliveryPrice(SharedConnection(), DeliveryPriceID),
                          "An error occurred while deleting the Delivery Price");
}

// --- currencies --------------------------------------------------------------------------

TAddResult AddCurrency(const QString& CurrencySymbol, bool IsDefault, const QSqlDatabase& Database)
{
    const TAddResult added = ReferenceStore::AddCurrency(Database, CurrencySymbol, IsDefault);
    // Any status other than Failed goes back without a message, so the caller must deal with it.
    if (added.Status == TAddStatus::Failed)
        ReportStoreFailure("An error occurred while adding the new Currency Symbol.");
    return added;
}

TDeleteResult DeleteCurrencyIfUnused(int CurrencyID, const QString& CurrencySymbol)
{
    // The symbol goes along with the id, as the store's check for use takes both.
    return ReportedDelete(
        ReferenceStore::DeleteCurrencyIfUnused(SharedConnection(), CurrencyID, CurrencySymbol),
        "An error occurred while attempting to check if the Currency was in use.",
        "An error occurred while deleting the Currency");
}

QString GetDefaultCurrencySymbol(bool Silent, const QSqlDatabase& Database)
{
    const TTextResult symbol = ReferenceStore::DefaultCurrencySymbol(Database);
    // Found is false both when the query failed and when there is no default, and Failed picks the
    // text that fits. Silent holds back both messages, not just one of them.
    if (!symbol.Found && !Silent)
        ReportStoreFailure(symbol.Failed() ? "Unable to retrieve the Default Currency Symbol"
                                           : "Unable to find a Default Currency Symbol.");
    return symbol.Text;
}

// --- payment methods, authorisers, department codes, sellers -----------------------------

TAddResult AddPaymentMethod(const QString& Description, bool IsDefault)
{
    return ReferenceStore::AddPaymentMethod(SharedConnection(), Description, IsDefault);
}

TAddResult AddAuthoriser(const QString& AuthoriserName, bool IsDefault)
{
    return ReferenceStore::AddAuthoriser(SharedConnection(), AuthoriserName, IsDefault);
}

TAddResult AddDepartmentCode(const QString& Code, bool IsDefault, const QSqlDatabase& Database)
{
    // Uses the database passed in, not the shared connection, so the caller decides where the code
    // is added.
    return ReferenceStore::AddDepartmentCode(Database, Code, IsDefault);
}

TKeyResult FindPaymentMethodID(const QString& Description)
{
    return ReferenceStore::FindPaymentMethodID(SharedConnection(), Description);
}

TKeyResult FindOrAddSeller(const QString& SellerName)
{
    // Unlike FindOrAddCategory, this shows no message on failure; the caller has to test the
    // result.
    return ReferenceStore::FindOrAddSeller(SharedConnection(), SellerName);
}

TDeleteResult DeletePaymentMethod(int PaymentMethodID)
{
    return ReportedDelete(ReferenceStore::DeletePaymentMethod(SharedConnection(), PaymentMethodID),
                          "An error occurred while deleting the Payment Method");
}

TDeleteResult DeleteAuthoriser(int AuthoriserID)
{
    return ReportedDelete(ReferenceStore::DeleteAuthoriser(SharedConnection(), AuthoriserID),
                          "An error occurred while deleting the Authoriser");
}

TDeleteResult DeleteDepartmentCode(int DepartmentCodeID)
{
    return ReportedDelete(
        ReferenceStore::DeleteDepartmentCode(SharedConnection(), DepartmentCodeID),
        "An error occurred while deleting the Department Code");
}

TDeleteResult DeleteOrderTemplate(int OrderTemplatesID)
{
    return ReportedDelete(StageStore::DeleteTemplate(SharedConnection(), OrderTemplatesID),
                          "An error occurred while deleting the Template");
}

// --- starter rows ------------------------------------------------------------------------

bool InsertDefaultCarriersAndDeliveryPrices()
{
    const TStoreResult stored =
        ReferenceStore::InsertDefaultCarriersAndDeliveryPrices(SharedConnection());
    // The store's error is passed on with the message, and the caller learns only whether it
    // worked.
    if (!stored.Ok())
        ReportStoreFailure(
            "An error occurred while adding the default Delivery Methods and Delivery "
            "Charges.",
            stored.Error);
    return stored.Ok();
}

bool InsertDefaultLookups(const QSqlDatabase& Database, const QString& YourName)
{
    const TStoreResult stored = ReferenceStore::InsertDefaultLookups(Database, YourName);
    if (!stored.Ok())
        ReportStoreFailure(LookupsSeedFailure, stored.Error);
    return stored.Ok();
}

bool SeedDefaultLookups(TSettings& Settings)
{
    // InsertDefaultLookups has already shown the message, so a failure just returns here.
    if (!InsertDefaultLookups(SharedConnection(), Settings.YourName))
        return false;
    // Set only after the rows are stored, so a failed attempt leaves the setting as it was. This
    // changes the Settings object passed in and makes no call to save it.
    Settings.AddAuthorisersSellersAndPurchaseMethods = true;
    return true;
}
