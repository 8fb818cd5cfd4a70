#pragma once

class TfrmMainQML;

// The two toolbars above the order tree's tabs: tbOrdersList with the hide items, the Sort By
// menu and the sample-order item (made with the menus), and tbSearchOrdersList with the
// search term, the Full Search button (a click runs Search Now, its arrow offers the search
// options) and Clear. Creates the search controls into Window's members, idle.
void CreateOrderListToolbars(TfrmMainQML& Window);
