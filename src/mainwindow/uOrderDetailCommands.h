#pragma once

class TfrmMainQML;

// The edits of the selected order's details that its summary offers: its note, and whether
// it was invoiced and paid. Each runs under the lock naming the order, its dialog shown
// modally; the lock is released with the update notice however the dialog closes, Cancel
// too. Messages are shown here and by the dialogs.

// The note editor. Once the note is stored the order in memory takes it, its PDF copies are
// written afresh and the panes refreshed; a note that could not be stored (the editor told
// why and stayed open until cancelled) leaves the order, its panes and copies as they were.
void btnNotesClick(TfrmMainQML& Window);
// The invoiced and paid dialog, refused for a cancelled order (released without the update
// notice). On Finish a flag that changed is stored with SaveOrderStatus, dated now when it
// becomes set (one that becomes clear keeps its date); the panes and the order's node show
// it. A status that cannot be stored leaves the order in memory as its row is.
void btnEditInvoicesClick(TfrmMainQML& Window);
