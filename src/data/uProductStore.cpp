#include "uProductStore.h"

#include "data/uOrders.h"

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

} // namespace ProductStore
