/*
 * Writes an edited order's items back in two passes: removals are read from the text of the change
 * log, then the items the order holds are updated or inserted. The order is only read while this
 * happens; the resulting keys are gathered by position and copied into it by a second call after
 * the commit. The first error ends the writing, and rows written before it stay until the caller
 * rolls back.
 */
#include "uEditedItems.h"

#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "data/uOrderStore.h"
#include "data/uStageStore.h"
#include "uFindOrAddProductForItem.h"

namespace {

// "Remove OrderItemID: " and the key.
constexpr int RemovedKeyStart = 20;

// Supplies a text when the store gave none, because an empty Error would count as success.
QString Missing(const TKeyResult& Result)
{
    return Result.Error.isEmpty() ? QStringLiteral("The new row has no key.") : Result.Error;
}

QString RemoveItem(const QSqlDatabase& Database, int OrderID, const QString& Line)
{
    bool ok = false;
    // For "Remove OrderItemID: 57" the text from index 20 on is "57", which gives 57; a line with
    // nothing after the prefix fails the conversion.
    const int itemID = Line.mid(RemovedKeyStart).trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("The removed item \"%1\" cannot be read.").arg(Line);
    // Deleted first, so that the chart row's check no longer finds it.
    const TKeyResult deleted = OrderStore::DeleteItem(Database, OrderID, itemID);
    if (deleted.Failed())
        return deleted.Error;
    if (deleted.Key <= 0)
        return {};
    // The key that DeleteItem returned is used as the key of the item's chart row, not of the
    // item.
    const TDeleteOutcome chart = OrderStore::DeleteChartUnlessUsed(Database, deleted.Key);
    // A chart row kept because something else uses it is no failure; only Failed passes its error
    // on.
    return chart.Result == TDeleteResult::Failed ? chart.Error : QString();
}

// StatesID and ProductID come in separately, because the keys to be written may differ from those
// the item still holds.
TNewOrderItem ItemRow(const TOrderItem& Item, int OrderID, int ProductID, int StatesID)
{
    return {.StatesID = StatesID,
            .ProductID = ProductID,
            .OrderID = OrderID,
            .Price = Item.Price,
            .Quantity = Item.Quantity,
            .Tax1Rate = Item.Tax1Rate,
            .Tax2Rate = Item.Tax2Rate,
            .Tax1Used = Item.Tax1Used,
            .Tax2Used = Item.Tax2Used,
            .ItemCompoundTax = Item.ItemCompoundTax};
}

} // namespace

TEditedItemsResult WriteEditedItems(const QSqlDatabase& Database, const TOrder& Order,
                                    const QStringList& ItemChangeLog)
{
    TEditedItemsResult result;
    for (const QString& line : ItemChangeLog) {
        if (!line.startsWith(QLatin1String("Rem")))
            continue;
        result.Error = RemoveItem(Database, Order.OrderID, line);
        if (!result.Ok())
            return result;
    }

    const TItemProducts products(Database, Order);
    StageStore::TStatesWriter charts(Database);
    OrderStore::TItemWriter rows(Database);
    for (const auto& item : Order.Items) {
        const TKeyResult product = products.FindOrAddProductForItem(*item);
        if (!product.Found()) {
            result.Error = Missing(product);
            return result;
        }
        // Starts with the item's present keys, which are right for a kept item; the branch for an
        // added one replaces the first two.
        TEditedItemKeys keys{item->OrderItemsID, item->StatesID, product.Key};
        if (item->OrderItemsID > 0) {
            result.Error =
                OrderStore::UpdateItem(Database, item->OrderItemsID,
                                       ItemRow(*item, Order.OrderID, product.Key, item->StatesID))
                    .Error;
        } else {
            // A failed chart is passed on as the row's result, so the one check below covers both
            // and no item row is tried without its chart key.
            const TKeyResult chart = charts.Add(item->Chart->StageRows());
            const TKeyResult row =
                chart.Found() ? rows.Add(ItemRow(*item, Order.OrderID, product.Key, chart.Key))
                              : chart;
            if (!row.Found())
                result.Error = Missing(row);
            keys.StatesID = chart.Key;
            keys.OrderItemsID = row.Key;
            result.ItemsAdded = true;
        }
        if (!result.Ok())
            return result;
        // Added only once the item is written, so that Keys[i] belongs to Order.Items[i].
        result.Keys.push_back(keys);
    }
    return result;
}

void TakeEditedItemKeys(TOrder& Order, const TEditedItemsResult& Result)
{
    for (std::size_t i = 0; i < Order.Items.size() && i < Result.Keys.size(); ++i) {
        TOrderItem& item = *Order.Items[i];
        const TEditedItemKeys& keys = Result.Keys[i];
        // Tested before the key is overwritten, since afterwards an added item looks like a kept
        // one. A kept item's stock mark is left alone.
        if (item.OrderItemsID <= 0)
            item.StockDecremented = false;
        item.OrderItemsID = keys.OrderItemsID;
        item.StatesID = keys.StatesID;
        item.Chart->StatesID = keys.StatesID;
        item.ProductID = keys.ProductID;
    }
}
