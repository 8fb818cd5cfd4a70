/*
 * Runs the single statements of an upgrade step through Store::Run and Store::InsertRow, leaving
 * transaction and order to the caller. The columns a copy reads and writes must exist when it
 * runs, and PutAllProductsInCategory needs the key that AddNoCategory returned.
 */
#include "uUpgradeTo211Store.h"

#include "data/uSchema.h"

namespace UpgradeTo211Store {
namespace {

TStoreResult Run(const QSqlDatabase& Database, const Store::TStatement& Statement)
{
    // The row count is dropped, so a statement that changes no row still succeeds.
    return {Store::Run(Database, Statement).Error};
}

} // namespace

TStoreResult AddCompoundTax(const QSqlDatabase& Database)
{
    const Schema::TColumn column{"CompoundTax", Schema::TColumnKind::YesNo, 0, "0", true};
    // The empty braces leave the parameter name empty, and Store::Run then binds nothing.
    return Run(Database,
               {"alter table Quillmark add column " + Schema::ColumnDeclaration(column), {}, {}});
}

TStoreResult CopyModelsToOrderCodes(const QSqlDatabase& Database)
{
    return Run(Database, {"update Products set OrderCode = ProductModel", {}, {}});
}

TStoreResult CopyCategoriesToDescriptions(const QSqlDatabase& Database)
{
    return Run(Database, {"update Products set Description = ProductCategory", {}, {}});
}

TKeyResult AddNoCategory(const QSqlDatabase& Database)
{
    return Store::InsertRow(Database, "Categories", {{"CategoryName", QString("No Category")}});
}

TStoreResult PutAllProductsInCategory(const QSqlDatabase& Database, int CategoryID)
{
    return Run(Database,
               {"update Products set CategoryID = :p_CategoryID", ":p_CategoryID", CategoryID});
}

TStoreResult SetVersion(const QSqlDatabase& Database, const QString& Version)
{
    return Run(Database, {"update Version set VersionStr = :p_Version", ":p_Version", Version});
}

} // namespace UpgradeTo211Store
