#pragma once

class TfrmMainQML;

// The reference list commands of the Administration menu: each shows its list window under
// the shared-database lock, with the window's caption as the lock's action ("Manage
// Currency" for the currencies). Nothing when another user's change was found first (the
// orders have been reloaded) or the lock is refused (the user has been told). With an
// archived database open the window shows the archive's rows and refuses their changes.

// The delivery methods; then the orders are loaded again and the order tree rebuilt.
void tbiManageCarriersClick(TfrmMainQML& Window);
// The delivery charges, shown with the totals format and separators of the settings.
void tbiManageDeliveryChargesClick(TfrmMainQML& Window);
void tbiManagePaymentMethodsClick(TfrmMainQML& Window);
void tbiManageAuthorisersClick(TfrmMainQML& Window);
// The department codes; the only list whose release tells colleagues that data changed.
void tbiManageDepartmentCodeClick(TfrmMainQML& Window);
void tbiManageCurrenciesClick(TfrmMainQML& Window);
// Also the Products menu's item.
void tbiManageCategoriesClick(TfrmMainQML& Window);
// The progress-chart templates.
void tbiManageOrderTemplatesClick(TfrmMainQML& Window);
