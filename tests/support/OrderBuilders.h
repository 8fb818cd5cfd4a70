#pragma once

#include "DateTimeUtils.h"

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

// A day well before the fixed clock's now, for the dates of a status set earlier.
inline constexpr TDateTime EarlierDay = 46000.25;
// A stored date as the tests compare it: "0" for none, "earlier" for EarlierDay, "now" for
// the clock's now, else its day count.
QString DateText(TDateTime Date);
