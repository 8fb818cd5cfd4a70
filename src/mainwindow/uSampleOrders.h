#pragma once

class TfrmMainQML;

// The sample orders' switch, for the "View Sample Orders" item, the options dialog and the
// first start: under the lock "Sample Orders" it adds the sample data (uSampleOrderSet) with
// its orders' PDF copies when DemoEntryAdded is false, and removes it otherwise; then the
// order list, the summaries and the check mark of tbiShowSampleOrders follow DemoEntryAdded.
// A write that fails is told and leaves the database and DemoEntryAdded as they were.
void ToggleSampleOrders(TfrmMainQML& Window);
