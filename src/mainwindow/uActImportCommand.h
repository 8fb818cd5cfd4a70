#pragma once

class TfrmMainQML;

// "Import Customers from ACT!...": the ACT! import window under the shared-database lock
// ("Import Customers from ACT!"), then the orders loaded again and the order tree rebuilt
// whatever the window did; colleagues are told the data changed. Nothing opens when another
// user's change was found first or the lock is refused.
void tbiImportSuppliersFromACTClick(TfrmMainQML& Window);
