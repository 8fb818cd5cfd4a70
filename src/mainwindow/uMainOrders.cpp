// Loading and listing the orders. Reading orders from the database and filling the tree
// come with the order list; until then the list is loaded empty and the tree shows nothing.

#include "core/uClasses.h"
#include "DateTimeUtils.h"
#include "uMain.h"

#include <QAction>
#include <QTreeWidget>

bool TfrmMainQML::LoadOrders(bool KeepView)
{
    Q_UNUSED(KeepView);
    // Pointers into the list go before the list does.
    CurrentOrder = nullptr;
    OrderChart = EmptyOrderChart_.get();
    FreeObjectListItems(Orders);
    LastOrdersLoadTime = Now();
    return true;
}

void TfrmMainQML::BuildOrderTree()
{
    treePurchaseOrders->clear();
    ShowLoading(false);
}

void TfrmMainQML::elbtnConnectClick()
{
    LoadOrders(false);
    BuildOrderTree();
}

void TfrmMainQML::ReloadOrders()
{
    LoadOrders(false);
    BuildOrderTree();
}

void TfrmMainQML::ToggleSampleOrders()
{
    // No sample orders can be added yet: the check mark shows what is really there.
    tbiShowSampleOrders->setChecked(DemoEntryAdded);
}

void TfrmMainQML::ShowOverdueReminders()
{
    // Reminders are raised for loaded orders only, and none are loaded yet.
}
