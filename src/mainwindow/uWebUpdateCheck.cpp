#include "uWebUpdateCheck.h"

#include "DateTimeUtils.h"
#include "maintenance/uWebUpdateServers.h"
#include "uMain.h"

bool WeeklyWebUpdateCheck(TfrmMainQML& Window)
{
    if (Window.DisableWebUpdate || !Window.WeeklyCheck || !WebUpdateServerConfigured())
        return false;
    const TDateTime now = Now();
    if (now <= Window.LastWeeklyCheck + 7)
        return false;
    Window.LastWeeklyCheck = now;
    // Saved first: a window that fails or is closed by force still counts as this week's.
    Window.SaveSettings();
    if (Window.ShowWebUpdate)
        Window.ShowWebUpdate();
    return true;
}
