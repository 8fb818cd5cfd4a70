/*
 * Handles a click on the sample orders item by handing the switch to ToggleSampleOrders and then
 * retiring the item.
 */
#include "uSampleOrdersItem.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uMain.h"
#include "uOrderListCommands.h"

#include <QAction>

void tbiShowSampleOrdersClick(TfrmMainQML& Window)
{
    QAction* item = Window.tbiShowSampleOrders;
    // Events handled while the switch runs can't trigger the item a second time.
    item->setEnabled(false);
    ToggleSampleOrders(Window);
    item->setEnabled(true);
    item->setVisible(false);
    Window.SampleOrdersCheckbox = false;
    ShowMessageBox(TranslateText("This Sample Orders checkbox will now be hidden.  To show or "
                                 "hide the sample orders again use the View Sample Orders "
                                 "checkbox in Options on the Tools menu."),
                   &Window);
}
