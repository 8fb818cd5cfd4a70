/*
 * Stores a new order together with its customer, queued products, charts and items in one
 * transaction, and afterwards moves the number counter on. New keys are gathered beside the order
 * while the rows are written, and the order takes them only after the commit. The charts are the
 * exception: they take their keys as their rows are inserted, so those keys are saved beforehand
 * and put back when the store fails. The counter is touched only after a successful store.
 */
#include "uInsertNewOrder.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "core/uOrderNumbering.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uStoreMessages.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "data/uProductStore.h"
#include "data/uStageStore.h"
#include "data/uWriteScope.h"
#include "uFindOrAddProductForItem.h"
#include "uOrderSummaryFacts.h"

#include <QSqlDatabase>
#include <QStringList>
#include <vector>

namespace {

// The keys the rows were written with, given to the order once they are committed.
struct TItemKeys {
    int OrderItemsID = -1;
    int StatesID = -1;
    int ProductID = -1;
};
struct TStoredKeys {
    int CustomerID = -1;
    int MasterStatesID = -1;
    int OrderID = -1;
    // One entry for each item, in the sequence of the order's own list.
    std::vector<TItemKeys> Items;
};

// The chart keys InsertStatesRow sets, to be put back when the rows are rolled back.
class TChartKeys {
public:
    // Has to be constructed before any chart row is inserted, because it saves the keys the charts
    // hold at that moment.
    explicit TChartKeys(TOrder& Order)
        : Order_(Order)
    {
        OrderKey_ = Order.Chart->StatesID;
        for (const auto& item : Order.Items)
            ItemKeys_.push_back(item->Chart->StatesID);
    }
    // Matches the saved keys by position, so the order's item list must be the same as at
    // construction.
    void Restore() const
    {
        Order_.Chart->StatesID = OrderKey_;
        for (std::size_t i = 0; i < Order_.Items.size(); ++i)
            Order_.Items[i]->Chart->StatesID = ItemKeys_[i];
    }

private:
    TOrder& Order_;
    int OrderKey_ = 0;
    std::vector<int> ItemKeys_;
};

// Turns the summary's findings into the names of the columns to update, so that the rest of the
// customer's row is not named for writing.
QStringList ChangedColumns(const TCustomerFacts& Facts)
{
    QStringList columns;
    if (Facts.SalutationChanged)
        columns << QStringLiteral("Salutation");
    if (Facts.AccountNumberChanged)
        columns << QStringLiteral("AccountNumber");
    if (Facts.EmailAddressChanged)
        columns << QStringLiteral("EmailAddress");
    // ChangedCustomerColumns is a text of letters, one standing for each column; a column is named
    // when its letter occurs in it.
    if (Facts.OtherDetailsChanged) {
        for (const TCustomerChangeColumn& column : CustomerChangeColumns()) {
            if (Facts.ChangedCustomerColumns.contains(QLatin1Char(column.Letter)))
                columns << QLatin1String(column.Column);
        }
    }
    return columns;
}

// The customer the order is stored for: the picked row with its changes, or a new one.
TKeyResult WriteCustomer(const QSqlDatabase& Database, const TOrder& Order,
                         const TCustomerFacts& Facts)
{
    if (Facts.ExistingCustomer && Facts.CustomerID > 0) {
        TCustomer row;
        const CustomerStore::TOneCustomer read =
            CustomerStore::ReadOne(Database, Facts.CustomerID, row);
        // A failed read ends here and is not taken for a missing customer, which would add the
        // same customer a second time.
        if (!read.Result.Ok())
            return {-1, read.Result.Error};
        if (read.Found) {
            const TRowsResult updated = CustomerStore::UpdateColumns(Database, Facts.CustomerID,
                                                                     Order, ChangedColumns(Facts));
            if (!updated.Ok())
                return {-1, updated.Error};
            return {Facts.CustomerID, QString()};
        }
        // Gone since the summary read it: the order's copy of it becomes a customer again.
    }
    TCustomerDetails customer;
    // Copies in one assignment only the contact part that the order and a customer share; the
    // discount lies outside it and is set separately.
    static_cast<TCustomerContact&>(customer) = Order;
    customer.Discount = Order.OrderDiscount;
    return CustomerStore::Add(Database, customer);
}

// An empty return means success, whether the product was added or was there already. A price text
// that yields no number is stored as 0.
QString AddQueuedProduct(const QSqlDatabase& Database, const TQueuedProduct& Queued,
                         const QString& Currency, const QString& DecimalSeparator)
{
    // Added meanwhile (the product manager of the items step): one row is enough.
    const TKeyResult present = ProductStore::FindInCategory(
        Database, Queued.OrderCode, Queued.Description, Queued.CategoryName);
    if (present.Failed())
        return present.Error;
    if (present.Found())
        return {};
    // Only a failure stops here: a result without a key is let through, unlike the category's
    // below.
    const TKeyResult state = ProductStore::DefaultStateOfCode(Database, Queued.OrderCode);
    if (state.Failed())
        return state.Error;
    const TKeyResult category = ProductStore::FindOrAddCategory(Database, Queued.CategoryName);
    if (!category.Found())
        return category.Error;
    TProductDetails product;
    product.OrderCode = Queued.OrderCode;
    product.Description = Queued.Description;
    // The summary's text, as shown: rounded to the price decimals, without a sign.
    product.Price =
        TextToFloat(KeepDigitsAndDecimal(Queued.PriceText, DecimalSeparator), DecimalSeparator)
            .value_or(0);
    product.DefaultStateID = state.Key;
    product.CategoryID = category.Key;
    product.PriceCurrency1 = Currency;
    return ProductStore::Add(Database, product).Error;
}

// WriteRows reports success by an empty text, so a result without a key needs a message even when
// the store gave none.
QString Missing(const TKeyResult& Result)
{
    return Result.Error.isEmpty() ? QStringLiteral("The new row has no key.") : Result.Error;
}

// Likewise never empty, so that a transaction that could not be opened or committed cannot pass
// for success.
QString ScopeError(const TWriteScope& Scope)
{
    return Scope.Error().isEmpty() ? QStringLiteral("The database could not be changed.")
                                   : Scope.Error();
}

// Every row of the order, in the order they refer to each other. The reason of the first
// failure; empty when all are written.
QString WriteRows(const QSqlDatabase& Database, TOrder& Order, const TNewOrderFacts& Facts,
                  TStoredKeys& Keys)
{
    // The customer comes first because the order's row carries its key.
    const TKeyResult customer = WriteCustomer(Database, Order, Facts.Customer);
    if (!customer.Found())
        return Missing(customer);
    Keys.CustomerID = customer.Key;

    // Facts without a separator have their price texts read with a decimal point.
    const QString separator =
        Facts.DecimalSeparator.isEmpty() ? QStringLiteral(".") : Facts.DecimalSeparator;
    // Queued products go in before the items, so that an item without a product of its own finds
    // the queued row by code, description and category instead of adding another.
    for (const TQueuedProduct& queued : Facts.NewProducts) {
        const QString error = AddQueuedProduct(Database, queued, Order.OrderCurrency, separator);
        if (!error.isEmpty())
            return error;
    }

    QString error;
    StageStore::TStatesWriter charts(Database);
    // Writes the row and also sets the key in the chart object itself, which is why InsertNewOrder
    // saves those keys first.
    Keys.MasterStatesID = Order.Chart->InsertStatesRow(charts, &error);
    if (Keys.MasterStatesID <= 0)
        return Missing({-1, error});

    // A copy of the order's record part: the new keys are set on the copy, and the order keeps its
    // old ones until the commit.
    TOrderRecord row = Order;
    row.CustomerID = Keys.CustomerID;
    row.MasterStatesID = Keys.MasterStatesID;
    const TKeyResult order = OrderStore::Insert(Database, row, int(Order.Items.size()));
    if (!order.Found())
        return Missing(order);
    Keys.OrderID = order.Key;

    const TItemProducts products(Database, Order);
    // Checked once here, so that a failed read ends the work before a chart row is written for the
    // first item.
    if (!products.Error().isEmpty())
        return products.Error();
    OrderStore::TItemWriter items(Database);
    for (const auto& item : Order.Items) {
        TItemKeys itemKeys;
        // The item's row refers to its chart, its product and the order, so all three keys have to
        // exist before it is added.
        itemKeys.StatesID = item->Chart->InsertStatesRow(charts, &error);
        if (itemKeys.StatesID <= 0)
            return Missing({-1, error});
        const TKeyResult product = products.FindOrAddProductForItem(*item);
        if (!product.Found())
            return Missing(product);
        itemKeys.ProductID = product.Key;
        const TKeyResult added = items.Add({.StatesID = itemKeys.StatesID,
                                            .ProductID = itemKeys.ProductID,
                                            .OrderID = Keys.OrderID,
                                            .Price = item->Price,
                                            .Quantity = item->Quantity,
                                            .Tax1Rate = item->Tax1Rate,
                                            .Tax2Rate = item->Tax2Rate,
                                            .Tax1Used = item->Tax1Used,
                                            .Tax2Used = item->Tax2Used,
                                            .ItemCompoundTax = item->ItemCompoundTax});
        if (!added.Found())
            return Missing(added);
        itemKeys.OrderItemsID = added.Key;
        // Reached only when the item is fully written, so after a success there are as many
        // entries as items.
        Keys.Items.push_back(itemKeys);
    }
    return {};
}

// Needs an entry in Keys.Items for each item, so it may run only after WriteRows has succeeded for
// this same order. The chart objects are left out because they have their keys already.
void TakeKeys(TOrder& Order, const TStoredKeys& Keys)
{
    Order.OrderID = Keys.OrderID;
    Order.CustomerID = Keys.CustomerID;
    Order.MasterStatesID = Keys.MasterStatesID;
    for (std::size_t i = 0; i < Order.Items.size(); ++i) {
        TOrderItem& item = *Order.Items[i];
        item.OrderItemsID = Keys.Items[i].OrderItemsID;
        item.StatesID = Keys.Items[i].StatesID;
        item.ProductID = Keys.Items[i].ProductID;
    }
}

} // namespace

