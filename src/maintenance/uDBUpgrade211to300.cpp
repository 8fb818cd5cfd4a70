#include "uDBUpgrade211to300.h"

#include "catalogue/uLookups.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "data/uSchemaChange.h"
#include "data/uUpgradeTo310Store.h"
#include "DateTimeUtils.h"
#include "maintenance/uDataJobs.h"

#include <exception>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <vector>

namespace {

using TDefaults = std::vector<SchemaChange::TColumnDefault>;

const QString NoText = QStringLiteral("''");

// The tables of version 3.1.0, in the order they are made, with their columns.
struct TNewTable {
    const char* Name;
    QStringList Columns;
};

QStringList TemplateColumns()
{
    QStringList columns{"OrderTemplatesID", "OrderTemplateName"};
    for (int stage = 1; stage <= 7; ++stage) {
        for (const char* suffix : {"Text", "EmailText", "EmailPrompt"})
            columns << QStringLiteral("State%1%2").arg(stage).arg(QLatin1String(suffix));
    }
    columns << "OrderTemplateDefault"
            << "QuoteTemplate"
            << "QuoteTemplateDefault";
    return columns;
}

std::vector<TNewTable> NewTables()
{
    return {
        {"Audit", {"AuditID", "AuditDate", "Name", "Detail"}},
        {"Authorisers", {"AuthoriserID", "AuthoriserName", "AuthoriserDefault"}},
        {"Currencies", {"CurrencyID", "CurrencySymbol", "CurrencyDefault"}},
        {"DepartmentCode", {"DepartmentCodeID", "DepartmentCode", "DepartmentCodeDefault"}},
        {"OrderTemplates", TemplateColumns()},
        {"PaymentMethod", {"PaymentMethodID", "PaymentMethodDescription", "PaymentMethodDefault"}},
        {"Sellers", {"SellerID", "SellerName"}},
    };
}

// The columns that version 3.1.0 adds to the older tables, in the order they are added.
struct TNewColumn {
    const char* Table;
    const char* Column;
};

constexpr TNewColumn NewColumns[] = {
    {"Carriers", "CarrierDefault"},
    {"Quillmark", "AdvancePayment"},
    {"Quillmark", "AuthorisedBy"},
    {"Quillmark", "CustomerOrderDate"},
    {"Quillmark", "CustomerReference"},
    {"Quillmark", "DeliveryCompoundTax"},
    {"Quillmark", "DepartmentCode"},
    {"Quillmark", "OrderCurrency"},
    {"Quillmark", "OrderDiscount"},
    {"Quillmark", "OrderNoteEntry"},
    {"Quillmark", "OrderOnHold"},
    {"Quillmark", "OrderOnHoldDate"},
    {"Quillmark", "PaymentMethodID"},
    {"Quillmark", "PaymentMethod"},
    {"Quillmark", "Quote"},
    {"Quillmark", "QuoteNumber"},
    {"Quillmark", "QuoteDate"},
    {"Quillmark", "QuoteProbability"},
    {"Quillmark", "SellerID"},
    {"Quillmark", "SellerName"},
    {"Quillmark", "HideReminder"},
    {"Customers", "Discount"},
    {"DeliveryPrices", "DeliveryPriceCurrency"},
    {"EmailStore", "FileAttachments"},
    {"OrderItems", "ItemCompoundTax"},
    {"Products", "HideProduct"},
    {"Products", "Price2"},
    {"Products", "Price3"},
    {"Products", "PriceLabel1"},
    {"Products", "PriceLabel2"},
    {"Products", "PriceLabel3"},
    {"Products", "PriceCurrency1"},
    {"Products", "PriceCurrency2"},
    {"Products", "PriceCurrency3"},
};

// The new tables whose key is checked, in this order (the templates' is not).
struct TKeyCheck {
    const char* Table;
    const char* Key;
};

constexpr TKeyCheck KeyChecks[] = {
    {"Audit", "AuditID"},
    {"Authorisers", "AuthoriserID"},
    {"Currencies", "CurrencyID"},
    {"DepartmentCode", "DepartmentCodeID"},
    {"PaymentMethod", "PaymentMethodID"},
    {"Sellers", "SellerID"},
};

TDefaults TemplateDefaults()
{
    TDefaults defaults{{"OrderTemplateName", NoText}};
    for (int stage = 1; stage <= 7; ++stage) {
        const QString prefix = QStringLiteral("State%1").arg(stage);
        defaults.push_back({prefix + "Text", NoText});
        defaults.push_back({prefix + "EmailText", NoText});
        defaults.push_back({prefix + "EmailPrompt", "0"});
    }
    defaults.push_back({"OrderTemplateDefault", "0"});
    defaults.push_back({"QuoteTemplate", "0"});
    defaults.push_back({"QuoteTemplateDefault", "0"});
    return defaults;
}

TDefaults OrderDefaults(const QString& Currency)
{
    return {
        {"AdvancePayment", "0"},
        {"AuthorisedBy", NoText},
        {"CustomerOrderDate", "0"},
        {"CustomerReference", NoText},
        {"DeliveryCompoundTax", "0"},
        // A number, although the column holds text: the older version's default.
        {"DepartmentCode", "-1"},
        {"OrderCurrency", SchemaChange::TextLiteral(Currency)},
        {"OrderDiscount", "0"},
        {"OrderNoteEntry", NoText},
        {"OrderOnHold", "0"},
        {"OrderOnHoldDate", "0"},
        {"PaymentMethod", NoText},
        {"PaymentMethodID", "-1"},
        {"Quote", "0"},
        {"QuoteNumber", NoText},
        {"QuoteDate", "0"},
        {"QuoteProbability", "0"},
        {"SellerID", "-1"},
        {"SellerName", NoText},
        {"HideReminder", "0"},
    };
}

TDefaults ProductDefaults()
{
    return {
        {"Price2", "0"},
        {"Price3", "0"},
        {"PriceCurrency1", NoText},
        {"PriceCurrency2", NoText},
        {"PriceCurrency3", NoText},
        {"PriceLabel1", NoText},
        {"PriceLabel2", NoText},
        {"PriceLabel3", NoText},
        {"HideProduct", "0"},
    };
}

// The user's settings; their defaults when none were given.
const TSettings& UserSettings(const TUpgradeServices& Services)
{
    static const TSettings Defaults;
    return Services.Settings ? *Services.Settings : Defaults;
}

// Unless the file is an archive: Flag set and the settings saved.
void SaveSeedingFlag(const TUpgradeServices& Services, bool ArchiveDatabase, bool TSettings::*Flag)
{
    if (ArchiveDatabase || !Services.Settings)
        return;
    Services.Settings->*Flag = true;
    SaveSettings(*Services.Settings);
}

// The starter currencies, the user's own as the default unless it is there already, and the
// existing prices' and delivery charges' currencies. False when the seeding failed (it has
// shown its message).
bool SeedCurrencyList(const TUpgradeServices& Services, bool ArchiveDatabase,
                      const QSqlDatabase& Database)
{
    const QString localeSymbol = Services.LocaleCurrencySymbol ? Services.LocaleCurrencySymbol()
                                                               : QLocale::system().currencySymbol();
    if (!SeedCurrencies(localeSymbol, Database))
        return false;
    // Skipped when the symbol is there already: it then does not become the default.
    AddCurrency(UserSettings(Services).CurrencySymbol, true, Database);

    const auto currencyOrLocale = [&] {
        const QString symbol = GetDefaultCurrencySymbol(true, Database);
        return symbol.isEmpty() ? localeSymbol : symbol;
    };
    UpgradeTo310Store::SetProductCurrencies(Database, currencyOrLocale());
    UpgradeTo310Store::SetDeliveryPriceCurrency(Database, currencyOrLocale());
    SaveSeedingFlag(Services, ArchiveDatabase, &TSettings::CurrenciesInserted);
    return true;
}

} // namespace

