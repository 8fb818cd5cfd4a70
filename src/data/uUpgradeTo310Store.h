#pragma once

#include "data/uStoreSupport.h"
#include "DateTimeUtils.h"

#include <QSqlDatabase>
#include <QString>

// The rows the upgrade of a version 2.1.1 database to 3.1.0 writes on its work copy, beside
// the schema changes (SchemaChange) and the seeding jobs. Every routine runs inside the
// upgrade step's transaction and comes back with SQLite's reason on failure; none shows a
// window.
namespace UpgradeTo310Store {

// --- values for the rows that were there before the upgrade ----------------------------

// No delivery method is the default.
TStoreResult ClearCarrierDefaults(const QSqlDatabase& Database);
// Every order: nothing paid in advance, no discount, hold, quotation or compound tax on
// delivery, reminders shown, dates 0, empty reference, department code, note entry and
// quotation number, Currency as its currency, the payment method "Unknown" (key 1) and the
// seller key 1, YourName as seller and authoriser. Keys 1 are the first rows the upgrade
// writes into the new payment method and seller lists.
TStoreResult FillOrders(const QSqlDatabase& Database, const QString& YourName,
                        const QString& Currency);
TStoreResult ClearCustomerDiscounts(const QSqlDatabase& Database);
TStoreResult SetDeliveryPriceCurrency(const QSqlDatabase& Database, const QString& Currency);
// Every logged mail without attached files.
TStoreResult ClearMailAttachmentLists(const QSqlDatabase& Database);
TStoreResult ClearItemCompoundTax(const QSqlDatabase& Database);
// Currency for all three prices of every product.
TStoreResult SetProductCurrencies(const QSqlDatabase& Database, const QString& Currency);
// Every product: second and third prices 0, empty price labels, shown, Currency for all
// three prices.
TStoreResult FillProducts(const QSqlDatabase& Database, const QString& Currency);

// --- data moved out of the old columns ---------------------------------------------------

// The orders whose old order-wide CompoundTax is set get compound tax on their delivery and
// on every one of their items.
TStoreResult MoveCompoundTax(const QSqlDatabase& Database);

// An order's old free-text notes (Quillmark.OrderNotes), never empty.
struct TOldNotes {
    int OrderID = 0;
    QString Notes;
};
// The orders' old notes, by order key.
TListResult<TOldNotes> ReadOldNotes(const QSqlDatabase& Database);
// One memo of the order OrderID holding Line (kept whole, the empty text included),
// created at Created.
TStoreResult AddMemo(const QSqlDatabase& Database, int OrderID, const QString& Line,
                     TDateTime Created);

// --- defaults of the lists ----------------------------------------------------------------

// The first row by name, letter case ignored, becomes the list's only default; an empty
// list stays as it is.
TStoreResult MarkFirstCarrierDefault(const QSqlDatabase& Database);
TStoreResult MarkFirstPaymentMethodDefault(const QSqlDatabase& Database);
TStoreResult MarkFirstAuthoriserDefault(const QSqlDatabase& Database);

// The database's version becomes "3.1.0".
TStoreResult WriteVersion(const QSqlDatabase& Database);

} // namespace UpgradeTo310Store
