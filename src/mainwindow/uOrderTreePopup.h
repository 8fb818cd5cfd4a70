#pragma once

class TfrmMainQML;

// The order tree's context menu as it opens: the on-hold items of the popup and of the
// Orders menu are disabled while an archived database is open or when the current order is
// a quotation, and enabled otherwise (also with no current order) while a database is
// open. Whether the order is on hold is for the commands themselves to say.
void popupmenuCustomerTreePopup(TfrmMainQML& Window);
