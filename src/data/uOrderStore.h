#pragma once

#include "data/uOrderRecords.h"
#include "data/uRecordColumns.h"
#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <unordered_map>
#include <utility>
#include <vector>

class QSqlRecord;

// Orders with their items and memos: the rows of Quillmark, OrderItems and Tasks. Every
// routine works on the connection it is given and never shows a window; a failure comes
// back with the database's reason and the caller tells the user. The callers hold the
// shared-database lock.

// The order's columns, its customer's (beside the contact) as the order list reads them,
// and an item's.
TRecordColumns<TOrderRecord> OrderColumns();
TRecordColumns<TOrderRecord> OrderCustomerColumns();
TRecordColumns<TOrderItemRecord> OrderItemColumns();

// "select <the order's and its customer's columns> from Quillmark,Customers where <join>";
// a caller adds "and ..." and "order by ...".
QString OrderSelectSql();
// "select <the item columns> from OrderItems left join Products ... left join Categories ...";
// a caller adds "where ..." and "order by ...".
QString ItemSelectSql();

// Reads rows of OrderSelectSql into orders.
class TOrderRowReader {
public:
    explicit TOrderRowReader(const QSqlRecord& Record);
    explicit TOrderRowReader(const TRowCursor& Rows);
    void Read(TOrderRecord& Order, const QSqlQuery& Query) const;
    void Read(TOrderRecord& Order, const TRowCursor& Rows) const;

private:
    TRecordReader<TOrderRecord> Reader_;
    TRecordReader<TCustomerContact> ContactReader_;
    // A customer's columns are the same on each of their orders: read from the cursor once
    // per customer, then copied (their texts shared).
    mutable std::unordered_map<int, TCustomerContact> Contacts_;
};

// Reads rows of ItemSelectSql into items.
class TItemRowReader {
public:
    explicit TItemRowReader(const TRowCursor& Rows);

    // The key of the order the current row's item belongs to.
    int OrderID(const TRowCursor& Rows) const;
    void Read(TOrderItemRecord& Item, const TRowCursor& Rows) const;

private:
    int OrderID_ = -1;
    TRecordReader<TOrderItemRecord> Reader_;
};

// An order or quotation as the sample orders write it.
struct TNewOrder {
    // An order's customer order number and internal number; a quotation's customer
    // reference and quotation number.
    QString FirstNumber;
    QString SecondNumber;
    int MasterStatesID = 0;
    int CustomerID = 0;
    // Creation and due dates: 0 forty days ago and due two days ago (overdue), 1 five days
    // ago and due in 25 days, 2 sixty days ago and due in 45 days. Others count as 0.
    int DateSet = 0;
    QString OrderName;
    double DeliveryCost = 0;
    double DeliveryTax1 = 0; // percent
    double DeliveryTax2 = 0; // percent
    QString DeliveryPriceDescription;
    bool DeliveryTax1Used = false;
    bool DeliveryTax2Used = false;
    bool DeliveryCompoundTax = false;
    QString SellerName; // also the authoriser
    int SellerID = 0;
    QString DepartmentCode;
    QString OrderCurrency;
    bool Quote = false;
};

// An item row as AddOrderItemRow writes it.
struct TNewOrderItem {
    int StatesID = 0;
    int ProductID = 0;
    int OrderID = 0;
    double Price = 0;
    int Quantity = 0;
    double Tax1Rate = 0;
    double Tax2Rate = 0;
    bool Tax1Used = false;
    bool Tax2Used = false;
    bool ItemCompoundTax = false;
};

// A memo of an order as the order's memo list shows it.
struct TOrderMemo {
    int TaskID = 0;
    QString TaskShort;
    bool Completed = false;
};

// What taking one item off stock did.
enum class TItemStockResult {
    Done,          // the product's stock and the item's mark were committed together
    Untracked,     // the product's stock is not tracked: nothing written
    AlreadyMarked, // the item's row was marked before (another user completed the order)
    ProductError,  // the product could not be read or changed: nothing written
    ItemError,     // the item could not be marked: nothing written
};

// What a quotation's conversion into the customer order OrderID records besides the order.
struct TQuotationConversion {
    int QuotationID = 0;
    int OrderID = 0;
    // The order's numbers, given to a quotation that has no internal order number yet.
    QString InternalOrderNo;
    QString CustomerOrderNo;
    TDateTime CustomerOrderDate = 0;
};

