#include "uLookups.h"

#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uWriteScope.h"
#include "DateTimeUtils.h"
#include "maintenance/uDBUpgrade211to300.h"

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

QSqlDatabase Connection(bool UseUpgradeConnection)
{
    if (!UseUpgradeConnection)
        return SharedDatabase();
    const QString name = UpgradeConnectionName();
    return name.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(name, false);
}

void Report(const char* Text, const QString& Reason = QString())
{
    QString message = TranslateText(QString::fromUtf8(Text));
    if (!Reason.isEmpty())
        message += "\r\n\r\n" + Reason;
    ShowMessageBox(message);
}

TAddResult AddFailed(const QString& Error)
{
    TAddResult result;
    result.Error = Error.isEmpty() ? QStringLiteral("The row could not be written.") : Error;
    return result;
}

TKeyResult KeyFailed(const QString& Error)
{
    TKeyResult result;
    result.Error = Error.isEmpty() ? QStringLiteral("The database could not be read.") : Error;
    return result;
}

// "update <Table> set <Flag>=0 where <Key>>=0": the first half of writing a default row.
bool ClearDefaultFlag(const QSqlDatabase& Database, const char* Table, const char* Flag,
                      const char* Key, QString* Error = nullptr)
{
    QSqlQuery query(Database);
    if (query.exec(QStringLiteral("update %1 set %2=0 where %3>=0")
                       .arg(QLatin1String(Table), QLatin1String(Flag), QLatin1String(Key))))
        return true;
    if (Error)
        *Error = query.lastError().text();
    return false;
}

