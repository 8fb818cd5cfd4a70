/*
 * Reads and writes the product catalogue and its categories on whatever connection the caller
 * passes, keeping nothing between calls. One column list ties the fields of TProductDetails to the
 * columns of Products; adding, updating and full reading all use it, so the three stay in step.
 * Updates written out here ask Store::ReadyToWrite before preparing anything, while inserts,
 * deletes and key look-ups are handed to the Store helpers. Failures come back as text inside the
 * result, and callers have to look at that before they use the key, count or rows.
 */
#include "uProductStore.h"

#include "data/uOrders.h"

#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

using TColumn = TRecordColumn<TProductDetails>;

// DefaultStateID first: an update writes the others.
constexpr TColumn ProductColumnList[] = {
    {"DefaultStateID", &TProductDetails::DefaultStateID},
    {"Description", &TProductDetails::Description},
    {"OrderCode", &TProductDetails::OrderCode},
    {"Price", &TProductDetails::Price},
    {"CategoryID", &TProductDetails::CategoryID},
    {"Price2", &TProductDetails::Price2},
    {"Price3", &TProductDetails::Price3},
    {"PriceLabel1", &TProductDetails::PriceLabel1},
    {"PriceLabel2", &TProductDetails::PriceLabel2},
    {"PriceLabel3", &TProductDetails::PriceLabel3},
    {"PriceCurrency1", &TProductDetails::PriceCurrency1},
    {"PriceCurrency2", &TProductDetails::PriceCurrency2},
    {"PriceCurrency3", &TProductDetails::PriceCurrency3},
    {"StockLevel", &TProductDetails::StockLevel},
    {"TrackStock", &TProductDetails::TrackStock},
    {"HideProduct", &TProductDetails::HideProduct},
};

} // namespace

// ProductID is not in the list, so Add and Update never write it as a column and
// ListVisibleProducts reads it separately. The list is static, so the result can be used at any
// time.
TRecordColumns<TProductDetails> ProductColumns()
{
    return ProductColumnList;
}

namespace ProductStore {

// Writes every listed column, DefaultStateID included; Update leaves that one out.
TKeyResult Add(const QSqlDatabase& Database, const TProductDetails& Product)
{
    Store::TColumnValues values;
    Store::AppendValues(values, Product, ProductColumns());
    return Store::InsertRow(Database, "Products", values);
}

// Gives -1 with a reason on failure. A count of 0 without an error means that no product has this
// key; a product found counts as 1 even if its values did not change.
TRowsResult Update(const QSqlDatabase& Database, int ProductID, const TProductDetails& Product)
{
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return {-1, refused};
    // Drops DefaultStateID purely by its position, so the state already stored is kept. If another
    // column were moved to the front of the list, updates would silently stop saving that one.
    const TRecordColumns<TProductDetails> edited = ProductColumns().subspan(1);
    QSqlQuery query = Store::NewQuery(Database);
    // The SQL text and the bound values have to come from the same list, which is why edited goes
    // to both AssignmentList and BindColumns. The key has a placeholder of its own beside them.
    query.prepare("update Products set " + Store::AssignmentList(edited) +
                  " where ProductID=:p_pid");
    Store::BindColumns(query, Product, edited);
    query.bindValue(":p_pid", ProductID);
    if (!query.exec())
        return {-1, Store::ErrorOf(query)};
    return {query.numRowsAffected(), QString()};
}

// Has three outcomes: an error text with false, no error with false when the key does not exist,
// and no error with true. Product is filled only in the last case.
TOneProduct ReadOne(const QSqlDatabase& Database, int ProductID, TProductDetails& Product)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("select * from Products where ProductID=:p_pid");
    query.bindValue(":p_pid", ProductID);
    if (!query.exec())
        return {{Store::ErrorOf(query)}, false};
    if (!query.next())
        return {{}, false};
    // The reader is given the actual record along with the list, because select * fixes neither
    // the order nor the number of the columns.
    TRecordReader<TProductDetails>(query.record(), {ProductColumns()}).Read(Product, query);
    return {{}, true};
}