bool InsertNewOrder(TOrder& Order, const TNewOrderFacts& Facts)
{
    const QSqlDatabase database = SharedConnection();
    // Taken before WriteRows, which changes the keys it saves.
    const TChartKeys chartKeys(Order);
    TStoredKeys keys;
    // An error from gathering the facts skips the transaction altogether and is reported like a
    // failed write.
    QString error = Facts.Error;
    if (error.isEmpty()) {
        TWriteScope scope(database);
        if (!scope.Active())
            error = ScopeError(scope);
        else
            error = WriteRows(database, Order, Facts, keys);
        // Commits only when every row was written; a commit that fails counts as a failure of the
        // whole store.
        if (error.isEmpty() && !scope.Commit())
            error = ScopeError(scope);
        // Leaving the scope rolls back whatever was written.
    }
    if (!error.isEmpty()) {
        // The rows these keys named are gone after the rollback, so the charts go back to their
        // earlier keys before the user tries again.
        chartKeys.Restore();
        ReportStoreFailure(Order.Quote ? "The Quotation could not be saved, so nothing of it was "
                                         "stored. It is still open: select Finish to try again."
                                       : "The Order could not be saved, so nothing of it was "
                                         "stored. It is still open: select Finish to try again.",
                           error);
        return false;
    }
    // Only now are the rows committed and the keys valid for the order in memory.
    TakeKeys(Order, keys);
    return true;
}

