#include "uLookups.h"

#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uReferenceStore.h"
#include "data/uStageStore.h"
#include "data/uWriteScope.h"

#include <initializer_list>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr int MaxTextLength = 255;

const char* const LookupsSeedFailure =
    "An error occurred while adding the Authorisers, Sellers and Payment Methods default "
    "entries.";

// Never a null text: the driver would store NULL rather than an empty text.
QString Cut(const QString& Text)
{
    const QString cut = Text.left(MaxTextLength);
    return cut.isNull() ? QStringLiteral("") : cut;
}

void Report(const char* Text, const QString& Reason = QString())
{
    QString message = TranslateText(QString::fromUtf8(Text));
    if (!Reason.isEmpty())
        message += "\r\n\r\n" + Reason;
    ShowMessageBox(message);
}

// The store has ended its transaction by now, so the database is not held while the user
// reads the message.
TDeleteResult Reported(const TDeleteOutcome& Outcome, const char* CheckMessage,
                       const char* DeleteMessage)
{
    if (Outcome.Result == TDeleteResult::Failed)
        Report(Outcome.CheckFailed ? CheckMessage : DeleteMessage);
    return Outcome.Result;
}

TDeleteResult Reported(const TDeleteOutcome& Outcome, const char* DeleteMessage)
{
    return Reported(Outcome, DeleteMessage, DeleteMessage);
}

TKeyResult KeyFailed(const QString& Error)
{
    TKeyResult result;
    result.Error = Error.isEmpty() ? QStringLiteral("The database could not be read.") : Error;
    return result;
}

// The first key that Sql, a look-up by one text parameter, finds for Text.
TKeyResult FindByText(const QSqlDatabase& Database, const QString& Sql, const QString& Text)
{
    QSqlQuery query(Database);
    query.prepare(Sql);
    query.bindValue(0, Cut(Text));
    if (!query.exec())
        return KeyFailed(query.lastError().text());
    TKeyResult result;
    if (query.next())
        result.Key = query.value(0).toInt();
    return result;
}

// Looks Text up and inserts it when missing. The second look-up and the insert share one
// transaction, so two instances adding one new name at once make one row.
TKeyResult FindOrAdd(const char* Table, const char* Key, const char* TextColumn,
                     const QString& Text)
{
    const QSqlDatabase database = SharedDatabase();
    const QString find =
        QStringLiteral("select %1 from %2 where %3=:p_Text order by %1")
            .arg(QLatin1String(Key), QLatin1String(Table), QLatin1String(TextColumn));
    TKeyResult found = FindByText(database, find, Text);
    if (found.Failed() || found.Found())
        return found;

    TWriteScope scope(database);
    if (!scope.Active())
        return KeyFailed(scope.Error());
    found = FindByText(database, find, Text);
    if (found.Failed() || found.Found())
        return found;
    QSqlQuery insert(database);
    insert.prepare(QStringLiteral("insert into %1 (%2) values (:p_Text)")
                       .arg(QLatin1String(Table), QLatin1String(TextColumn)));
    insert.bindValue(":p_Text", Cut(Text));
    if (!insert.exec())
        return KeyFailed(insert.lastError().text());
    TKeyResult added;
    added.Key = LastInsertId(insert);
    insert.finish();
    if (added.Key < 0)
        return KeyFailed(QStringLiteral("The new row has no key."));
    if (!scope.Commit())
        return KeyFailed(scope.Error());
    return added;
}

// A statement with its one parameter.
struct TStatement {
    QString Sql;
    const char* Parameter;
    QVariant Value;
};

QString Sql(TNamedQuery Name)
{
    return QString::fromUtf8(NamedQuerySql(Name));
}

// Deletes one row: Deleted, NotFound when the statement matched nothing, Failed. No message.
TDeleteResult RunDeleteQuietly(const TStatement& Delete)
{
    QSqlQuery query(SharedDatabase());
    query.prepare(Delete.Sql);
    query.bindValue(QLatin1String(Delete.Parameter), Delete.Value);
    if (!query.exec())
        return TDeleteResult::Failed;
    return query.numRowsAffected() > 0 ? TDeleteResult::Deleted : TDeleteResult::NotFound;
}

// The checks (each looking for one row that refers to the row) and the delete share one
// transaction, so no reference can be added in between. Messages are shown after the
// transaction has ended, so the database is not held while the user reads them.
TDeleteResult DeleteUnlessUsed(std::initializer_list<TStatement> Checks, const TStatement& Delete,
                               const char* CheckMessage, const char* DeleteMessage)
{
    const char* failure = nullptr;
    TDeleteResult result = TDeleteResult::Failed;
    {
        TWriteScope scope(SharedDatabase());
        if (!scope.Active())
            failure = DeleteMessage;
        for (auto check = Checks.begin(); !failure && check != Checks.end(); ++check) {
            QSqlQuery query(SharedDatabase());
            query.prepare(check->Sql);
            query.bindValue(QLatin1String(check->Parameter), check->Value);
            // Unchecked is not unused: refuse rather than delete a row that may be in use.
            if (!query.exec())
                failure = CheckMessage;
            else if (query.next())
                return TDeleteResult::InUse;
        }
        if (!failure) {
            result = RunDeleteQuietly(Delete);
            if (result == TDeleteResult::Failed || !scope.Commit()) {
                result = TDeleteResult::Failed;
                failure = DeleteMessage;
            }
        }
    }
    if (failure)
        Report(failure);
    return result;
}

} // namespace

