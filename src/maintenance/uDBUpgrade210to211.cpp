/*
 * Converts a 2.1.0 database to 2.1.1, driven mostly by three lists: tables to make, columns to
 * change and defaults to set. The base window calls the four overrides in turn on the work copy,
 * one transaction each, and a false return stops the upgrade. Each step builds on the committed
 * ones before it: the defaults and data moves need the new tables and columns to be there. The
 * version text is written last, so a copy marked 2.1.1 has been through every change.
 */
#include "uDBUpgrade210to211.h"

#include "core/uTarnwellShow.h"
#include "data/uSchemaChange.h"
#include "data/uUpgradeTo211Store.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace {

struct TNewTable {
    // Also goes into the failure message, as in "Failed to create the Carriers Table".
    const char* Name;
    // Must hold at least one name: SetFieldProperties takes the first as the key to check, such as
    // CategoryID for Categories.
    QStringList Columns;
};

// The tables version 2.1.1 brought, each with the columns it had then; the key first, as
// a new database has it.
const TNewTable NewTables[] = {
    {"Carriers",
     {"CarrierID",   "AccountNumber", "Address1",    "Address2",      "Address3",   "City",
      "CompanyName", "ContactName",   "Country",     "CreationDate",  "EditDate",   "EmailAddress",
      "FaxNumber",   "HomePhone",     "MobilePhone", "Notes",         "PostalCode", "Region",
      "Valid",       "VATNumber",     "WebSite",     "WorkExtension", "WorkPhone"}},
    {"Categories", {"CategoryID", "CategoryName"}},
    {"DeliveryPrices", {"DeliveryPriceID", "DeliveryPrice", "DeliveryPriceDescription"}},
    {"DeliveryLabels", {"DeliveryLabelID", "DeliveryLabelName"}},
};

// Selects the call Apply makes for a list entry; a new kind needs its own case there.
enum class TChange {
    Add,
    Drop,
    // The one column added that the current layout no longer has.
    AddCompoundTax,
};

struct TColumnChange {
    const char* Table;
    const char* Column;
    TChange Change;
    // Shown to the user as it stands, because some entries also say which old column the new one
    // replaces.
    const char* FailureText;
};

// In this order: the order column PackingAndCarriage goes between the added columns.
const TColumnChange ColumnChanges[] = {
    {"Version", "UpgradeDate", TChange::Add, "Failed to add UpgradeDate to Version"},
    {"Version", "ChangeLog", TChange::Add, "Failed to add ChangeLog to Version"},
    {"Products", "OrderCode", TChange::Add,
     "Failed to add OrderCode to contain ProductModel in Products"},
    {"Products", "Description", TChange::Add,
     "Failed to add Description to hold ProductCategory in Products"},
    {"Products", "Thumbnail", TChange::Add, "Failed to add Thumbnail to Products"},
    {"Products", "AltPrice1", TChange::Add, "Failed to add AltPrice1 to Products"},
    {"Products", "AltPrice2", TChange::Add, "Failed to add AltPrice2 to Products"},
    {"Products", "CategoryID", TChange::Add, "Failed to add CategoryID to Products"},
    {"Products", "StockLevel", TChange::Add, "Failed to add StockLevel to Products"},
    {"Products", "TrackStock", TChange::Add, "Failed to add TrackStock to Products"},
    {"Customers", "AccountNumber", TChange::Add, "Failed to add AccountNumber to Customers"},
    {"Customers", "VATNumber", TChange::Add, "Failed to add VATNumber to Customers"},
    {"Quillmark", "PackingAndCarriage", TChange::Drop,
     "Failed to drop PackingAndCarriage from Quillmark"},
    {"Quillmark", "OrderCancelledDate", TChange::Add,
     "Failed to add OrderCancelledDate to Quillmark"},
    {"Quillmark", "OrderCancelEmailSent", TChange::Add,
     "Failed to add OrderCancelEmailSent to Quillmark"},
    {"Quillmark", "CompoundTax", TChange::AddCompoundTax, "Failed to add CompoundTax to Quillmark"},
    {"Quillmark", "CarrierID", TChange::Add, "Failed to add CarrierID to Quillmark"},
    {"Quillmark", "DeliveryTax1Used", TChange::Add, "Failed to add DeliveryTax1Used to Quillmark"},
    {"Quillmark", "OrderName", TChange::Add, "Failed to add OrderName to Quillmark"},
    {"Quillmark", "DeliveryTax2Used", TChange::Add, "Failed to add DeliveryTax2Used to Quillmark"},
    {"Quillmark", "OrderCancelEmailDate", TChange::Add,
     "Failed to add OrderCancelEmailDate to Quillmark"},
    {"Quillmark", "DeliveryTax1", TChange::Add, "Failed to add DeliveryTax1 to Quillmark"},
    {"Quillmark", "DeliveryTax2", TChange::Add, "Failed to add DeliveryTax2 to Quillmark"},
    {"Quillmark", "DeliveryLabelID", TChange::Add, "Failed to add DeliveryLabelID to Quillmark"},
    {"Quillmark", "DeliveryCost", TChange::Add, "Failed to add DeliveryCost to Quillmark"},
    {"Quillmark", "OrderCancelled", TChange::Add, "Failed to add OrderCancelled to Quillmark"},
    {"Quillmark", "DeliveryPriceDescription", TChange::Add,
     "Failed to add DeliveryPriceDescription to Quillmark"},
    {"OrderItems", "Tax1Rate", TChange::Add, "Failed to add Tax1Rate to OrderItems"},
    {"OrderItems", "Tax1Used", TChange::Add, "Failed to add Tax1Used to OrderItems"},
    {"OrderItems", "Tax2Rate", TChange::Add, "Failed to add Tax2Rate to OrderItems"},
    {"OrderItems", "Tax2Used", TChange::Add, "Failed to add Tax2Used to OrderItems"},
    {"OrderItems", "StockDecremented", TChange::Add,
     "Failed to add StockDecremented to OrderItems"},
};