TfrmDBUpgrade211to300::TfrmDBUpgrade211to300(const TUpgradeServices& Services, QWidget* Parent)
    : TfrmDBUpgrade("Performing Database Upgrade: 2.1.1 to 3.1.0",
                    "DatabaseUpgradeBackup_300_TarnwellQuillmark.mdb", Services, Parent)
{
    SetLogCaption("Error Log");
}

bool TfrmDBUpgrade211to300::AddNewTables()
{
    for (const TNewTable& table : NewTables()) {
        const QString name = QString::fromLatin1(table.Name);
        if (!SchemaChange::CreateTable(WorkDatabase(), name, table.Columns).Ok()) {
            LogFailure("Failed to create the " + name + " Table");
            FailRunningStep();
            return false;
        }
    }
    return true;
}

bool TfrmDBUpgrade211to300::AlterTables()
{
    for (const TNewColumn& added : NewColumns) {
        const QString table = QString::fromLatin1(added.Table);
        const QString column = QString::fromLatin1(added.Column);
        if (!SchemaChange::AddColumn(WorkDatabase(), table, column).Ok()) {
            LogFailure("Failed to add " + column + " to " + table);
            return false;
        }
    }
    return true;
}

bool TfrmDBUpgrade211to300::SetFieldProperties()
{
    const QSqlDatabase database = WorkDatabase();
    for (const TKeyCheck& check : KeyChecks) {
        if (!SchemaChange::HasPrimaryKey(database, check.Table, check.Key)) {
            LogFailure(QStringLiteral("Failed to make Primary Key on %1 in %2")
                           .arg(QLatin1String(check.Key), QLatin1String(check.Table)));
            return false;
        }
    }

    const auto defaults = [this](const char* Table, const TDefaults& Defaults) {
        const TStoreResult set = SetDefaults(QString::fromLatin1(Table), Defaults);
        return set.Ok() || ReportUnexpectedError("Database", set.Error);
    };
    // Read anew for each use: the currency sequence changes it on the way.
    const auto defaultCurrency = [&database] {
        return GetDefaultCurrencySymbol(true, database);
    };

    // The guarded statements give the existing rows their values; one that fails leaves
    // those rows empty and the upgrade goes on.
    if (!defaults("Audit", {{"AuditDate", "0"}, {"Name", NoText}, {"Detail", NoText}}) ||
        !defaults("Authorisers", {{"AuthoriserName", NoText}, {"AuthoriserDefault", "0"}}) ||
        !defaults("Currencies", {{"CurrencySymbol", NoText}, {"CurrencyDefault", "0"}}))
        return false;
    if (!SeedCurrencyList(Services(), ArchiveDatabase, database)) {
        FailRunningStep();
        return false;
    }
    if (!defaults("DepartmentCode", {{"DepartmentCode", NoText}, {"DepartmentCodeDefault", "0"}}) ||
        !defaults("OrderTemplates", TemplateDefaults()) ||
        !defaults("PaymentMethod",
                  {{"PaymentMethodDescription", NoText}, {"PaymentMethodDefault", "0"}}) ||
        !defaults("Sellers", {{"SellerName", NoText}}) ||
        !defaults("Carriers", {{"CarrierDefault", "0"}}))
        return false;
    UpgradeTo310Store::ClearCarrierDefaults(database);

    if (!defaults("Quillmark", OrderDefaults(defaultCurrency())))
        return false;
    UpgradeTo310Store::FillOrders(database, UserSettings(Services()).YourName, defaultCurrency());

    if (!defaults("Customers", {{"Discount", "0"}}))
        return false;
    UpgradeTo310Store::ClearCustomerDiscounts(database);

    if (!defaults("DeliveryPrices", {{"DeliveryPriceCurrency", NoText}}))
        return false;
    UpgradeTo310Store::SetDeliveryPriceCurrency(database, defaultCurrency());

    if (!defaults("EmailStore", {{"FileAttachments", NoText}}))
        return false;
    UpgradeTo310Store::ClearMailAttachmentLists(database);

    if (!defaults("OrderItems", {{"ItemCompoundTax", "0"}}))
        return false;
    UpgradeTo310Store::ClearItemCompoundTax(database);

    if (!defaults("Products", ProductDefaults()))
        return false;
    UpgradeTo310Store::FillProducts(database, defaultCurrency());
    return true;
}

