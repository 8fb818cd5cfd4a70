#pragma once

#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

class TOrder;
class TOrderItem;

// The product an item of a committed order is stored with: the new-order commit and the
// edit commit find them alike.
class TItemProducts {
public:
    // Reads which of the products the order's items were picked with exist; a failure is
    // kept in Error and every look-up then fails with it.
    TItemProducts(const QSqlDatabase& Database, const TOrder& Order);

    const QString& Error() const { return Error_; }

    // The item keeps the product it was picked with while that row exists. An item without
    // one takes the catalogue's product of its order code, description (empty and missing
    // alike) and category name, else a new one of its code, description and price, in the
    // order's currency and the category of its name (added when missing). The key is always
    // above 0; a failure comes back with its reason.
    TKeyResult FindOrAddProductForItem(const TOrderItem& Item) const;

private:
    QSqlDatabase Database_;
    QString Currency_;
    // Keys never come back, so a product gone by now stays gone while the rows are written.
    std::vector<int> Existing_;
    QString Error_;
};
