/*
 * Settles the product key an order item is stored with: the key it was picked with, a match in the
 * catalogue, or a newly added row, tried in that order. The existing keys are read once at
 * construction, so the look-ups for the items share one query.
 */
#include "uFindOrAddProductForItem.h"

#include "core/uClasses.h"
#include "data/uProductStore.h"
#include "uOrderSummaryFacts.h"

#include <algorithm>

TItemProducts::TItemProducts(const QSqlDatabase& Database, const TOrder& Order)
    : Database_(Database)
    , Currency_(Order.OrderCurrency)
{
    TListResult<int> existing = ProductStore::ExistingKeys(Database, ItemProductIDs(Order));
    Existing_ = std::move(existing.Rows);
    Error_ = existing.Error;
}

TKeyResult TItemProducts::FindOrAddProductForItem(const TOrderItem& Item) const
{
    if (!Error_.isEmpty())
        return {-1, Error_};
    // The binary search needs Existing_ in ascending order, so ExistingKeys has to deliver its
    // rows sorted.
    if (Item.ProductID > 0 &&
        std::binary_search(Existing_.begin(), Existing_.end(), Item.ProductID))
        return {Item.ProductID, QString()};
    TKeyResult product = ProductStore::FindInCategory(Database_, Item.OrderCode, Item.Description,
                                                      Item.CategoryName);
    // A failed search is kept apart from one that found nothing; adding after a failure could
    // duplicate a product that is there.
    if (!product.Failed() && !product.Found()) {
        // In a category the product manager lists, so that the product can be found there.
        const TKeyResult category = ProductStore::FindOrAddCategory(Database_, Item.CategoryName);
        // Priced as the item is: in the order's currency.
        product = category.Found()
                      ? ProductStore::AddFromItem(Database_, Item.OrderCode, Item.Description,
                                                  Item.Price, category.Key, Currency_)
                      : category;
    }
    if (product.Failed())
        return product;
    if (product.Key <= 0)
        return {-1, QStringLiteral("The item's product has no key.")};
    return product;
}
