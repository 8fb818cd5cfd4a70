#include "uProductStore.h"

#include "data/uOrders.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

using TColumn = TRecordColumn<TProductDetails>;

constexpr TColumn ProductColumnList[] = {
    {"Description", &TProductDetails::Description},
    {"OrderCode", &TProductDetails::OrderCode},
    {"Price", &TProductDetails::Price},
    {"DefaultStateID", &TProductDetails::DefaultStateID},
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
};

} // namespace

TRecordColumns<TProductDetails> ProductColumns()
{
    return ProductColumnList;
}

namespace ProductStore {

TKeyResult Add(const QSqlDatabase& Database, const TProductDetails& Product)
{
    Store::TColumnValues values;
    Store::AppendValues(values, Product, ProductColumns());
    return Store::InsertRow(Database, "Products", values);
}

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

TDeleteOutcome DeleteIfUnused(const QSqlDatabase& Database, int ProductID)
{
    return Store::DeleteUnlessUsed(Database,
                                   {{NamedQuerySql(qryIsProductUsed), ":P_ProductID", ProductID}},
                                   {NamedQuerySql(qryDeleteProduct), ":P_ProductID", ProductID});
}

TKeyResult FindByCodeAndDescription(const QSqlDatabase& Database, const QString& OrderCode,
                                    const QString& Description)
{
    return Store::FindKeyByTexts(Database,
                                 "select ProductID from Products where OrderCode=:p_OrderCode and "
                                 "Description=:p_Description order by ProductID",
                                 {{":p_OrderCode", OrderCode}, {":p_Description", Description}});
}

TKeyResult FindCategory(const QSqlDatabase& Database, const QString& CategoryName)
{
    return Store::FindKeyByText(Database, NamedQuerySql(qryFindCategory), CategoryName);
}

TKeyResult FindOrAddCategory(const QSqlDatabase& Database, const QString& CategoryName)
{
    return Store::FindOrAddText(Database, "Categories", "CategoryID", "CategoryName", CategoryName);
}

TDeleteOutcome DeleteCategoryIfUnused(const QSqlDatabase& Database, int CategoryID)
{
    return Store::DeleteUnlessUsed(
        Database, {{NamedQuerySql(qryIsCategoryUsed), ":P_CategoryID", CategoryID}},
        {NamedQuerySql(qryDeleteCategory), ":P_CategoryID", CategoryID});
}

// --- the catalogue as the product manager lists it ------------------------------------------

TListResult<TProductListRow> ListProducts(const QSqlDatabase& Database, const QString& Pattern)
{
    TListResult<TProductListRow> result;
    QSqlQuery query = Store::NewQuery(Database);
    // Without ifnull a product never given a description would match no pattern, not even "%".
    bool ok = query.prepare("select ProductID, CategoryID, Description, OrderCode from Products "
                            "where ifnull(Description, '') like :p_filter "
                            "order by CategoryID, Description, OrderCode");
    if (ok) {
        query.bindValue(":p_filter", Store::WholeText(Pattern));
        ok = query.exec();
    }
    if (!ok) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    while (query.next())
        result.Rows.push_back({query.value(0).toInt(), query.value(1).toInt(),
                               Store::WholeText(query.value(2).toString()),
                               Store::WholeText(query.value(3).toString())});
    if (query.lastError().isValid())
        result.Error = Store::ErrorOf(query);
    return result;
}

TListResult<TCategoryListRow> ListCategories(const QSqlDatabase& Database)
{
    TListResult<TCategoryListRow> result;
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec("select CategoryID, CategoryName from Categories order by CategoryName")) {
        result.Error = Store::ErrorOf(query);
        return result;
    }
    while (query.next())
        result.Rows.push_back(
            {query.value(0).toInt(), Store::WholeText(query.value(1).toString())});
    if (query.lastError().isValid())
        result.Error = Store::ErrorOf(query);
    return result;
}

} // namespace ProductStore
