#pragma once

class TfrmMainQML;

// The customer commands of the main menu and of the customer list pane's popup menu. Each
// holds the shared-database lock for its run and reloads the orders and their tree after
// its window, since a customer's name shows on its orders.

// "Manage Customers...": the customer manager under the lock "Manager Customers"; the
// release notices a change. With an archived database open it shows the archive's customers
// and refuses their changes.
void tbiManageCustomersClick(TfrmMainQML& Window);
// "Edit this Customer's Details...": the customer of the list's selected row in the edit
// dialog under the lock "Edit Customer Details", refused while an archived database is open.
// Without a selected row the lock is given back unchanged; otherwise the release notices a
// change whatever the dialog did.
void tbiContactsEditSupplierDetailsClick(TfrmMainQML& Window);
