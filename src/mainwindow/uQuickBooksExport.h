#pragma once

class TfrmMainQML;

// "Export to QuickBooks...": the selected order written as an IIF file the user names, under
// the lock "Export Order to QuickBooks - " and its number; colleagues are told to look again
// at the release on every path once the lock was granted. A file that cannot be written is
// reported and left as it was; success is announced only once the whole file is written.
void tbiExportOrderQuickbooksClick(TfrmMainQML& Window);
