/*
 * Switches the four on-hold actions on or off together, from one condition worked out on each
 * call.
 */
#include "uOrderTreePopup.h"

#include "core/uClasses.h"
#include "data/uOrders.h"
#include "uMain.h"

#include <QAction>

void popupmenuCustomerTreePopup(TfrmMainQML& Window)
{
    // Without a database the items stay as EnableCommands left them: off.
    const bool enabled = dmOrders && dmOrders->Connected() && !Window.ArchivedDatabaseOpen &&
                         !(Window.CurrentOrder && Window.CurrentOrder->Quote);
    // A name for which the window has no action is skipped, and the others are still set.
    for (const char* name : {"tbiOrderOnHold", "tbiRemoveOrderOnHold", "tbiMenuOrderOnHold",
                             "tbiMenuRemoveOrderOnHold"})
        if (QAction* item = Window.MenuItem(name))
            item->setEnabled(enabled);
}
