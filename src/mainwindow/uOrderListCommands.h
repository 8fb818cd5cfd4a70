#pragma once

class TfrmMainQML;

// The commands of the order list: reloading it, its sort, hide and search items, its tabs,
// and FindFast. They work on the main window's list, tree and menus.

// Loads the orders as the window's tab, menus and search ask and rebuilds the tree (the
// refresh command, and the lock's reload when another user changed the database).
void ReloadOrders(TfrmMainQML& Window);
// A sort item was chosen (its group has checked it): the list is loaded in its order.
void SortItemClick(TfrmMainQML& Window);
enum class THiddenOrders { Completed, Cancelled };
// The Hide Completed or Hide Cancelled item was ticked or unticked: ShowCompletedOrders or
// ShowCancelledOrders follows it and the list is loaded again. While the sample orders are
// offered (SampleOrdersCheckbox) nothing may be hidden: that is said, and both kinds are
// shown and both items unticked.
void HideItemClick(TfrmMainQML& Window, THiddenOrders Hidden);
// A search item was ticked or unticked: a search in force runs again with it.
void SearchOptionClick(TfrmMainQML& Window);
// A click on OrderTreeTabs: reloads unless Index is the tab last loaded.
void OrderTreeTabsChange(TfrmMainQML& Window, int Index);
// FindFast: shows the nodes whose text as the user reads it contains txtOrderTreeFindFast's
// text, with the orders of the items found, and hides the others; an empty box shows every
// node again, closed. A selection it hides is cleared. Nothing while the tree is rebuilt.
void OrderTreeFindFast(TfrmMainQML& Window);
