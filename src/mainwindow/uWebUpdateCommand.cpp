/*
 * Opens the web update window modally and frees it afterwards, or tells the user that no update
 * server is set.
 */
#include "uWebUpdateCommand.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "maintenance/uWebUpdate.h"
#include "maintenance/uWebUpdateServers.h"
#include "reports/uManageActivities.h"
#include "uMain.h"

void tbiWebUpdateClick(TfrmMainQML& Window)
{
    if (!WebUpdateServerConfigured()) {
        ShowMessageBox(
            TranslateText("No web update server has been set for this copy of PROGRAM_NAME."),
            &Window);
        return;
    }
    // The activity list belongs to a window that may not exist yet; the update window is given
    // null then.
    const TActivityList* activities =
        Window.frmManageActivities ? &Window.frmManageActivities->ActivityList : nullptr;
    QDialog* form = CreateFormReported(
        [&Window, activities] { return new TfrmWebUpdate2(Window, activities, &Window); });
    ShowModalAndFreeForm(form);
}
