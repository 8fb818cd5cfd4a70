#include "uOptionsCommand.h"

#include "core/uEditGuard.h"
#include "core/uOrderNumbering.h"
#include "core/uOrderSession.h"
#include "core/uTarnwellShow.h"
#include "maintenance/uNewOptions.h"
#include "uMain.h"
#include "uOrderListCommands.h"

#include <memory>

namespace {
// The options dialog, shown and freed; true when it saved.
bool ShowOptionsDialog(TfrmMainQML& Window)
{
    QDialog* made =
        CreateFormReported([&Window] { return new TfrmNewOptions(Window, Window, &Window); });
    if (!made)
        return false;
    const std::unique_ptr<TfrmNewOptions> form(static_cast<TfrmNewOptions*>(made));
    form->ToggleSampleOrders = [&Window] {
        ToggleSampleOrders(Window);
    };
    return ShowModalForm(form.get()) == mrOK;
}
} // namespace

void tbiOptionsClick(TfrmMainQML& Window)
{
    {
        // A refused lock still opens the dialog: its Remove Database Lock is the way out of
        // a lock that a crashed computer left behind.
        const TEditGuard guard(Window, {.Action = "Options"});
        if (guard.Reloaded())
            return;
        LoadOrderNumbering(Window, &Window);
        if (ShowOptionsDialog(Window))
            Window.SaveSettings();
        Window.BuildNumberFormats();
        Window.Session->AnnounceSettingsChanged();
        Window.UpdatePdfLabels();
        if (Window.IsOrderSelected())
            Window.RefreshOrderPanels();
        Window.ApplyEmailAccounts(false);
        Window.ApplyPaperSize();
        Window.UpdateViewPrintMenuCaptions();
    }
    Window.BuildOrderTree();
    // Inside an outer command the update check waits for its release.
    if (Window.LockDepth() == 0)
        Window.EnableUpdateCheck();
    Window.UpdateWebUpdateMenu();
}
