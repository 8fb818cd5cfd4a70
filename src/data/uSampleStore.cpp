/*
 * Writes a linked set of sample rows through the stores and later deletes those rows that still
 * match the set. Add and Remove each run their work inside one write scope, which is committed
 * only when that work reports Ok. WriteRows goes from parents to children, collecting keys by list
 * position so that later rows can turn positions into foreign keys. RemoveRows first finds out
 * which orders are still the sample's, then deletes from children to parents.
 */
#include "uSampleStore.h"

#include "data/uReferenceStore.h"
#include "data/uWriteScope.h"

#include <initializer_list>
#include <optional>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace {

using TBoundValues = std::initializer_list<std::pair<const char*, QVariant>>;

TSampleResult Failure(TSampleStep Step, const QString& Error)
{
    // A general text stands in when the store gave no reason, so a failure from here never has an
    // empty Error.
    return {Step, Error.isEmpty() ? QStringLiteral("The database could not be changed.") : Error};
}

// Appends the key found or added to Keys; false, with the failure in Result, when there is
// none.
bool Keep(const TKeyResult& Row, std::vector<int>& Keys, TSampleStep Step, TSampleResult& Result)
{
    if (!Row.Found()) {
        Result = Failure(Step, Row.Error);
        return false;
    }
    // One key is added per row, in the order of the set. That keeps position n of a key list equal
    // to position n of the set's list, which the look-ups by position rely on.
    Keys.push_back(Row.Key);
    return true;
}

TSampleResult WriteRows(const QSqlDatabase& Database, const TSampleSet& Set, TSampleKeys& Keys)
{
    TSampleResult failed;
    for (const TCustomerDetails& customer : Set.Customers) {
        TKeyResult row = CustomerStore::Find(Database, customer.FullName, customer.CompanyName,
                                             customer.EmailAddress);
        // A failed look-up is not answered with an add: the row goes on to Keep, which reports the
        // look-up's own error.
        if (!row.Failed() && !row.Found())
            row = CustomerStore::Add(Database, customer);
        if (!Keep(row, Keys.Customers, TSampleStep::Customer, failed))
            return failed;
    }
    // This writer serves the orders' charts here and the items' charts further down.
    StageStore::TStatesWriter charts(Database);
    for (const TStageRows& stages : Set.Charts) {
        if (!Keep(charts.Add(stages), Keys.Charts, TSampleStep::Chart, failed))
            return failed;
    }
    for (const QString& name : Set.Categories) {
        if (!Keep(ProductStore::FindOrAddCategory(Database, name), Keys.Categories,
                  TSampleStep::Category, failed))
            return failed;
    }
    for (const TSampleProduct& product : Set.Products) {
        TProductDetails details = product.Details;
        // Positions become keys here, so categories and charts must be written before products.
        // at() throws on a position outside the list instead of reading past its end.
        details.CategoryID = Keys.Categories.at(product.Category);
        details.DefaultStateID = Keys.Charts.at(product.Chart);
        if (!Keep(ProductStore::Add(Database, details), Keys.Products, TSampleStep::Product,
                  failed))
            return failed;
    }

    // The seller's key is not recorded in Keys, so Remove leaves the seller in the database.
    const TKeyResult seller = ReferenceStore::FindOrAddSeller(Database, Set.SellerName);
    if (!seller.Found())
        return Failure(TSampleStep::Order, seller.Error);
    // Orders written without these rows keep -1, as the lists may lack them.
    const TKeyResult carrier =
        ReferenceStore::FindCarrierID(Database, QStringLiteral("Normal Delivery"), QString());
    const TKeyResult payment =
        ReferenceStore::FindPaymentMethodID(Database, QStringLiteral("Invoice"));
    // Only a look-up that failed ends the write; one that merely found nothing lets the orders go
    // ahead.
    if (carrier.Failed() || payment.Failed())
        return Failure(TSampleStep::Order, carrier.Failed() ? carrier.Error : payment.Error);
    for (const TSampleOrder& sample : Set.Orders) {
        TNewOrder order = sample.Order;
        order.CustomerID = Keys.Customers.at(sample.Customer);
        order.MasterStatesID = Keys.Charts.at(sample.Chart);
        order.SellerName = Set.SellerName;
        order.SellerID = seller.Key;
        if (!Keep(OrderStore::Add(Database, order, carrier.Key, payment.Key), Keys.Orders,
                  TSampleStep::Order, failed))
            return failed;
    }

    OrderStore::TItemWriter items(Database);
    for (const TSampleItem& sample : Set.Items) {
        // A chart row of its own: the item's chart goes with the item, never the order's.
        std::vector<int> chart;
        // An item of order 2, whose Chart is 1, gets a fresh row written from Set.Charts[1]. Its
        // key goes into the local list because an extra entry in Keys.Charts would break the match
        // of positions there.
        if (!Keep(charts.Add(Set.Charts.at(Set.Orders.at(sample.Order).Chart)), chart,
                  TSampleStep::Item, failed))
            return failed;
        TNewOrderItem item = sample.Item;
        item.OrderID = Keys.Orders.at(sample.Order);
        item.ProductID = Keys.Products.at(sample.Product);
        item.StatesID = chart.front();
        if (!Keep(items.Add(item), Keys.Items, TSampleStep::Item, failed))
            return failed;
    }
    for (const TSampleMemo& memo : Set.Memos) {
        if (!Keep(OrderStore::AddTask(Database, memo.Text, false, Keys.Orders.at(memo.Order)),
                  Keys.Memos, TSampleStep::Memo, failed))
            return failed;
    }
    return {};
}

