/*
 * Writes orders, customers, products, tasks and stage rows through the stores on the shared
 * connection, and turns a store's failure into a reported message, so callers need only look at a
 * bool, a key or a delete result. The database and the loaded list change separately: DeleteOrder
 * leaves the order in memory untouched, and TakeOrderFromList touches nothing but the list. An
 * order item needs its product's key first, which FindOrAddProductForItem finds or creates from
 * the item's code and description.
 */
#include "uOrderData.h"

#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uStageStore.h"

#include <algorithm>
#include <utility>

namespace {

// Shared by the lookup and both ways of adding, so a product that cannot be added gives the same
// text whichever step failed.
const char* const ProductFailure = "An Error occurred while adding the New Product.";

} // namespace

bool SaveOrderStatus(const TOrder& Order)
{
    if (OrderStore::SaveStatus(SharedConnection(), Order).Ok())
        return true;
    ReportOrderStatusNotSaved();
    return false;
}

// Separate from SaveOrderStatus so that the same message can be given without trying the save
// again.
void ReportOrderStatusNotSaved()
{
    ReportStoreFailure("Error updating Order Information");
}

bool DeleteOrder(const TOrder& Order)
{
    // Pairs of item key and stage row key, so the store can be told of the items' stages as well
    // as the order's own; empty slots have no keys to give.
    std::vector<std::pair<int, int>> itemRows;
    for (const auto& item : Order.Items) {
        if (item)
            itemRows.emplace_back(item->OrderItemsID, item->StatesID);
    }
    if (OrderStore::Delete(SharedConnection(), Order.OrderID, Order.MasterStatesID, itemRows).Ok())
        return true;
    ReportStoreFailure("An error occurred while Deleting the Order.");
    return false;
}

std::unique_ptr<TOrder> TakeOrderFromList(std::vector<std::unique_ptr<TOrder>>& Orders, int OrderID)
{
    const auto found = std::find_if(Orders.begin(), Orders.end(), [OrderID](const auto& order) {
        return order && order->OrderID == OrderID;
    });
    if (found == Orders.end())
        return nullptr;
    // Ownership must leave the slot before the erase, which would otherwise destroy the order. The
    // object itself does not move, so pointers to it stay valid while the caller keeps the result.
    std::unique_ptr<TOrder> taken = std::move(*found);
    const auto position = Orders.erase(found);
    // Later orders have moved down one place: with the order at 2 of five taken, those at 3 and 4
    // get ListIndex 2 and 3. Empty slots are skipped but still count as places. The taken order
    // keeps its old ListIndex.
    for (auto it = position; it != Orders.end(); ++it) {
        if (*it)
            (*it)->ListIndex = int(it - Orders.begin());
    }
    return taken;
}

TDeleteResult DeleteCustomerIfUnused(int CustomerID)
{
    // The first text is for a failed check of use, the second for a failed delete.
    return ReportedDelete(
        CustomerStore::DeleteIfUnused(SharedConnection(), CustomerID),
        "An error occurred while attempting to check if the Customer was being used.",
        "An error occurred while deleting the Customer.");
}

TDeleteResult DeleteProductIfUnused(int ProductID)
{
    return ReportedDelete(ProductStore::DeleteIfUnused(SharedConnection(), ProductID),
                          "An error occurred while attempting to check if the Product was in "
                          "use.",
                          "An error occurred while deleting the Product");
}

bool DeleteTask(int TaskID)
{
    if (OrderStore::DeleteTask(SharedConnection(), TaskID).Ok())
        return true;
    ReportStoreFailure("An error occurred while deleting the Task");
    return false;
}

int AddCustomer(const TCustomerDetails& Customer)
{
    return ReportedKey(CustomerStore::Add(SharedConnection(), Customer),
                       "An Error occurred while adding the New Customer.");
}

int AddProduct(const TProductDetails& Product)
{
    return ReportedKey(ProductStore::Add(SharedConnection(), Product), ProductFailure);
}

TStageRows DefaultStageRows(bool Quote)
{
    TGraphicalStateChart chart(nullptr, nullptr, 0);
    // No stage file: the built-in list.
    chart.LoadDefaultTemplate(QString(), Quote, false);
    return chart.StageRows();
}

// Each successful call inserts another row; the result is its key, or -1 once the failure has been
// reported.
int AddDefaultStatesRow(bool Quote)
{
    const TKeyResult added = StageStore::InsertStates(SharedConnection(), DefaultStageRows(Quote));
    if (added.Found())
        return added.Key;
    ReportStoreFailure("An Error occurred while adding the New State.");
    return -1;
}

int FindOrAddProductForItem(const TOrderItem& Item)
{
    const TKeyResult found = ProductStore::FindByCodeAndDescription(
        SharedConnection(), Item.OrderCode, Item.Description);
    if (found.Failed()) {
        // Adding without knowing whether it exists would make a second one.
        ReportStoreFailure(ProductFailure);
        return -1;
    }
    // Only a lookup that worked and found nothing leads to an insert.
    return found.Found() ? found.Key : AddProductFromItem(Item);
}

int AddProductFromItem(const TOrderItem& Item)
{
    return ReportedKey(ProductStore::AddFromItem(SharedConnection(), Item.OrderCode,
                                                 Item.Description, Item.Price, Item.CategoryID,
                                                 GetDefaultCurrencySymbol(true)),
                       ProductFailure);
}

int AddTask(const QString& TaskShort, bool Completed, int OrderID)
{
    return ReportedKey(OrderStore::AddTask(SharedConnection(), TaskShort, Completed, OrderID),
                       "An Error occurred while adding the New Task.");
}

int AddOrder(const TNewOrder& Order)
{
    return ReportedKey(OrderStore::Add(SharedConnection(), Order,
                                       FindCarrierID("Normal Delivery", QString()).Key,
                                       FindPaymentMethodID("Invoice").Key),
                       "An Error occurred while adding the New Order.");
}

int AddOrderItemRow(const TNewOrderItem& Item)
{
    // Refused without a message or a database call. A -1 from FindOrAddProductForItem ends here
    // too.
    if (Item.ProductID <= 0)
        return -1;
    return ReportedKey(OrderStore::AddItem(SharedConnection(), Item),
                       "An Error occurred while adding the New Order Item.");
}
