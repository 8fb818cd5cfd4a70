#pragma once

#include <QStringList>
#include <vector>

class QSqlDatabase;
class TGraphicalStateChart;
class TOrder;

// Writes Chart's stage names, e-mail texts and prompts into the States row StateID of the
// order OrderID (the stages after the chart's last one blanked, every stage's completion
// kept), then derives the order's completion from its stored stages as a tick does (its
// tracked items taken off stock once when it is complete; TakenOffStock receives their
// OrderItemsID). Inside the caller's transaction; the reason of a failure, empty when all is
// written. A chart without stages (one that could not be loaded) writes nothing.
QString WriteStageDefinitions(const QSqlDatabase& Database, int StateID,
                              const TGraphicalStateChart& Chart, int OrderID,
                              std::vector<int>& TakenOffStock);

// Writes the order or quotation the wizard edited back to its stored rows, in one transaction
// on the shared connection and in this order: the customer's FullName, AccountNumber,
// Salutation, CompanyName and EmailAddress (the row of the order's CustomerID); the order's
// row (OrderStore::Update: its creation date, chart key, item count and status stay); the
// items (WriteEditedItems, from ItemChangeLog); when LoadedMasterStatesID (the chart key the
// order was loaded with) is above 0 and the chart has stages, the stage names, e-mail texts
// and prompts into that row, the stages after the chart's last one blanked and every stage's
// completion kept; and, when stages were written or items added, the order's completion
// derived from its stored stages (DeriveStoredCompletion: completed when all are, open again
// when one is not, a completed order's tracked items taken off stock once).
//
// On success the order takes its items' keys. On any failure (also a customer or order row
// that has gone) everything is rolled back, the order in memory is left as it was, "The
// changes to the Order could not be saved, ..." (or "... the Quotation ...") is shown with the
// reason once the transaction has ended, and the result is false: the step stays open and
// Finish may be tried again. The wizard's driver holds the shared-database lock.
bool UpdateExistingOrder(TOrder& Order, const QStringList& ItemChangeLog, int LoadedMasterStatesID);