QSqlQuery Bound(const QSqlDatabase& Database, const char* Sql, TBoundValues Values)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare(QLatin1String(Sql));
    for (const auto& [parameter, value] : Values)
        query.bindValue(QLatin1String(parameter), value);
    return query;
}

// Runs a delete of at most one row; false with the failure in Result when it fails.
bool Delete(const QSqlDatabase& Database, const char* Sql, TBoundValues Values, TSampleStep Step,
            TSampleResult& Result)
{
    QSqlQuery query = Bound(Database, Sql, Values);
    // A delete that matches no row succeeds too, so a row that is already gone or no longer fits
    // its conditions is passed over without an error.
    if (query.exec())
        return true;
    Result = Failure(Step, Store::ErrorOf(query));
    return false;
}

// The chart row of the order Key while its numbers are still those of Order; -1 when they
// are not or there is no such order.
TKeyResult SampleOrderChart(const QSqlDatabase& Database, const TNewOrder& Order, int Key)
{
    // Quotations and orders keep their two numbers in different columns, so each kind has its own
    // statement. A quotation turned into an order since then no longer matches, and coalesce
    // counts a NULL Quote as an order.
    const char* const sql =
        Order.Quote ? "select MasterStatesID from Quillmark where OrderID=:p_OrderID and "
                      "coalesce(Quote, 0)<>0 and CustomerReference=:p_First and "
                      "QuoteNumber=:p_Second"
                    : "select MasterStatesID from Quillmark where OrderID=:p_OrderID and "
                      "coalesce(Quote, 0)=0 and CustomerOrderNo=:p_First and "
                      "InternalOrderNo=:p_Second";
    QSqlQuery query = Bound(Database, sql,
                            {{":p_OrderID", Key},
                             {":p_First", Store::StoredText(Order.FirstNumber)},
                             {":p_Second", Store::StoredText(Order.SecondNumber)}});
    if (!query.exec())
        return {-1, Store::ErrorOf(query)};
    if (!query.next())
        return {};
    return {query.value(0).toInt(), QString()};
}