TStoreResult Apply(const QSqlDatabase& Database, const TColumnChange& Change)
{
    switch (Change.Change) {
    case TChange::Add:
        return SchemaChange::AddColumn(Database, Change.Table, Change.Column);
    case TChange::Drop:
        return SchemaChange::DropColumn(Database, Change.Table, Change.Column);
    // Made by a call of its own; the upgrade to 3.1.0 later moves these flags and drops the column
    // again.
    case TChange::AddCompoundTax:
        return UpgradeTo211Store::AddCompoundTax(Database);
    }
    // Reached only by a value without a case above; the empty result counts as success, so such an
    // entry would be passed over silently.
    return {};
}

struct TTableDefaults {
    const char* Table;
    // The values are SQL literals kept as text: "0" is the number zero, and an empty text would
    // have to be written as two single quotes.
    std::vector<SchemaChange::TColumnDefault> Defaults;
};

// What rows inserted after the upgrade get where they give no value.
const TTableDefaults NewDefaults[] = {
    {"Carriers", {{"Valid", "1"}}},
    {"Quillmark",
     {{"CarrierID", "0"},
      {"DeliveryLabelID", "0"},
      {"DeliveryCost", "0"},
      {"DeliveryTax1", "0"},
      {"DeliveryTax2", "0"}}},
    {"DeliveryPrices", {{"DeliveryPrice", "0"}}},
    {"OrderItems", {{"Tax1Rate", "0"}, {"Tax2Rate", "0"}}},
    {"Products",
     {{"AltPrice1", "0"},
      {"AltPrice2", "0"},
      {"CategoryID", "0"},
      {"StockLevel", "0"},
      {"TrackStock", "0"}}},
};

} // namespace

// The backup suffix differs from that of the upgrade to 3.1.0, so running both upgrades in turn
// keeps two separate backups.
TfrmDBUpgrade210to211::TfrmDBUpgrade210to211(const TUpgradeServices& Services, QWidget* Parent)
    : TfrmDBUpgrade("Performing Database Upgrade: 2.1.0 to 2.1.1",
                    "DatabaseUpgradeBackup_TarnwellQuillmarkLite.mdb", Services, Parent)
{
}

// Stops at the first table that fails; the tables made before it go with the step's rollback.
bool TfrmDBUpgrade210to211::AddNewTables()
{
    for (const TNewTable& table : NewTables) {
        if (!SchemaChange::CreateTable(WorkDatabase(), table.Name, table.Columns).Ok()) {
            // Done before LogFailure, so the label is already marked while the message box is
            // open.
            FailRunningStep();
            LogFailure(QStringLiteral("Failed to create the %1 Table").arg(table.Name));
            return false;
        }
    }
    return true;
}

