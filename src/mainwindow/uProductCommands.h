#pragma once

class TfrmMainQML;

// "Manage Products...": the product manager under the shared-database lock ("Manage
// Products"), then the orders loaded again (their items name the products) and the order
// tree rebuilt; colleagues are told the data changed. Nothing when another user's change
// was found first (the orders have been reloaded) or the lock is refused (the user has been
// told). With an archived database open it shows the archive's products and refuses their
// changes.
void tbiManageProductsClick(TfrmMainQML& Window);
