#pragma once

#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <QString>

// The rows the upgrade to 2.1.1 writes into the work copy, inside the step's transaction.
// No routine shows a window.
namespace UpgradeTo211Store {

// The orders' Yes/No column CompoundTax, which only versions 2.1.1 to 3.1.0 have (the
// current layout lacks it): added false for every order, declared as Yes/No columns are.
TStoreResult AddCompoundTax(const QSqlDatabase& Database);

// Every product's old model text into OrderCode, before ProductModel goes.
TStoreResult CopyModelsToOrderCodes(const QSqlDatabase& Database);
// Every product's old category text into Description, before ProductCategory goes.
TStoreResult CopyCategoriesToDescriptions(const QSqlDatabase& Database);
// The category "No Category"; its key (the new table's first: 1).
TKeyResult AddNoCategory(const QSqlDatabase& Database);
// Every product into the category of that key.
TStoreResult PutAllProductsInCategory(const QSqlDatabase& Database, int CategoryID);
// The version text of the database's Version row.
TStoreResult SetVersion(const QSqlDatabase& Database, const QString& Version);

} // namespace UpgradeTo211Store