namespace OrderStore {

// Writes the status columns of the order's row (creation, completion, invoiced, paid,
// cancelled, cancel e-mail and on-hold flags and dates, HideReminder). A row that has gone
// is a failure too.
TStoreResult SaveStatus(const QSqlDatabase& Database, const TOrderRecord& Order);

// Deletes the order's row, its chart row, every item and item chart the database holds for
// it, and the rows of ItemRows (an item's key and its chart's key), in one transaction
// (nested in the caller's). Rows that had already gone are no failure.
TStoreResult Delete(const QSqlDatabase& Database, int OrderID, int MasterStatesID,
                    const std::vector<std::pair<int, int>>& ItemRows);

// In one transaction (nested in the caller's): the quotation's row takes the order's numbers
// and customer order date unless it carries an internal order number already (it stays a
// quotation), and each of its memos is copied to the order (texts, completion and its date
// kept, created now). A quotation without memos copies none.
TStoreResult RecordConversion(const QSqlDatabase& Database, const TQuotationConversion& Conversion);

// Nothing completed, acknowledged, invoiced or paid; one item counted, quoted at 100 %;
// delivered by "Normal Delivery" (CarrierID) and paid by "Invoice" (PaymentMethodID).
TKeyResult Add(const QSqlDatabase& Database, const TNewOrder& Order, int CarrierID,
               int PaymentMethodID);
TKeyResult AddItem(const QSqlDatabase& Database, const TNewOrderItem& Item);
// AddItem for the items of one order: the statement is prepared once.
class TItemWriter {
public:
    explicit TItemWriter(const QSqlDatabase& Database);
    TKeyResult Add(const TNewOrderItem& Item);

private:
    QSqlQuery Query_;
    QString Error_; // why the statement could not be prepared, or the connection cannot write
};
// A new row of the order or quotation as the wizard commits it, for its customer CustomerID
// and its chart row MasterStatesID (both taken from Order) with ItemsCount items. The status
// columns (completion, invoiced, paid, cancelled, on hold, reminders) and TrackingNumber are
// not written: they take their defaults. OrderName and OrderCurrency are written whole,
// CustomerOrderNo, InternalOrderNo and CustomerReference as their first 255 characters, the
// other texts as their first 254. The insert's own key.
TKeyResult Insert(const QSqlDatabase& Database, const TOrderRecord& Order, int ItemsCount);
// The row of the order Order.OrderID as the wizard's edit writes it back: the columns Insert
// writes but OrderCreationDate, MasterStatesID and ItemsCount (the count the order was
// created with), so the status columns and TrackingNumber stay too. OrderCurrency is written
// as its column's first 50 characters and CustomerReference as its first 254; the other
// texts as Insert writes them. A row that has gone is a failure.
TStoreResult Update(const QSqlDatabase& Database, const TOrderRecord& Order);
// Deletes the item OrderItemsID of the order OrderID; its chart row stays (see
// DeleteChartUnlessUsed). The key of that chart row (0 when it has none); -1 without an Error
// when the order has no such item, and nothing is deleted.
TKeyResult DeleteItem(const QSqlDatabase& Database, int OrderID, int OrderItemsID);
// Deletes the chart row StateID unless an order's chart or an item's is that row.
TDeleteOutcome DeleteChartUnlessUsed(const QSqlDatabase& Database, int StateID);
// Writes the product, price, quantity and taxes of Item into the row OrderItemsID of the
// order Item.OrderID; its chart row and its stock mark stay. A row that has gone is a failure.
TStoreResult UpdateItem(const QSqlDatabase& Database, int OrderItemsID, const TNewOrderItem& Item);

// A memo of the order, created now, with an empty long text.
TKeyResult AddTask(const QSqlDatabase& Database, const QString& TaskShort, bool Completed,
                   int OrderID);
TStoreResult DeleteTask(const QSqlDatabase& Database, int TaskID);
// Marks completed on CompletedDate every open memo that records an e-mail attachment (its
// text holds "File attached, " or "File Attachment - ", in that letter case).
TStoreResult CompleteAttachmentMemos(const QSqlDatabase& Database, TDateTime CompletedDate);
// The order's memos, open ones first, each group in the order they were written. Older rows
// may hold -1 for completed: any value but 0 counts as completed.
TListResult<TOrderMemo> OrderTasks(const QSqlDatabase& Database, int OrderID);
// Completes or reopens the memo; either way it is dated CompletedDate. A row that has gone is
// a failure.
TStoreResult SetTaskCompleted(const QSqlDatabase& Database, int TaskID, bool Completed,
                              TDateTime CompletedDate);

// Takes Quantity off the product's stock when it is tracked and marks the item, in one
// transaction (a savepoint inside the caller's), so an item is never taken off twice.
TItemStockResult TakeItemOffStock(const QSqlDatabase& Database, int OrderItemsID, int ProductID,
                                  int Quantity);

// The basics of the stored order Order.OrderID: a quotation's number and customer reference,
// or an order's internal and customer order numbers (by Order.Quote), the due date, the
// authoriser, the description, the department code (texts as their first 255 characters)
// and the probability. A row that has gone is a failure.
TStoreResult UpdateBasics(const QSqlDatabase& Database, const TOrderRecord& Order);
// Links the stored order OrderID to the customer CustomerID. A row that has gone is a
// failure.
TStoreResult UpdateCustomer(const QSqlDatabase& Database, int OrderID, int CustomerID);
// The delivery and payment columns of the stored order Order.OrderID as the items step
// leaves them: currency (its first 50 characters), delivery method, label, cost, charge
// description, taxes, courier, payment method and its name, advance payment, note,
// discount and seller; the texts but the currency as their first 254 characters. A row that
// has gone is a failure.
TStoreResult UpdateDeliveryAndPayment(const QSqlDatabase& Database, const TOrderRecord& Order);
// Reads the note of the stored order OrderID and the numbers it goes by (OrderNoteEntry,
// CustomerOrderNo, InternalOrderNo, Quote and QuoteNumber) into Order; its other members
// stay. The order's key; -1 without an Error when there is no such order.
TKeyResult ReadNote(const QSqlDatabase& Database, int OrderID, TOrderRecord& Order);
// Writes Note, whole and as typed, into the stored order's OrderNoteEntry. A row that has
// gone is a failure.
TStoreResult UpdateNote(const QSqlDatabase& Database, int OrderID, const QString& Note);

} // namespace OrderStore
