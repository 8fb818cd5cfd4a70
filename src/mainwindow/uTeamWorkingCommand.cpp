/*
 * Opens the networking and sharing wizard over the main window, reusing one wizard for the
 * window's lifetime. The update check is off from the first line of the command to its end, and
 * the question about existing settings is asked within that span.
 */
#include "uTeamWorkingCommand.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "maintenance/uTeamWorkingWizard.h"
#include "uMain.h"

#include <QTimer>

namespace {
// The window's one wizard, its child, made at the first use.
TfrmTeamWorkingWizard* Wizard(TfrmMainQML& Window)
{
    // Only direct children are searched, so a wizard nested deeper in the window would not be
    // picked up.
    if (auto* wizard =
            Window.findChild<TfrmTeamWorkingWizard*>(QString(), Qt::FindDirectChildrenOnly))
        return wizard;
    TSettings& settings = Window;
    TDatabaseLink& link = Window;
    // The hooks hold Window by reference; as its child, the wizard is destroyed with it.
    return new TfrmTeamWorkingWizard(settings, link,
                                     {.SaveSettings = [&Window] { return Window.SaveSettings(); },
                                      .RestartDeferredStart =
                                          [&Window] {
                                              Window.tmrLoadOrders->start();
                                          }},
                                     &Window);
}
} // namespace

void tbiTeamWorkingWizardClick(TfrmMainQML& Window)
{
    Window.DisableUpdateCheck();
    if (Window.SharedDatabase &&
        ShowMessageDialog(TranslateText("You have already setup your Networking and Sharing "
                                        "settings for PROGRAM_NAME.  Would you like to change "
                                        "your Networking and Sharing settings again?"),
                          miQuestion, mbYesNo, &Window) != mrYes) {
        // This early way out needs its own EnableUpdateCheck to match the call above.
        Window.EnableUpdateCheck();
        return;
    }
    ShowModalForm(Wizard(Window));
    Window.EnableUpdateCheck();
}