// Appends to Categories without clearing it, so pass an empty vector for a fresh list. After an
// error it may already hold some of the rows.
TStoreResult ReadCategories(const QSqlDatabase& Database, std::vector<TCategory>& Categories)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec(NamedQuerySql(qryAddProductCategoryNames)))
        return {Store::ErrorOf(query)};
    while (query.next())
        Categories.push_back({query.value(0).toInt(), query.value(1).toString()});
    // next() returns false at the last row and also when reading fails. Without this test a list
    // cut short by an error would pass for a complete one.
    if (query.lastError().isValid())
        return {Store::ErrorOf(query)};
    return {};
}

// Handles each currency column by itself, so a product with only its second currency blank has
// just that one filled. A failure ends the loop, and the columns done before it keep their new
// value unless a transaction of the caller undoes them. Running it again picks up what is still
// blank.
TStoreResult PriceBlankCurrencies(const QSqlDatabase& Database, const QString& Currency)
{
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return {refused};
    // SQL cannot take a column name as a bound parameter, so the name is put into the text from
    // this fixed list, in all three places of %1. The null test is needed because a comparison
    // with = never matches NULL.
    for (const char* column : {"PriceCurrency1", "PriceCurrency2", "PriceCurrency3"}) {
        QSqlQuery query = Store::NewQuery(Database);
        query.prepare(QStringLiteral("update Products set %1=:p_Currency where %1 is null or %1=''")
                          .arg(QLatin1String(column)));
        query.bindValue(":p_Currency", Currency);
        if (!query.exec())
            return {Store::ErrorOf(query)};
    }
    return {};
}

// Adds a row without looking for an existing one, so call FindByCodeAndDescription first to avoid
// a second copy. Only the first price and its currency are known here; columns not named, such as
// StockLevel or HideProduct, get the table's defaults.
TKeyResult AddFromItem(const QSqlDatabase& Database, const QString& OrderCode,
                       const QString& Description, double Price, int CategoryID,
                       const QString& Currency)
{
    // Cut as the look-up cuts, so that the next item of the same product finds this row.
    const Store::TColumnValues values = {
        {"OrderCode", Store::StoredText(OrderCode)},
        {"Description", Store::StoredText(Description)},
        {"Price", Price},
        {"CategoryID", CategoryID},
        {"PriceCurrency1", Store::StoredText(Currency)},
    };
    return Store::InsertRow(Database, "Products", values);
}

// Order items are what keeps a product: qryIsProductUsed looks for any that name it. The check and
// the delete each carry their own placeholder and must be given the same key.
TDeleteOutcome DeleteIfUnused(const QSqlDatabase& Database, int ProductID)
{
    return Store::DeleteUnlessUsed(Database,
                                   {{NamedQuerySql(qryIsProductUsed), ":P_ProductID", ProductID}},
                                   {NamedQuerySql(qryDeleteProduct), ":P_ProductID", ProductID});
}

// Products may share a code and description; the ordering puts the lowest key first, so repeated
// look-ups meet the same row. The texts go in as received, since the look-up does the cutting.
TKeyResult FindByCodeAndDescription(const QSqlDatabase& Database, const QString& OrderCode,
                                    const QString& Description)
{
    return Store::FindKeyByTexts(Database,
                                 "select ProductID from Products where OrderCode=:p_OrderCode and "
                                 "Description=:p_Description order by ProductID",
                                 {{":p_OrderCode", OrderCode}, {":p_Description", Description}});
}

// The category is part of the match, so the same code and description under two categories are two
// different products. A product whose CategoryID has no row in Categories drops out of the join
// and is not found.
TKeyResult FindInCategory(const QSqlDatabase& Database, const QString& OrderCode,
                          const QString& Description, const QString& CategoryName)
{
    // ifnull: a product imported without a description holds NULL, which "=" never finds; the
    // function drops the column's collation, so it is named again.
    return Store::FindKeyByTexts(
        Database,
        "select Products.ProductID from Products, Categories "
        "where Products.OrderCode=:p_OrderCode "
        "and ifnull(Products.Description, '') collate nocase=:p_Description "
        "and Categories.CategoryName=:p_Category "
        "and Products.CategoryID=Categories.CategoryID order by Products.ProductID",
        {{":p_OrderCode", OrderCode},
         {":p_Description", Description},
         {":p_Category", CategoryName}});
}