TSampleResult RemoveRows(const QSqlDatabase& Database, const TSampleSet& Set,
                         const TSampleKeys& Keys)
{
    TSampleResult failed;
    // By position in the set: the chart row of each order still the sample's.
    std::vector<std::optional<int>> orderCharts(Set.Orders.size());
    // The verdict on the orders is reached before anything is deleted, since both the memos and
    // the orders depend on it. The loop ends with the shorter list, and an order without a verdict
    // stays empty and is skipped below.
    for (std::size_t n = 0; n < Set.Orders.size() && n < Keys.Orders.size(); ++n) {
        // The chart key is read from the order's present row, not taken from Keys.Charts.
        const TKeyResult chart = SampleOrderChart(Database, Set.Orders[n].Order, Keys.Orders[n]);
        if (chart.Failed())
            return Failure(TSampleStep::Order, chart.Error);
        if (chart.Found())
            orderCharts[n] = chart.Key;
    }
    for (std::size_t n = 0; n < Set.Memos.size() && n < Keys.Memos.size(); ++n) {
        const int order = Set.Memos[n].Order;
        // Both keys must fit, so a memo that now belongs to another order is left alone.
        if (orderCharts.at(order) &&
            !Delete(Database, "delete from Tasks where TaskID=:p_TaskID and OrderID=:p_OrderID",
                    {{":p_TaskID", Keys.Memos[n]}, {":p_OrderID", Keys.Orders.at(order)}},
                    TSampleStep::Memo, failed))
            return failed;
    }
    for (std::size_t n = 0; n < orderCharts.size(); ++n) {
        if (!orderCharts[n])
            continue;
        // Keys.Items is not used: items are not deleted one by one here but left to this call.
        const TStoreResult deleted =
            OrderStore::Delete(Database, Keys.Orders[n], *orderCharts[n], {});
        if (!deleted.Ok())
            return Failure(TSampleStep::Order, deleted.Error);
    }
    // Products come after the orders, because the sample's own items would otherwise still count
    // as uses and keep each product they name.
    for (std::size_t n = 0; n < Set.Products.size() && n < Keys.Products.size(); ++n) {
        if (!Delete(Database,
                    "delete from Products where ProductID=:p_ProductID and OrderCode=:p_OrderCode "
                    "and not exists (select 1 from OrderItems where ProductID=:p_UsedID)",
                    {{":p_ProductID", Keys.Products[n]},
                     {":p_OrderCode", Store::StoredText(Set.Products[n].Details.OrderCode)},
                     {":p_UsedID", Keys.Products[n]}},
                    TSampleStep::Product, failed))
            return failed;
    }
    // Customers too wait until the sample orders are gone. One that the user has since given an
    // order is still referred to and stays.
    for (std::size_t n = 0; n < Set.Customers.size() && n < Keys.Customers.size(); ++n) {
        if (!Delete(Database,
                    "delete from Customers where CustomerID=:p_CustomerID and "
                    "FullName=:p_FullName and CompanyName=:p_CompanyName and not exists "
                    "(select 1 from Quillmark where CustomerID=:p_UsedID)",
                    {{":p_CustomerID", Keys.Customers[n]},
                     {":p_FullName", Store::StoredText(Set.Customers[n].FullName)},
                     {":p_CompanyName", Store::StoredText(Set.Customers[n].CompanyName)},
                     {":p_UsedID", Keys.Customers[n]}},
                    TSampleStep::Customer, failed))
            return failed;
    }
    // Categories come last, once the sample products no longer hold them. A category with a
    // product of the user's in it stays.
    for (std::size_t n = 0; n < Set.Categories.size() && n < Keys.Categories.size(); ++n) {
        if (!Delete(Database,
                    "delete from Categories where CategoryID=:p_CategoryID and "
                    "CategoryName=:p_CategoryName and not exists "
                    "(select 1 from Products where CategoryID=:p_UsedID)",
                    {{":p_CategoryID", Keys.Categories[n]},
                     {":p_CategoryName", Store::StoredText(Set.Categories[n])},
                     {":p_UsedID", Keys.Categories[n]}},
                    TSampleStep::Category, failed))
            return failed;
    }
    return {};
}

// Runs Write in one write scope: on any failure nothing it wrote stays.
template <typename TWrite> TSampleResult InOneScope(const QSqlDatabase& Database, TWrite Write)
{
    TWriteScope scope(Database);
    if (!scope.Active())
        return Failure(TSampleStep::Commit, scope.Error());
    // Returning before Commit leaves it to the scope's end to undo what Write did.
    const TSampleResult written = Write();
    if (!written.Ok())
        return written;
    if (!scope.Commit())
        return Failure(TSampleStep::Commit, scope.Error());
    return {};
}

} // namespace

namespace SampleStore {

TFirmDataResult FindFirmData(const QSqlDatabase& Database)
{
    QSqlQuery query = Store::NewQuery(Database);
    // This select gives one row, 0 or 1, even when both tables are empty, so a missing row counts
    // as a failure. Customers or categories alone do not make the answer true.
    if (!query.exec("select exists (select 1 from Quillmark) or exists (select 1 from Products)") ||
        !query.next())
        return {false, Store::ErrorOf(query)};
    return {query.value(0).toBool(), QString()};
}

TSampleResult Add(const QSqlDatabase& Database, const TSampleSet& Set, TSampleKeys& Keys)
{
    // The keys gather in a local set and move to the caller only after the commit, so a failed
    // commit does not hand out keys of rows that were undone.
    TSampleKeys written;
    const TSampleResult result =
        InOneScope(Database, [&] { return WriteRows(Database, Set, written); });
    if (result.Ok())
        Keys = std::move(written);
    return result;
}

TSampleResult Remove(const QSqlDatabase& Database, const TSampleSet& Set, const TSampleKeys& Keys)
{
    // Keys is only read, so after a removal the caller still holds keys whose rows may be gone.
    return InOneScope(Database, [&] { return RemoveRows(Database, Set, Keys); });
}

} // namespace SampleStore
