/*
 * Inserts test rows through DatabaseTest::InsertRow, merging the caller's columns with the keys
 * and names given as arguments, which win over an entry of the same name. It also adds items to
 * orders in memory and turns dates into short texts.
 */
#include "OrderBuilders.h"

#include "core/uClasses.h"
#include "DatabaseTest.h"

#include <memory>

namespace {
void PutIfNotNull(QVariantMap& Columns, const QString& Column, const QString& Value)
{
    // Null and empty differ here: an empty but non-null text is still written.
    if (!Value.isNull())
        Columns.insert(Column, Value);
}
} // namespace

int AddTestCategory(const QString& Name)
{
    return DatabaseTest::InsertRow("Categories", {{"CategoryName", Name}});
}

int AddTestCustomer(const QString& FullName, const QString& CompanyName, QVariantMap Columns)
{
    PutIfNotNull(Columns, "FullName", FullName);
    PutIfNotNull(Columns, "CompanyName", CompanyName);
    return DatabaseTest::InsertRow("Customers", Columns);
}

int AddTestProduct(const QString& OrderCode, QVariantMap Columns)
{
    PutIfNotNull(Columns, "OrderCode", OrderCode);
    return DatabaseTest::InsertRow("Products", Columns);
}

int AddTestOrder(const QVariantMap& Columns)
{
    return DatabaseTest::InsertRow("Quillmark", Columns);
}

int AddTestOrder(int CustomerID, QVariantMap Columns)
{
    Columns.insert("CustomerID", CustomerID);
    return AddTestOrder(Columns);
}

int AddTestItem(int OrderID, int ProductID, QVariantMap Columns)
{
    Columns.insert({{"QuillmarkID", OrderID}, {"ProductID", ProductID}});
    return DatabaseTest::InsertRow("OrderItems", Columns);
}

TOrderItem& AddOrderItem(TOrder& Order)
{
    Order.Items.push_back(std::make_unique<TOrderItem>(&Order));
    // The vector holds pointers, so this reference stays valid when more items are added.
    return *Order.Items.back();
}

QString DateText(TDateTime Date)
{
    // The comparisons are exact; 46000.25 has an exact binary form, so EarlierDay matches
    // reliably.
    if (Date == 0)
        return "0";
    if (Date == EarlierDay)
        return "earlier";
    return Date == Now() ? "now" : QString::number(Date, 'g', 12);
}
