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
    return ProductStore::FindCategory(SharedDatabase(), CategoryName);
}

TKeyResult FindOrAddCategory(const QString& CategoryName)
{
    const TKeyResult result = ProductStore::FindOrAddCategory(SharedDatabase(), CategoryName);
    if (result.Failed())
        ReportStoreFailure("An Error occurred while adding the New Category.");
    return result;
}

TDeleteResult DeleteCategoryIfUnused(int CategoryID)
{
    return ReportedDelete(ProductStore::DeleteCategoryIfUnused(SharedDatabase(), CategoryID),
                          "An error occured while attempting to check if the Category was in use.",
                          "An error occurred while deleting the Category");
}

// --- delivery methods and charges --------------------------------------------------------

TDeleteResult DeleteCarrierIfUnused(int CarrierID)
{
    return ReportedDelete(
        ReferenceStore::DeleteCarrierIfUnused(SharedDatabase(), CarrierID),
        "An error occurred while attempting to check if the Carrier was being used.",
        "An error occurred while deleting the Carrier");
}

TKeyResult FindCarrierID(const QString& CompanyName, const QString& ContactName)
{
    return ReferenceStore::FindCarrierID(SharedDatabase(), CompanyName, ContactName);
}

TAddResult AddDeliveryPrice(const QString& Description, const QString& Currency, double Price)
{
    return ReferenceStore::AddDeliveryPrice(SharedDatabase(), Description, Currency, Price);
}

TDeleteResult DeleteDeliveryPrice(int DeliveryPriceID)
{
    return ReportedDelete(ReferenceStore::DeleteDeliveryPrice(SharedDatabase(), DeliveryPriceID),
                          "An error occurred while deleting the Delivery Price");
}

// --- currencies --------------------------------------------------------------------------

TAddResult AddCurrency(const QString& CurrencySymbol, bool IsDefault, const QSqlDatabase& Database)
{
    const TAddResult added = ReferenceStore::AddCurrency(Database, CurrencySymbol, IsDefault);
    if (added.Status == TAddStatus::Failed)
        ReportStoreFailure("An error occurred while adding the new Currency Symbol.");
    return added;
}

TDeleteResult DeleteCurrencyIfUnused(int CurrencyID, const QString& CurrencySymbol)
{
    return ReportedDelete(
        ReferenceStore::DeleteCurrencyIfUnused(SharedDatabase(), CurrencyID, CurrencySymbol),
        "An error occurred while attempting to check if the Currency was in use.",
        "An error occurred while deleting the Currency");
}

QString GetDefaultCurrencySymbol(bool Silent, const QSqlDatabase& Database)
{
    const TTextResult symbol = ReferenceStore::DefaultCurrencySymbol(Database);
    if (!symbol.Found && !Silent)
        ReportStoreFailure(symbol.Failed() ? "Unable to retrieve the Default Currency Symbol"
                                           : "Unable to find a Default Currency Symbol.");
    return symbol.Text;
}

// --- payment methods, authorisers, department codes, sellers -----------------------------

TAddResult AddPaymentMethod(const QString& Description, bool IsDefault)
{
    return ReferenceStore::AddPaymentMethod(SharedDatabase(), Description, IsDefault);
}

TAddResult AddAuthoriser(const QString& AuthoriserName, bool IsDefault)
{
    return ReferenceStore::AddAuthoriser(SharedDatabase(), AuthoriserName, IsDefault);
}

TAddResult AddDepartmentCode(const QString& Code, bool IsDefault, const QSqlDatabase& Database)
{
    return ReferenceStore::AddDepartmentCode(Database, Code, IsDefault);
}

TKeyResult FindPaymentMethodID(const QString& Description)
{
    return ReferenceStore::FindPaymentMethodID(SharedDatabase(), Description);
}

TKeyResult FindOrAddSeller(const QString& SellerName)
{
    return ReferenceStore::FindOrAddSeller(SharedDatabase(), SellerName);
}

TDeleteResult DeletePaymentMethod(int PaymentMethodID)
{
    return ReportedDelete(ReferenceStore::DeletePaymentMethod(SharedDatabase(), PaymentMethodID),
                          "An error occurred while deleting the Payment Method");
}

TDeleteResult DeleteAuthoriser(int AuthoriserID)
{
    return ReportedDelete(ReferenceStore::DeleteAuthoriser(SharedDatabase(), AuthoriserID),
                          "An error occurred while deleting the Authoriser");
}

TDeleteResult DeleteDepartmentCode(int DepartmentCodeID)
{
    return ReportedDelete(ReferenceStore::DeleteDepartmentCode(SharedDatabase(), DepartmentCodeID),
                          "An error occurred while deleting the Department Code");
}

TDeleteResult DeleteOrderTemplate(int OrderTemplatesID)
{
    return ReportedDelete(StageStore::DeleteTemplate(SharedDatabase(), OrderTemplatesID),
                          "An error occurred while deleting the Template");
}

// --- starter rows ------------------------------------------------------------------------

bool InsertDefaultCarriersAndDeliveryPrices()
{
    const TStoreResult stored =
        ReferenceStore::InsertDefaultCarriersAndDeliveryPrices(SharedDatabase());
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
    if (!InsertDefaultLookups(SharedDatabase(), Settings.YourName))
        return false;
    Settings.AddAuthorisersSellersAndPurchaseMethods = true;
    return true;
}
