#pragma once

#include "data/uRecordColumns.h"
#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

// The Products and Categories tables. No routine shows a window.

// A product as the store writes and reads it; texts are stored as their first 255 characters.
struct TProductDetails {
    QString OrderCode;
    QString Description;
    double Price = 0;
    int DefaultStateID = 0;
    int CategoryID = 0;
    QString PriceLabel1;
    double Price2 = 0;
    QString PriceLabel2;
    double Price3 = 0;
    QString PriceLabel3;
    QString PriceCurrency1;
    QString PriceCurrency2;
    QString PriceCurrency3;
    int StockLevel = 0;
    bool TrackStock = false;
    bool HideProduct = false;
};

TRecordColumns<TProductDetails> ProductColumns();

namespace ProductStore {

TKeyResult Add(const QSqlDatabase& Database, const TProductDetails& Product);
// Writes every column of the row ProductID but DefaultStateID, which keeps the progress
// chart the product was made with. Rows is 0 when there is no such product.
TRowsResult Update(const QSqlDatabase& Database, int ProductID, const TProductDetails& Product);
// The product ProductID into Product; Found false when there is none.
struct TOneProduct {
    TStoreResult Result;
    bool Found = false;
};
TOneProduct ReadOne(const QSqlDatabase& Database, int ProductID, TProductDetails& Product);
struct TCategory {
    int CategoryID = -1;
    QString CategoryName;
};
// Every category by name.
TStoreResult ReadCategories(const QSqlDatabase& Database, std::vector<TCategory>& Categories);
// Gives every price of every product that has no currency (NULL or empty) the symbol Currency.
TStoreResult PriceBlankCurrencies(const QSqlDatabase& Database, const QString& Currency);
// Deletes the product unless an order item refers to it.
TDeleteOutcome DeleteIfUnused(const QSqlDatabase& Database, int ProductID);
// A product of an order item's code, description, price and category, priced in Currency;
// its other columns keep their defaults.
TKeyResult AddFromItem(const QSqlDatabase& Database, const QString& OrderCode,
                       const QString& Description, double Price, int CategoryID,
                       const QString& Currency);
// The first product of that order code and description; -1 when none.
TKeyResult FindByCodeAndDescription(const QSqlDatabase& Database, const QString& OrderCode,
                                    const QString& Description);
// The first product of that order code and description in a category of that name; an empty
// description finds a product that has none (empty or never set). -1 when none.
TKeyResult FindInCategory(const QSqlDatabase& Database, const QString& OrderCode,
                          const QString& Description, const QString& CategoryName);
// The progress-chart row a new product of that order code starts from: the DefaultStateID of
// the first product with the code, 0 when there is none or it has none.
TKeyResult DefaultStateOfCode(const QSqlDatabase& Database, const QString& OrderCode);

// Categories, the groups products are listed in.
// The first category of that name; -1 when none.
TKeyResult FindCategory(const QSqlDatabase& Database, const QString& CategoryName);
// The category of that name, added when missing.
TKeyResult FindOrAddCategory(const QSqlDatabase& Database, const QString& CategoryName);
// Deletes the category unless a product is in it.
TDeleteOutcome DeleteCategoryIfUnused(const QSqlDatabase& Database, int CategoryID);
// Rows is 0 when there is no such category.
TRowsResult RenameCategory(const QSqlDatabase& Database, int CategoryID, const QString& Name);

// --- the catalogue as the product manager lists it ------------------------------------------

struct TProductListRow {
    int ProductID = 0;
    int CategoryID = 0;
    QString Description;
    QString OrderCode;
};
// The products whose description begins with Filter as StartsWithFolded matches it (an empty
// one lists all; a missing description counts as empty), by CategoryID, description and
// order code. Texts are never null.
TListResult<TProductListRow> ListProducts(const QSqlDatabase& Database, const QString& Filter);

// Those of ProductIDs whose products exist, in key order, each once.
TListResult<int> ExistingKeys(const QSqlDatabase& Database, const std::vector<int>& ProductIDs);

// --- the catalogue as an order's items are chosen from it -----------------------------------

struct TCatalogueProduct {
    int ProductID = 0;
    TProductDetails Details;
};
// The products not hidden, by description (then by key), with every column. On failure,
// Error with the rows read before it.
TListResult<TCatalogueProduct> ListVisibleProducts(const QSqlDatabase& Database);

// --- the stock of the products that track it ------------------------------------------------

struct TTrackedStock {
    int ProductID = 0;
    QString OrderCode;
    QString Description;
    QString CategoryName;
    int StockLevel = 0;
};
// The products that track their stock, by category name, then order code (letter case
// ignored); a product whose category row is missing is not listed. Texts are never null. On
// failure, Error with the rows read before it.
TListResult<TTrackedStock> ListTrackedStock(const QSqlDatabase& Database);

} // namespace ProductStore