// The counter moves only when the order was stored under the very number proposed for it. If 1042
// was proposed and kept, the counter goes up by one; if the user typed 2001 instead, or nothing
// was proposed, it stays as it was.
TCounterAdvance AdvanceOrderCounter(TSettings& Settings, const TOrder& Order,
                                    const QString& ProposedNumber, bool QuotationMode,
                                    QWidget* Owner)
{
    if (ProposedNumber.isEmpty())
        return TCounterAdvance::Unchanged;
    // Quotations and orders are numbered by separate counters, each compared with its own number
    // field.
    if (QuotationMode) {
        if (Order.QuoteNumber != ProposedNumber)
            return TCounterAdvance::Unchanged;
        ++Settings.NextQuoteNo;
    } else {
        if (Order.InternalOrderNo != ProposedNumber)
            return TCounterAdvance::Unchanged;
        ++Settings.NextInternalOrderNo;
    }
    // The counter is already raised in Settings at this point; NotSaved tells the caller that
    // saving it failed.
    return SaveOrderNumbering(Settings, false, Owner) ? TCounterAdvance::Advanced
                                                      : TCounterAdvance::NotSaved;
}

bool CommitNewOrder(TSettings& Settings, TOrder& Order, const TNewOrderFacts& Facts,
                    const QString& ProposedNumber, bool QuotationMode, QWidget* Owner)
{
    if (!InsertNewOrder(Order, Facts))
        return false;
    // The order is committed by now, so the outcome for the counter does not change the result:
    // true means that the order is stored.
    AdvanceOrderCounter(Settings, Order, ProposedNumber, QuotationMode, Owner);
    return true;
}