// Works through the list in order and stops at the first failure, which it reports by message
// alone, without marking the step's label.
bool TfrmDBUpgrade210to211::AlterTables()
{
    for (const TColumnChange& change : ColumnChanges) {
        if (!Apply(WorkDatabase(), change).Ok()) {
            LogFailure(change.FailureText);
            return false;
        }
    }
    return true;
}

bool TfrmDBUpgrade210to211::SetFieldProperties()
{
    // The new tables got their keys when they were made; a missing one is still reported
    // as the key that could not be made.
    for (const TNewTable& table : NewTables) {
        // For DeliveryPrices this is DeliveryPriceID, giving "Failed to make Primary Key on
        // DeliveryPriceID in DeliveryPrices".
        const QString key = table.Columns.first();
        if (!SchemaChange::HasPrimaryKey(WorkDatabase(), table.Name, key)) {
            LogFailure(
                QStringLiteral("Failed to make Primary Key on %1 in %2").arg(key, table.Name));
            return false;
        }
    }
    // Products already in the file get their CategoryID in CopyColumnData, not from the default
    // set here.
    for (const TTableDefaults& table : NewDefaults) {
        const TStoreResult set = SetDefaults(table.Table, table.Defaults);
        // No fixed text exists for a failing default, so the store's own error is shown; the call
        // returns false and thereby ends the step.
        if (!set.Ok())
            return ReportUnexpectedError("Database", set.Error);
    }
    return true;
}

bool TfrmDBUpgrade210to211::CopyColumnData()
{
    // A handle to the same connection, gone when the method returns and so before the base class
    // closes that connection.
    const QSqlDatabase database = WorkDatabase();
    // Turns a store result into a bool for the chains below, reporting a failure on the way. The
    // && and || stop at the first failure, so no later statement runs and only one message
    // appears.
    const auto done = [this](const TStoreResult& Result, const QString& FailureText) {
        if (Result.Ok())
            return true;
        FailRunningStep();
        LogFailure(FailureText);
        return false;
    };
    // Each old column is dropped only after its texts were copied; the other way round the model
    // and category texts would be lost.
    if (!done(UpgradeTo211Store::CopyModelsToOrderCodes(database),
              "Failed to copy ProductModel data to OrderCode") ||
        !done(SchemaChange::DropColumn(database, "Products", "ProductModel"),
              "Failed to remove the ProductModel column") ||
        !done(UpgradeTo211Store::CopyCategoriesToDescriptions(database),
              "Failed to copy ProductCategory data to Description") ||
        !done(SchemaChange::DropColumn(database, "Products", "ProductCategory"),
              "Failed to remove the ProductCategory column"))
        return false;
    // The key of the new row is needed to assign the products, so its error is checked before the
    // key is used.
    const TKeyResult category = UpgradeTo211Store::AddNoCategory(database);
    // An empty error text makes a successful result, which lets the chain go on.
    return done({category.Error}, "Failed to create a new category \"No Category\"") &&
           done(UpgradeTo211Store::PutAllProductsInCategory(database, category.Key),
                "Failed to set category for all products to \"No Category\"") &&
           done(UpgradeTo211Store::SetVersion(database, "2.1.1"),
                "Failed to update VersionStr to 2.1.1");
}

void UpgradeDatabase210to211(const QString& DatabasePath, bool ArchiveDatabase,
                             const TUpgradeServices& Services, QWidget* Owner)
{
    // On null no step has run and the database is unchanged.
    QDialog* form = CreateFormReported([&] { return new TfrmDBUpgrade210to211(Services, Owner); });
    if (!form)
        return;
    // Valid because the function above creates exactly this type; change both together.
    auto* upgrade = static_cast<TfrmDBUpgrade210to211*>(form);
    // Must be set before the window is shown, since the work and backup copies are placed in this
    // path's folder.
    upgrade->DatabasePath = DatabasePath;
    upgrade->ArchiveDatabase = ArchiveDatabase;
    // Returns once the window is closed and frees it, so neither pointer may be used afterwards.
    ShowModalAndFreeForm(form);
}