// Adds a row of a list with a default flag: the flag cleared on every row and the row
// written in one transaction, so a failed write leaves the old default in place.
TAddResult AddFlaggedRow(const QSqlDatabase& Database, const char* Table, const char* Key,
                         const char* TextColumn, const char* Flag, const QString& Text,
                         bool IsDefault)
{
    TWriteScope scope(Database);
    if (!scope.Active())
        return AddFailed(scope.Error());
    QString error;
    if (IsDefault && !ClearDefaultFlag(Database, Table, Flag, Key, &error))
        return AddFailed(error);
    QSqlQuery query(Database);
    query.prepare(QStringLiteral("insert into %1 (%2, %3) values (:p_Text, :p_Default)")
                      .arg(QLatin1String(Table), QLatin1String(TextColumn), QLatin1String(Flag)));
    query.bindValue(":p_Text", Cut(Text));
    query.bindValue(":p_Default", IsDefault ? 1 : 0);
    if (!query.exec())
        return AddFailed(query.lastError().text());
    const int key = LastInsertId(query);
    query.finish();
    if (key < 0)
        return AddFailed(QString());
    if (!scope.Commit())
        return AddFailed(scope.Error());
    return {TAddStatus::Added, key, QString()};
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

TDeleteResult RunDelete(const TStatement& Delete, const char* FailureMessage)
{
    const TDeleteResult result = RunDeleteQuietly(Delete);
    if (result == TDeleteResult::Failed)
        Report(FailureMessage);
    return result;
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
    return DeleteUnlessUsed({{Sql(qryIsCarrierUsed), ":P_CarrierID", CarrierID}},
                            {Sql(qryDeleteCarrier), ":P_CarrierID", CarrierID},
                            "An error occurred while attempting to check if the Carrier was "
                            "being used.",
                            "An error occurred while deleting the Carrier");
}

TKeyResult FindCarrierID(const QString& CompanyName, const QString& ContactName)
{
    // A contact never entered may be NULL; it matches an empty contact name. The explicit
    // collation keeps the comparison free of letter case through coalesce().
    QSqlQuery query(SharedDatabase());
    query.prepare("select CarrierID from Carriers where coalesce(ContactName, '')=:P_ContactName "
                  "collate nocase and CompanyName=:P_CompanyName order by CarrierID");
    query.bindValue(":P_ContactName", Cut(ContactName));
    query.bindValue(":P_CompanyName", Cut(CompanyName));
    if (!query.exec())
        return KeyFailed(query.lastError().text());
    TKeyResult result;
    if (query.next())
        result.Key = query.value(0).toInt();
    return result;
}

TAddResult AddDeliveryPrice(const QString& Description, const QString& Currency, double Price)
{
    QSqlQuery query(SharedDatabase());
    query.prepare("insert into DeliveryPrices (DeliveryPriceDescription, DeliveryPrice, "
                  "DeliveryPriceCurrency) values (:p_Description, :p_Price, :p_Currency)");
    query.bindValue(":p_Description", Cut(Description));
    query.bindValue(":p_Price", Price);
    query.bindValue(":p_Currency", Cut(Currency));
    if (!query.exec())
        return AddFailed(query.lastError().text());
    const int key = LastInsertId(query);
    return key < 0 ? AddFailed(QString()) : TAddResult{TAddStatus::Added, key, QString()};
}

TDeleteResult DeleteDeliveryPrice(int DeliveryPriceID)
{
    return RunDelete({Sql(qryDeleteDeliveryPrice), ":P_PriceID", DeliveryPriceID},
                     "An error occurred while deleting the Delivery Price");
}

// --- currencies --------------------------------------------------------------------------

TAddResult AddCurrency(const QString& CurrencySymbol, bool IsDefault, bool UseUpgradeConnection)
{
    if (CurrencySymbol.isEmpty())
        return {TAddStatus::Empty, -1, QString()};
    const QSqlDatabase database = Connection(UseUpgradeConnection);
    TAddResult added;
    {
        // The look-up shares the insert's transaction so that a symbol is never added twice.
        TWriteScope scope(database);
        added = AddFailed(scope.Error());
        if (scope.Active()) {
            const TKeyResult present = FindByText(
                database, "select CurrencyID from Currencies where CurrencySymbol=:p_Text",
                CurrencySymbol);
            if (present.Found())
                return {TAddStatus::Present, present.Key, QString()};
            added = AddFlaggedRow(database, "Currencies", "CurrencyID", "CurrencySymbol",
                                  "CurrencyDefault", CurrencySymbol, IsDefault);
            if (added.Added() && !scope.Commit())
                added = AddFailed(scope.Error());
        }
    }
    // Told once the transaction has ended, so the database is not held meanwhile.
    if (!added.Added())
        Report("An error occurred while adding the new Currency Symbol.");
    return added;
}

TDeleteResult DeleteCurrencyIfUnused(int CurrencyID, const QString& CurrencySymbol)
{
    const QString symbol = Cut(CurrencySymbol);
    return DeleteUnlessUsed(
        {
            {"select OrderCurrency from Quillmark where OrderCurrency=:P_OrderCurrency",
             ":P_OrderCurrency", symbol},
            {"select DeliveryPriceCurrency from DeliveryPrices where "
             "DeliveryPriceCurrency=:P_DeliveryPriceCurrency",
             ":P_DeliveryPriceCurrency", symbol},
            {"select PriceCurrency1 from Products where PriceCurrency1=:P_PriceCurrency1",
             ":P_PriceCurrency1", symbol},
            {"select PriceCurrency2 from Products where PriceCurrency2=:P_PriceCurrency2",
             ":P_PriceCurrency2", symbol},
            {"select PriceCurrency3 from Products where PriceCurrency3=:P_PriceCurrency3",
             ":P_PriceCurrency3", symbol},
        },
        {"delete from Currencies where CurrencyID=:P_CurrencyID", ":P_CurrencyID", CurrencyID},
        "An error occurred while attempting to check if the Currency was in use.",
        "An error occurred while deleting the Currency");
}

QString GetDefaultCurrencySymbol(bool Silent, bool UseUpgradeConnection)
{
    QSqlQuery query(Connection(UseUpgradeConnection));
    if (!query.exec("select CurrencySymbol from Currencies where CurrencyDefault<>0 "
                    "order by CurrencyID")) {
        if (!Silent)
            Report("Unable to retrieve the Default Currency Symbol");
        return QString();
    }
    if (!query.next()) {
        if (!Silent)
            Report("Unable to find a Default Currency Symbol.");
        return QString();
    }
    return query.value(0).toString();
}

// --- payment methods, authorisers, department codes, sellers -----------------------------

TAddResult AddPaymentMethod(const QString& Description, bool IsDefault)
{
    return AddFlaggedRow(SharedDatabase(), "PaymentMethod", "PaymentMethodID",
                         "PaymentMethodDescription", "PaymentMethodDefault", Description,
                         IsDefault);
}

TAddResult AddAuthoriser(const QString& AuthoriserName, bool IsDefault)
{
    return AddFlaggedRow(SharedDatabase(), "Authorisers", "AuthoriserID", "AuthoriserName",
                         "AuthoriserDefault", AuthoriserName, IsDefault);
}

TAddResult AddDepartmentCode(const QString& Code, bool IsDefault, bool UseUpgradeConnection)
{
    return AddFlaggedRow(Connection(UseUpgradeConnection), "DepartmentCode", "DepartmentCodeID",
                         "DepartmentCode", "DepartmentCodeDefault", Code, IsDefault);
}

TKeyResult FindPaymentMethodID(const QString& Description)
{
    return FindByText(SharedDatabase(),
                      "select PaymentMethodID from PaymentMethod where "
                      "PaymentMethodDescription=:p_Text order by PaymentMethodID",
                      Description);
}

TKeyResult FindOrAddSeller(const QString& SellerName)
{
    return FindOrAdd("Sellers", "SellerID", "SellerName", SellerName);
}

TDeleteResult DeletePaymentMethod(int PaymentMethodID)
{
    return RunDelete({Sql(qryDeletePaymentMethod), ":P_PaymentMethodID", PaymentMethodID},
                     "An error occurred while deleting the Payment Method");
}

TDeleteResult DeleteAuthoriser(int AuthoriserID)
{
    return RunDelete({Sql(qryDeleteAuthoriser), ":P_AuthoriserID", AuthoriserID},
                     "An error occurred while deleting the Authoriser");
}

TDeleteResult DeleteDepartmentCode(int DepartmentCodeID)
{
    return RunDelete({"delete from DepartmentCode where DepartmentCodeID=:P_DepartmentCodeID",
                      ":P_DepartmentCodeID", DepartmentCodeID},
                     "An error occurred while deleting the Department Code");
}

TDeleteResult DeleteOrderTemplate(int OrderTemplatesID)
{
    return RunDelete({"delete from OrderTemplates where OrderTemplatesID=:P_OrderTemplatesID",
                      ":P_OrderTemplatesID", OrderTemplatesID},
                     "An error occurred while deleting the Template");
}

// --- starter rows ------------------------------------------------------------------------

bool InsertDefaultCarriersAndDeliveryPrices()
{
    const QSqlDatabase database = SharedDatabase();
    TWriteScope scope(database);
    if (!scope.Active()) {
        Report("An error occurred while adding the default Delivery Methods and Delivery "
               "Charges.",
               scope.Error());
        return false;
    }

    // Each row stands alone: a statement that fails skips its row. When the default flags
    // cannot be cleared the starter default is written unflagged: a list may lack a
    // default, never have two.
    struct TCarrier {
        const char* Name;
        bool IsDefault;
    };
    const TCarrier carriers[] = {{"DHL", false},   {"TNT", false},      {"UPS", false},
                                 {"FedEx", false}, {"Air Mail", false}, {"Normal Delivery", true}};
    const TDateTime now = Now();
    for (const TCarrier& carrier : carriers) {
        const bool flagged = carrier.IsDefault &&
                             ClearDefaultFlag(database, "Carriers", "CarrierDefault", "CarrierID");
        QSqlQuery query(database);
        query.prepare(
            "insert into Carriers (CompanyName, EmailAddress, Address1, Address2, Address3, "
            "AccountNumber, City, ContactName, Country, CreationDate, EditDate, FaxNumber, "
            "HomePhone, MobilePhone, Notes, PostalCode, Region, Valid, VATNumber, WebSite, "
            "WorkExtension, WorkPhone, CarrierDefault) values (:p_CompanyName, :p_EmailAddress, "
            ":p_Address1, '', '', '', '', '', '', :p_CreationDate, :p_EditDate, '', '', '', '', "
            "'', '', 1, '', '', '', '', :p_CarrierDefault)");
        query.bindValue(":p_CompanyName", QString::fromLatin1(carrier.Name));
        query.bindValue(":p_EmailAddress", QStringLiteral("To be entered"));
        query.bindValue(":p_Address1", QStringLiteral("To be entered"));
        query.bindValue(":p_CreationDate", now);
        query.bindValue(":p_EditDate", now);
        query.bindValue(":p_CarrierDefault", flagged ? 1 : 0);
        query.exec();
    }

    struct TCharge {
        double Price;
        const char* Description;
        bool IsDefault;
    };
    const TCharge charges[] = {{5.00, "Standard Carriage", false},
                               {10.00, "Express Carriage", false},
                               {15.00, "Air Mail", false},
                               {0.00, "Normal Delivery", true}};
    for (const TCharge& charge : charges) {
        const bool flagged =
            charge.IsDefault &&
            ClearDefaultFlag(database, "DeliveryPrices", "DeliveryPriceDefault", "DeliveryPriceID");
        QSqlQuery query(database);
        query.prepare("insert into DeliveryPrices (DeliveryPrice, DeliveryPriceDescription, "
                      "DeliveryPriceDefault) values (:p_DeliveryPrice, :p_Description, "
                      ":p_Default)");
        query.bindValue(":p_DeliveryPrice", charge.Price);
        query.bindValue(":p_Description", QString::fromLatin1(charge.Description));
        query.bindValue(":p_Default", flagged ? 1 : 0);
        query.exec();
    }

    if (!scope.Commit()) {
        Report("An error occurred while adding the default Delivery Methods and Delivery "
               "Charges.",
               scope.Error());
        return false;
    }
    return true;
}

bool InsertDefaultLookups(const QSqlDatabase& Database, const QString& YourName)
{
    TWriteScope scope(Database);
    if (!scope.Active()) {
        Report(LookupsSeedFailure, scope.Error());
        return false;
    }
    const QString name = Cut(YourName);
    {
        QSqlQuery seller(Database);
        seller.prepare("insert into Sellers (SellerName) values (:p_SellerName)");
        seller.bindValue(":p_SellerName", name);
        seller.exec();
    }
    {
        QSqlQuery find(Database);
        find.prepare("select AuthoriserID from Authorisers where AuthoriserName=:p_AuthoriserName");
        find.bindValue(":p_AuthoriserName", name);
        if (!find.exec()) {
            Report(LookupsSeedFailure, find.lastError().text());
            return false;
        }
        const bool present = find.next();
        find.finish();
        if (!present) {
            const bool flagged =
                ClearDefaultFlag(Database, "Authorisers", "AuthoriserDefault", "AuthoriserID");
            QSqlQuery insert(Database);
            insert.prepare("insert into Authorisers (AuthoriserName, AuthoriserDefault) values "
                           "(:p_AuthoriserName, :p_AuthoriserDefault)");
            insert.bindValue(":p_AuthoriserName", name);
            insert.bindValue(":p_AuthoriserDefault", flagged ? 1 : 0);
            insert.exec();
        }
    }
    struct TMethod {
        const char* Description;
        bool IsDefault;
    };
    const TMethod methods[] = {{"Unknown", false},    {"Account", true},       {"Invoice", false},
                               {"Cash", false},       {"Credit Card", false},  {"Cheque", false},
                               {"Debit Card", false}, {"Bank Transfer", false}};
    for (const TMethod& method : methods) {
        const bool flagged =
            method.IsDefault &&
            ClearDefaultFlag(Database, "PaymentMethod", "PaymentMethodDefault", "PaymentMethodID");
        QSqlQuery insert(Database);
        insert.prepare("insert into PaymentMethod (PaymentMethodDescription, "
                       "PaymentMethodDefault) values (:p_PaymentMethodDescription, "
                       ":p_PaymentMethodDefault)");
        insert.bindValue(":p_PaymentMethodDescription", QString::fromLatin1(method.Description));
        insert.bindValue(":p_PaymentMethodDefault", flagged ? 1 : 0);
        insert.exec();
    }
    if (!scope.Commit()) {
        Report(LookupsSeedFailure, scope.Error());
        return false;
    }
    return true;
}

bool SeedDefaultLookups(TSettings& Settings)
{
    if (!InsertDefaultLookups(SharedDatabase(), Settings.YourName))
        return false;
    Settings.AddAuthorisersSellersAndPurchaseMethods = true;
    return true;
}
