#pragma once

class TfrmMainQML;

// The sample orders' switch, for the "View Sample Orders" item, the options dialog and the
// first start: under the lock "Sample Orders" it adds the sample data (uSampleOrderSet) with
// its orders' PDF copies when DemoEntryAdded is false, and removes it otherwise; then the
// order list, the summaries and the check mark of tbiShowSampleOrders follow DemoEntryAdded.
// A write that fails is told and leaves the database and DemoEntryAdded as they were.
void ToggleSampleOrders(TfrmMainQML& Window);

// Notes, once per database, whether the database a new installation opens holds the firm's
// orders or products (a failed look-up counts as holding them): called when it is opened for
// the first-run wizard's imports, before they add any, and by the deferred start.
void NoteFirstStartDatabase(TfrmMainQML& Window);

// The deferred start's sample orders for a new installation (NewInstallation then cleared):
// added, with tbiShowSampleOrders checked, only to a database that held no order and no
// product when the installation first opened it. A colleague's first start on the firm's
// database leaves it as it is: the samples are no longer offered on the main window
// (SampleOrdersCheckbox cleared, tbiShowSampleOrders hidden), and the options still add them
// when the user asks.
void AddFirstStartSampleOrders(TfrmMainQML& Window);