// --- categories --------------------------------------------------------------------------

TKeyResult FindCategoryID(const QString& CategoryName)
{
    return FindByText(SharedDatabase(), Sql(qryFindCategory), CategoryName);
}

TKeyResult FindOrAddCategory(const QString& CategoryName)
{
    const TKeyResult result = FindOrAdd("Categories", "CategoryID", "CategoryName", CategoryName);
    if (result.Failed())
        Report("An Error occurred while adding the New Category.");
    return result;
}

TDeleteResult DeleteCategoryIfUnused(int CategoryID)
{
    return DeleteUnlessUsed({{Sql(qryIsCategoryUsed), ":P_CategoryID", CategoryID}},
                            {Sql(qryDeleteCategory), ":P_CategoryID", CategoryID},
                            "An error occured while attempting to check if the Category was in "
                            "use.",
                            "An error occurred while deleting the Category");
}

// --- delivery methods and charges --------------------------------------------------------

TDeleteResult DeleteCarrierIfUnused(int CarrierID)
{
    return Reported(ReferenceStore::DeleteCarrierIfUnused(SharedDatabase(), CarrierID),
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
    return Reported(ReferenceStore::DeleteDeliveryPrice(SharedDatabase(), DeliveryPriceID),
                    "An error occurred while deleting the Delivery Price");
}

// --- currencies --------------------------------------------------------------------------

TAddResult AddCurrency(const QString& CurrencySymbol, bool IsDefault, const QSqlDatabase& Database)
{
    const TAddResult added = ReferenceStore::AddCurrency(Database, CurrencySymbol, IsDefault);
    if (added.Status == TAddStatus::Failed)
        Report("An error occurred while adding the new Currency Symbol.");
    return added;
}

TDeleteResult DeleteCurrencyIfUnused(int CurrencyID, const QString& CurrencySymbol)
{
    return Reported(
        ReferenceStore::DeleteCurrencyIfUnused(SharedDatabase(), CurrencyID, CurrencySymbol),
        "An error occurred while attempting to check if the Currency was in use.",
        "An error occurred while deleting the Currency");
}

QString GetDefaultCurrencySymbol(bool Silent, const QSqlDatabase& Database)
{
    const TTextResult symbol = ReferenceStore::DefaultCurrencySymbol(Database);
    if (!symbol.Found && !Silent)
        Report(symbol.Failed() ? "Unable to retrieve the Default Currency Symbol"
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
    return Reported(ReferenceStore::DeletePaymentMethod(SharedDatabase(), PaymentMethodID),
                    "An error occurred while deleting the Payment Method");
}

TDeleteResult DeleteAuthoriser(int AuthoriserID)
{
    return Reported(ReferenceStore::DeleteAuthoriser(SharedDatabase(), AuthoriserID),
                    "An error occurred while deleting the Authoriser");
}

TDeleteResult DeleteDepartmentCode(int DepartmentCodeID)
{
    return Reported(ReferenceStore::DeleteDepartmentCode(SharedDatabase(), DepartmentCodeID),
                    "An error occurred while deleting the Department Code");
}

TDeleteResult DeleteOrderTemplate(int OrderTemplatesID)
{
    return Reported(StageStore::DeleteTemplate(SharedDatabase(), OrderTemplatesID),
                    "An error occurred while deleting the Template");
}

// --- starter rows ------------------------------------------------------------------------

bool InsertDefaultCarriersAndDeliveryPrices()
{
    const TStoreResult stored =
        ReferenceStore::InsertDefaultCarriersAndDeliveryPrices(SharedDatabase());
    if (!stored.Ok())
        Report("An error occurred while adding the default Delivery Methods and Delivery "
               "Charges.",
               stored.Error);
    return stored.Ok();
}

bool InsertDefaultLookups(const QSqlDatabase& Database, const QString& YourName)
{
    const TStoreResult stored = ReferenceStore::InsertDefaultLookups(Database, YourName);
    if (!stored.Ok())
        Report(LookupsSeedFailure, stored.Error);
    return stored.Ok();
}

bool SeedDefaultLookups(TSettings& Settings)
{
    if (!InsertDefaultLookups(SharedDatabase(), Settings.YourName))
        return false;
    Settings.AddAuthorisersSellersAndPurchaseMethods = true;
    return true;
}
