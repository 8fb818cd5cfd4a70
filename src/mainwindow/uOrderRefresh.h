#pragma once

#include "core/uOrderSession.h"

class TfrmMainQML;
class TOrder;

// A command that changed orders of the loaded list shows them without reading the list
// again: their nodes, the selected order's panes, and the panes the change touched. Only a
// colleague's change (the update check) and the commands whose job is to read the list
// again (refresh, sort, filters, tabs, search, imports, the managers, restore, archive)
// reload it. The list keeps its order until then: an order whose sort key or status
// changed stays where it was, as a cancelled order stays listed while cancelled orders are
// hidden.

// The order as it is in memory shown again: its node and items, and, when it is the
// selected order, its chart (read again), summary, memos and mails; then what Change names.
void ShowChangedOrder(TfrmMainQML& Window, TOrder& Order, TOrderChange Change);

// The listed order OrderID read again from the database into its place in the list and
// shown as ShowChangedOrder does; a customer it left is refreshed too when Change names the
// customer. The order, else nullptr (not listed, or not read after its message).
TOrder* RefreshListedOrder(TfrmMainQML& Window, int OrderID, TOrderChange Change);

// The listed orders of the customer CustomerID (except ExceptOrderID) read again and their
// nodes shown, and the customer list read again with the selected order's customer
// selected.
void RefreshCustomerOrders(TfrmMainQML& Window, int CustomerID, int ExceptOrderID);

// The panes follow the session's announcements: a changed order's row and, when selected,
// its panes; its customer's other orders and the customer list; the summaries.
void ListenToSession(TfrmMainQML& Window);

// The customer list read again, with the selected order's customer selected.
void ReloadCustomerList(TfrmMainQML& Window);

// The selected node's order shown again in full, as after a new selection; without a
// selected node, the empty panes.
void ShowSelectedOrderAgain(TfrmMainQML& Window);