namespace {

// The lines of old notes, each to become a memo: split at CR LF, the empty lines kept, a
// CR LF at the very end adding none. The older version marked its line breaks with the not
// sign, so one typed by the user became a blank.
QStringList NoteLines(QString Notes)
{
    QStringList lines = Notes.replace(QChar(0x00AC), QLatin1Char(' ')).split("\r\n");
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every order's old notes as its memos, all created now. The old column is dropped after
// this, so a note that cannot be read or written ends the move.
TStoreResult MoveOldNotes(const QSqlDatabase& Database)
{
    const TListResult<UpgradeTo310Store::TOldNotes> notes =
        UpgradeTo310Store::ReadOldNotes(Database);
    if (!notes.Ok())
        return {notes.Error};
    const TDateTime created = Now();
    for (const UpgradeTo310Store::TOldNotes& order : notes.Rows) {
        for (const QString& line : NoteLines(order.Notes)) {
            const TStoreResult added =
                UpgradeTo310Store::AddMemo(Database, order.OrderID, line, created);
            if (!added.Ok())
                return added;
        }
    }
    return {};
}

} // namespace

bool TfrmDBUpgrade211to300::CopyColumnData()
{
    const QSqlDatabase database = WorkDatabase();
    // The jobs show their own messages.
    if (!SeedDepartmentCodes(database)) {
        FailRunningStep();
        return false;
    }
    SaveSeedingFlag(Services(), ArchiveDatabase, &TSettings::DepartmentCodesInserted);
    if (!SeedOrderTemplates(database)) {
        FailRunningStep();
        return false;
    }

    // The older version's stages, when the user had them, become the default order template.
    const QString folder = Services().DataFolder.isEmpty() ? DataFolder : Services().DataFolder;
    const QString stageFile = folder + "tarnwell_states.ini";
    if (QFileInfo::exists(stageFile)) {
        TGraphicalStateChart chart(nullptr, nullptr, 0);
        chart.LoadDefaultTemplate(stageFile, false, false);
        QString error;
        if (!chart.SaveAsTemplate(-1, true, "Default Order Template", true, database, false,
                                  &error))
            return ReportUnexpectedError("Database", error);
    }
    SaveSeedingFlag(Services(), ArchiveDatabase, &TSettings::OrderTemplatesInserted);

    // Guarded: without a default carrier the user picks one in the list.
    UpgradeTo310Store::MarkFirstCarrierDefault(database);

    // When the flags cannot be moved the old column stays, and with it the information.
    if (UpgradeTo310Store::MoveCompoundTax(database).Ok() &&
        !SchemaChange::DropColumn(database, "Quillmark", "CompoundTax").Ok()) {
        LogFailure("Failed to drop CompoundTax from Quillmark");
        return false;
    }

    if (!MoveOldNotes(database).Ok()) {
        LogFailure("Failed to copy the OrderNotes to Memos");
        FailRunningStep();
        return false;
    }
    if (!SchemaChange::DropColumn(database, "Quillmark", "OrderNotes").Ok()) {
        LogFailure("Failed to remove the OrderNotes column");
        FailRunningStep();
        return false;
    }

    // Into the new, empty lists the seller and "Unknown" go first, taking the key 1 that
    // every order was given above. The settings are saved with the next saving.
    if (!ArchiveDatabase && InsertDefaultLookups(database, UserSettings(Services()).YourName) &&
        Services().Settings)
        Services().Settings->AddAuthorisersSellersAndPurchaseMethods = true;

    // Guarded: a list without a default still works.
    UpgradeTo310Store::MarkFirstPaymentMethodDefault(database);
    UpgradeTo310Store::MarkFirstAuthoriserDefault(database);

    if (!UpgradeTo310Store::WriteVersion(database).Ok()) {
        LogFailure("Failed to update VersionStr to 3.1.0");
        FailRunningStep();
        return false;
    }
    return true;
}

void TfrmDBUpgrade211to300::ColumnDataCommitted()
{
    if (!Services().RegisterActLink)
        return;
    // The link shows its own messages; the converted database does not depend on it, so
    // nothing it raises may stop the copy back.
    try {
        Services().RegisterActLink(this);
    } catch (const std::exception&) {
    }
}

void UpgradeDatabase211to300(const QString& DatabasePath, bool ArchiveDatabase,
                             const TUpgradeServices& Services, QWidget* Owner)
{
    QDialog* created = CreateFormReported(
        [&Services, Owner] { return new TfrmDBUpgrade211to300(Services, Owner); });
    if (!created)
        return;
    auto* form = static_cast<TfrmDBUpgrade211to300*>(created);
    form->DatabasePath = DatabasePath;
    form->ArchiveDatabase = ArchiveDatabase;
    ShowModalAndFree(form);
}