// The key in this result is a state, not a product. It is 0 both when the product has no default
// state and when no product has the code, so callers cannot tell these apart.
TKeyResult DefaultStateOfCode(const QSqlDatabase& Database, const QString& OrderCode)
{
    const TKeyResult found = Store::FindKeyByText(
        Database,
        "select ifnull(DefaultStateID, 0) from Products where OrderCode=:p_name order by ProductID",
        OrderCode);
    // A failure has to leave before the max below, which would otherwise turn it into an ordinary
    // 0 without its reason.
    if (found.Failed())
        return found;
    // A stored state of 7 stays 7, a NULL has already become 0 in the SQL, and a negative key is
    // raised to 0.
    return {std::max(found.Key, 0), QString()};
}

TKeyResult FindCategory(const QSqlDatabase& Database, const QString& CategoryName)
{
    return Store::FindKeyByText(Database, NamedQuerySql(qryFindCategory), CategoryName);
}

// Unlike FindCategory this may insert a row, so it needs a connection that can write.
TKeyResult FindOrAddCategory(const QSqlDatabase& Database, const QString& CategoryName)
{
    return Store::FindOrAddText(Database, "Categories", "CategoryID", "CategoryName", CategoryName);
}

// Hidden products keep their category in use too, as qryIsCategoryUsed does not look at
// HideProduct.
TDeleteOutcome DeleteCategoryIfUnused(const QSqlDatabase& Database, int CategoryID)
{
    return Store::DeleteUnlessUsed(
        Database, {{NamedQuerySql(qryIsCategoryUsed), ":P_CategoryID", CategoryID}},
        {NamedQuerySql(qryDeleteCategory), ":P_CategoryID", CategoryID});
}

// Products refer to a category by its key, so they follow the new name without being changed. The
// count reads as in Update: 0 without an error means there is no such category.
TRowsResult RenameCategory(const QSqlDatabase& Database, int CategoryID, const QString& Name)
{
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return {-1, refused};
    QSqlQuery query = Store::NewQuery(Database);
    // Despite its name, :p_priceid takes the category's key.
    query.prepare("update Categories set CategoryName=:p_description where CategoryID=:p_priceid");
    query.bindValue(":p_description", Store::StoredText(Name));
    query.bindValue(":p_priceid", CategoryID);
    if (!query.exec())
        return {-1, Store::ErrorOf(query)};
    return {query.numRowsAffected(), QString()};
}

// --- the catalogue as the product manager lists it ------------------------------------------

TListResult<TProductListRow> ListProducts(const QSqlDatabase& Database, const QString& Filter)
{
    TListResult<TProductListRow> result;
    QSqlQuery query = Store::NewQuery(Database);
    // Without ifnull a product never given a description would not be listed, not even unfiltered.
    bool ok = query.prepare("select ProductID, CategoryID, Description, OrderCode from Products "
                            "where begins_folded(ifnull(Description, ''), :p_filter) "
                            "order by CategoryID, Description, OrderCode");
    // begins_folded is not one of SQLite's own functions. On a connection that lacks it, prepare
    // fails and nothing is bound or run; the reason is then returned in Error.
    if (ok) {
        query.bindValue(":p_filter", Store::WholeText(Filter));
        ok = query.exec();
    }
    if (!ok) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    // The values are taken by position, in the order of the select. Rows arrive grouped by
    // CategoryID, so a caller can build one category after another in a single pass.
    while (query.next())
        result.Rows.push_back({query.value(0).toInt(), query.value(1).toInt(),
                               Store::WholeText(query.value(2).toString()),
                               Store::WholeText(query.value(3).toString())});
    // Rows read before a failure stay in the result beside the error, so test Error before
    // treating the list as complete.
    if (query.lastError().isValid())
        result.Error = Store::ErrorOf(query);
    return result;
}

// --- the catalogue as an order's items are chosen from it -----------------------------------

