#pragma once

#include <functional>
#include <QString>
#include <vector>

class QSqlDatabase;
class TOrder;
struct TOrderItemRecord;
struct TOrderRecord;

// An order's completion as its progress chart decides it: a tick of a stage and the commit of
// an edited order derive it alike. Every routine writes inside the caller's transaction,
// shows nothing, and leaves the rollback to the caller when it fails.

// The system's texts of the two stock failures, the reasons the routines give for them.
extern const char* const CompletionStockText;
extern const char* const CompletionItemStockText;

// What stopped the completion from being stored.
enum class TCompletionFailure {
    None,
    Read,         // the stored order, its items or its stages could not be read
    Status,       // the status columns could not be written
    StatusTold,   // the caller's status writer failed and has told the user itself
    ProductStock, // a product could not be read or changed
    ItemStock,    // an item could not be marked as taken off stock
};

struct TCompletionResult {
    TCompletionFailure Failure = TCompletionFailure::None;
    QString Error; // the reason; empty for None and StatusTold

    bool Ok() const { return Failure == TCompletionFailure::None; }
};

// Writes the order's status columns; false, after its own message, when they were not
// stored. Empty: OrderStore::SaveStatus on the routine's connection.
using TStatusWriter = std::function<bool(const TOrderRecord&)>;

// Makes Order completed when AllStagesComplete (dated now on the step into completion; a
// reopened order keeps its date as a record), writes its status, and for a completed order
// that is not a quotation takes each of Items not yet marked off its product's stock with the
// item's mark (untracked products are left alone). Order and the marks in Items change in
// memory as the rows do: on failure the caller puts them back with its rollback.
TCompletionResult ApplyOrderCompletion(const QSqlDatabase& Database, TOrderRecord& Order,
                                       const std::vector<TOrderItemRecord*>& Items,
                                       bool AllStagesComplete,
                                       const TStatusWriter& SaveStatus = {});
// The same for a loaded order and all its items.
TCompletionResult ApplyOrderCompletion(const QSqlDatabase& Database, TOrder& Order,
                                       bool AllStagesComplete,
                                       const TStatusWriter& SaveStatus = {});

// What DeriveStoredCompletion found and wrote.
struct TStoredCompletion {
    TCompletionResult Result;
    bool Completed = false;
    // The items whose stock this call took off, by OrderItemsID.
    std::vector<int> TakenOffStock;
};

// ApplyOrderCompletion for the order OrderID as the database holds it: its own row (with its
// real status), its items (a missing product's are not read) and the stages of its chart row.
// A chart without stages (none defined, or its row gone) keeps the stored completion. An
// order that has gone is a Read failure.
TStoredCompletion DeriveStoredCompletion(const QSqlDatabase& Database, int OrderID);
