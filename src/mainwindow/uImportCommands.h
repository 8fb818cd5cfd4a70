#pragma once

class TfrmMainQML;

// "Import Products..." and "Import Customers from .CSV...": the import wizard under the
// shared-database lock ("Import Products", "Import Customers from CSV"), then the orders
// loaded again and the order tree rebuilt whatever the wizard did; colleagues are told the
// data changed. Nothing opens when another user's change was found first or the lock is
// refused.
void tbiImportProductsClick(TfrmMainQML& Window);
void tbiImportClick(TfrmMainQML& Window);
