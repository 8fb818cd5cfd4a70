#pragma once

#include <QStringList>

class TfrmMainQML;
class TOrder;

// The part edits of the selected order or quotation: its basics, its customer, its items
// with delivery and payment, its progress chart, and its customer's record, each through one
// form. They share one opening: the update check, the selected order, the lock "Edit an
// Order - " with its internal number, and the refusal of a cancelled order (released without
// the update notice). Past that, the lock is released with the update notice however the
// edit ends, and the forms are freed first. A confirmed edit writes its part in one
// transaction; on any failure nothing of it stays and one message says why. Messages are
// shown here.

// "Basics...": the basics step alone. Finish writes the numbers, due date, authoriser,
// description, department code and probability when one of them differs from the order as
// loaded; the order is read again, its PDF copies written and its node redrawn either way.
void tbiEditCustomerOrderBasicsClick(TfrmMainQML& Window);
// "Select Customer...": the basics step with only its customer list; Finish stores the
// customer picked and links the order to it (SaveOrderCustomer), then refreshes as Basics.
void tbiSelectCustomerClick(TfrmMainQML& Window);
// "Items...": the items step alone on the order as stored (Back reads "Cancel", Next
// "Finish"). Finish writes the items removed, kept and added, the order's delivery and
// payment, and, when items were added, the order's completion from its stored stages with
// the stock of its items; then refreshes as Basics.
void tbiEditCustomerOrderOrderItemsClick(TfrmMainQML& Window);
// "Progress Chart...": the chart editor on the order's stages as stored; Finish writes the
// stage names, e-mail texts and prompts into the order's chart row (later stages blanked,
// every completion kept) with the order's completion derived from the stored stages and the
// stock of its items, then refreshes as Basics.
void tbiEditCustomerOrderProgressChartClick(TfrmMainQML& Window);
// "Edit Customer Details...": the customer editor on the order's customer; once it is
// confirmed the order is read again with its PDF copies, and the whole list reloaded, since
// every order of that customer shows it.
void tbiCustomerClick(TfrmMainQML& Window);

// Stores the customer of WizardOrder and links the stored order OrderID to it, in one
// transaction: the row CustomerID (the one the user picked), or without one (CustomerID
// below 1) the oldest row of the order's full and company names, else a new row. The row
// takes every contact column of WizardOrder: the notes whole, the other texts as their
// first 255 characters. False when anything failed: nothing is written and the message has
// been shown.
bool SaveOrderCustomer(const TOrder& WizardOrder, int CustomerID, int OrderID);

// What Finish of "Items..." writes for Order, in one transaction: the items ItemChangeLog
// removed, kept and added, the order's delivery and payment, and, when items were added, its
// completion from its stored stages with the stock of its items. False when anything failed:
// nothing is written and the message has been shown.
bool WriteEditedOrderItems(const TOrder& Order, const QStringList& ItemChangeLog);
