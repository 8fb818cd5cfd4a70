#pragma once

#include <QString>

class QWidget;
class TOrder;
struct TNewOrderFacts;
struct TSettings;

// Storing the wizard's new order, new quotation, copy or conversion, and advancing the number
// series afterwards. The wizard's driver holds the shared-database lock; these take none.

// Writes, in one transaction on the shared connection and in this order: the customer (added
// with the order's discount when Facts found no row of its CustomerID, or that row has gone
// since; else the changed columns of that row, by its key), the queued new products (each
// in the category of its name, added when missing, priced in the order's currency), the
// order's chart row, the order's row, and per item its chart row (empty texts for an empty
// chart) and its row. An item keeps its ProductID while that product exists; else it takes
// the product of its order code, description and category name, else one added from it.
// Every key is its insert's own. Rows of a copied order are all new.
//
// On success the order takes its new keys: OrderID, CustomerID, MasterStatesID, and each
// item's OrderItemsID, StatesID and ProductID. On any failure everything is rolled back,
// the order is left as it was (keys included), "The Order could not be saved, so nothing of
// it was stored. ..." (or "The Quotation ...") is shown with the reason once the transaction
// has ended, and the result is false: the step stays open and Finish may be tried again.
// Facts that could not be read are refused the same way, without writing.
bool InsertNewOrder(TOrder& Order, const TNewOrderFacts& Facts);

// What AdvanceOrderCounter did.
enum class TCounterAdvance {
    Unchanged, // the order no longer bears the proposed number (or none was proposed)
    Advanced,  // the next number of the series went up by one and the numbering file is saved
    NotSaved,  // it went up, but the numbering file could not be written (reported)
};

// After the order is stored: a quotation (QuotationMode) whose QuoteNumber is still
// ProposedNumber advances NextQuoteNo, an order whose InternalOrderNo is still ProposedNumber
// advances NextInternalOrderNo; an empty ProposedNumber never advances. The numbering file is
// then saved (SaveOrderNumbering, which reports its own failure; the number stays used in
// memory, so it is not proposed again).
TCounterAdvance AdvanceOrderCounter(TSettings& Settings, const TOrder& Order,
                                    const QString& ProposedNumber, bool QuotationMode,
                                    QWidget* Owner = nullptr);

// Finish of the summary step for every mode but edit: InsertNewOrder, and on success
// AdvanceOrderCounter. False when the order was not stored (the counter and the numbering
// file are then untouched).
bool CommitNewOrder(TSettings& Settings, TOrder& Order, const TNewOrderFacts& Facts,
                    const QString& ProposedNumber, bool QuotationMode, QWidget* Owner = nullptr);