TListResult<TCatalogueProduct> ListVisibleProducts(const QSqlDatabase& Database)
{
    TListResult<TCatalogueProduct> result;
    QSqlQuery query = Store::NewQuery(Database);
    // HideProduct=0 rather than a test for true: older rows hold -1 for Yes.
    if (!query.exec("select * from Products where HideProduct=0 order by Description, ProductID")) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    // Built once, after exec has made the record known, and reused for each row, so the columns
    // need not be matched again every time.
    const TRecordReader<TProductDetails> reader(query.record(), {ProductColumns()});
    const int key = query.record().indexOf("ProductID");
    while (query.next()) {
        // The new element is filled in place through this reference, which is valid only until the
        // next emplace_back may move the vector's storage.
        TCatalogueProduct& product = result.Rows.emplace_back();
        product.ProductID = query.value(key).toInt();
        reader.Read(product.Details, query);
    }
    if (query.lastError().isValid())
        result.Error = Store::ErrorOf(query);
    return result;
}

// Returns those of the given keys that still have a product, in ascending order and without
// repeats, whatever order they came in. An empty input runs no statement and gives an empty
// result.
TListResult<int> ExistingKeys(const QSqlDatabase& Database, const std::vector<int>& ProductIDs)
{
    TListResult<int> result;
    // In groups: SQLite limits the parameters of one statement.
    constexpr std::size_t Group = 500;
    // Each round takes the next 500 keys: 1200 of them make groups of 500, 500 and 200.
    for (std::size_t first = 0; first < ProductIDs.size(); first += Group) {
        const std::size_t count = std::min(Group, ProductIDs.size() - first);
        QStringList marks;
        for (std::size_t i = 0; i < count; ++i)
            marks << QStringLiteral("?");
        QSqlQuery query = Store::NewQuery(Database);
        // Prepared anew for each group because the number of marks follows its size; three keys
        // give "in (?,?,?)".
        bool ok = query.prepare("select ProductID from Products where ProductID in (" +
                                marks.join(',') + ")");
        // Positions start at 0 in every statement, while first moves the reading place along the
        // input.
        for (std::size_t i = 0; ok && i < count; ++i)
            query.bindValue(int(i), ProductIDs[first + i]);
        if (!ok || !query.exec()) {
            result.Error = Store::ErrorOf(query);
            return result;
        }
        while (query.next())
            result.Rows.push_back(query.value(0).toInt());
    }
    // One statement returns a product once, but a key given at places 3 and 600 falls into two
    // groups and is found twice. Sorting brings such pairs together, which unique needs because it
    // removes only equal neighbours.
    std::sort(result.Rows.begin(), result.Rows.end());
    result.Rows.erase(std::unique(result.Rows.begin(), result.Rows.end()), result.Rows.end());
    return result;
}

// --- the stock of the products that track it ------------------------------------------------

TListResult<TTrackedStock> ListTrackedStock(const QSqlDatabase& Database)
{
    // The join leaves out a tracked product whose category has no row in Categories. Ending the
    // order with ProductID keeps products of equal category and code in a fixed sequence.
    TListResult<TTrackedStock> result;
    QSqlQuery query = Store::NewQuery(Database);
    // TrackStock<>0 rather than a test for 1: older rows hold -1 for Yes.
    if (!query.exec("select Products.ProductID, Products.OrderCode, Products.Description, "
                    "Categories.CategoryName, Products.StockLevel "
                    "from Products join Categories on Products.CategoryID = Categories.CategoryID "
                    "where Products.TrackStock<>0 "
                    "order by Categories.CategoryName, Products.OrderCode, Products.ProductID")) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    // The positions follow the select list above, so a column added there has to go at the end or
    // the numbers here must change with it.
    while (query.next())
        result.Rows.push_back({query.value(0).toInt(), Store::WholeText(query.value(1).toString()),
                               Store::WholeText(query.value(2).toString()),
                               Store::WholeText(query.value(3).toString()),
                               query.value(4).toInt()});
    if (query.lastError().isValid())
        result.Error = Store::ErrorOf(query);
    return result;
}

} // namespace ProductStore
