#pragma once

#include "catalogue/uLookups.h"
#include "data/uCustomerStore.h"
#include "data/uOrderStore.h"
#include "data/uProductStore.h"
#include "data/uStageStore.h"

#include <memory>
#include <QString>
#include <vector>

class TOrder;
class TOrderItem;

// Adding and removing the rows of orders, items, progress charts, customers, products and
// memos, for the commands, the order wizard's commit and the sample orders. The callers hold
// the shared-database lock; these routines take none.
//
// They are the wrappers of the stores (src/data) on the shared connection: each shows its
// own message (ShowMessageBox, translated) and never passes an error on: the caller learns
// of a failure from the result only. A new key is the insert's
// own (keys are never reused), never "the highest key in the table". Texts are bound, never
// pasted; a text cut to 255 characters is cut alike where it is written and where it is
// looked up. Money, rates and quantities are written as they are held (99.95 stays 99.95).

// --- the status of an order ----------------------------------------------------------------

// Writes the status columns of the order's row from Order: the creation, completion,
// invoiced, paid, cancelled, cancel e-mail and on-hold flags and dates, and HideReminder.
// False, after "Error updating Order Information", when the row has gone or the database
// failed; the row is then unchanged.
bool SaveOrderStatus(const TOrder& Order);
// "Error updating Order Information", for a caller that wrote the status in its own
// transaction and tells the user once that has ended.
void ReportOrderStatusNotSaved();

// --- removing rows -------------------------------------------------------------------------

// Deletes the order's row, its chart row, and each item's row with its chart row, all in one
// transaction (nested in the caller's when one is open); the rows are those the database
// holds, Order's items and chart included, also items Order does not hold (their product has
// gone, or they were added since the load). Its memos and sent-mail log stay.
// False, after "An error occurred while Deleting the Order.", when any of them could not be
// deleted: then none is. Rows that had already gone are no failure.
bool DeleteOrder(const TOrder& Order);
// Takes the first order with that OrderID out of Orders and hands it to the caller, so that
// references to it (CurrentOrder) stay valid until the caller lets it go; the orders after it
// get their new ListIndex, and the order tree must be rebuilt. nullptr when none has it.
std::unique_ptr<TOrder> TakeOrderFromList(std::vector<std::unique_ptr<TOrder>>& Orders,
                                          int OrderID);

// Delete the row unless an order (customer) or an order item (product) uses it; the check
// and the delete share one transaction. Failed after "An error occurred while attempting to
// check if the Customer was being used." / "... if the Product was in use." or "An error
// occurred while deleting the Customer." / "... the Product"; nothing is deleted then.
TDeleteResult DeleteCustomerIfUnused(int CustomerID);
TDeleteResult DeleteProductIfUnused(int ProductID);

// Deletes one memo. False after "An error occurred while deleting the Task".
bool DeleteTask(int TaskID);

// --- adding rows ---------------------------------------------------------------------------
// Each returns the new row's key (above 0), or -1 after its message, having written nothing.

// Created and edited now. "An Error occurred while adding the New Customer." on failure.
int AddCustomer(const TCustomerDetails& Customer);

// "An Error occurred while adding the New Product." on failure.
int AddProduct(const TProductDetails& Product);

// The built-in quotation or customer order stages, nothing completed.
TStageRows DefaultStageRows(bool Quote);
// A progress-chart row of DefaultStageRows. "An Error occurred while adding the New State."
// on failure.
int AddDefaultStatesRow(bool Quote);

// The product with the item's order code and description (the first, when several), added
// from the item when there is none.
int FindOrAddProductForItem(const TOrderItem& Item);
// A product of the item's order code, description, price and category, priced in the
// default currency; its other columns keep their defaults. "An Error occurred while adding
// the New Product." on failure.
int AddProductFromItem(const TOrderItem& Item);

// A memo of the order, created now, with an empty long text. "An Error occurred while adding
// the New Task." on failure.
int AddTask(const QString& TaskShort, bool Completed, int OrderID);

// Nothing completed, acknowledged, invoiced or paid; one item counted, quoted at 100 %;
// delivered by "Normal Delivery" and paid by "Invoice" (their keys -1 when those rows do not
// exist). "An Error occurred while adding the New Order." on failure.
int AddOrder(const TNewOrder& Order);

// An item of the order. "An Error occurred while adding the New Order Item." on failure. A
// ProductID of 0 or less writes nothing and gives -1 without a message: it comes from a
// product that could not be found or added, which has been reported.
int AddOrderItemRow(const TNewOrderItem& Item);
