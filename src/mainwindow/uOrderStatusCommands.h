#pragma once

class TfrmMainQML;

// The commands that change the standing of the selected order or quotation as a whole. Each
// holds one TEditGuard from its opening to its end: the update check, the selected order,
// the refusals that need no lock, then the lock with the command's action text and the
// order's number (the order is looked up again by its key under it). A refusal under the
// lock or any answer but Yes to the question releases it without the update notice; only a
// change the database stored (or a status e-mail sent) releases it with the notice.
// A status that cannot be stored leaves the order in memory as its row is, after
// SaveOrderStatus's message. Messages are shown here.

// "Delete...": once confirmed, the cancellation e-mail is offered and the order's rows are
// deleted in one transaction; only then does the order leave the list, and the tree is
// rebuilt from the loaded list (the database is not read again). A failed delete leaves the
// rows and the list as they were.
void tbiDeleteOrderClick(TfrmMainQML& Window);
// "Cancel...": refuses an order already cancelled. Once confirmed, offers the cancellation
// e-mail (a sent one is recorded, dated now), cancels the order dated now and takes it off
// hold.
void tbiCancelOrderClick(TfrmMainQML& Window);
// "Restore...": refuses an order that is not cancelled. Once confirmed, offers the
// reinstatement e-mail and restores the order; its cancellation date and e-mail record stay.
void tbiRestoreOrderClick(TfrmMainQML& Window);
// "Place On-Hold...": refuses a quotation, a completed and a cancelled order before the
// lock, and an order already on hold under it. Once confirmed, puts the order on hold, dated
// now.
void tbiOrderOnHoldClick(TfrmMainQML& Window);
// "Remove from On-Hold...": the same refusals before the lock; an order that is not on hold
// is told so under it. Once confirmed, takes the order off hold; its on-hold date stays.
void tbiRemoveOrderOnHoldClick(TfrmMainQML& Window);

// chkQuoteReminder was switched: nothing while UpdatingReminderCheckBox is set. Otherwise,
// under the lock and without a question, the selected order's HideReminder becomes the
// opposite of the box and is stored at once; no update notice is written. When nothing was
// stored (no selection, a reload, a refused lock, a failed save) the box shows the stored
// value again.
void chkQuoteReminderClick(TfrmMainQML& Window);
// chkQuoteReminder shows the selected order's stored reminder (ticked unless HideReminder),
// set under UpdatingReminderCheckBox so that its handler stores nothing.
void ShowStoredReminder(TfrmMainQML& Window);
