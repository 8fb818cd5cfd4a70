#pragma once

#include <QString>
#include <QVariantMap>

class TOrder;
class TOrderItem;

// Rows in the test's database (see DatabaseTest), each with the columns a test names
// besides the key that ties it to its owner; each returns the new row's key. A null name
// or code is left out of the row, as a column not named is.
int AddTestCategory(const QString& Name);
int AddTestCustomer(const QString& FullName, const QString& CompanyName = {},
                    QVariantMap Columns = {});
int AddTestProduct(const QString& OrderCode, QVariantMap Columns = {});
// An order of no customer.
int AddTestOrder(const QVariantMap& Columns = {});
int AddTestOrder(int CustomerID, QVariantMap Columns = {});
int AddTestItem(int OrderID, int ProductID, QVariantMap Columns = {});

// A new item owned by Order and listed last among its items.
TOrderItem& AddOrderItem(TOrder& Order);
