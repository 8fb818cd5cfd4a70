/*
 * Passes the activity menu commands, the reminder timer and clicks on alerts to the one manager
 * object that CreateActivitiesManager stores in the window. That call has to come first, since the
 * other routines use the pointer without testing it.
 */
#include "uActivityCommands.h"

#include "core/uTarnwellShow.h"
#include "reports/uManageActivities.h"
#include "uMain.h"

#include <QApplication>
#include <QTimer>

void CreateActivitiesManager(TfrmMainQML& Window)
{
    Window.frmManageActivities = std::make_unique<TfrmManageActivities>(
        Window, *Window.DesktopAlertStack, *Window.frmActivityReport, &Window);
    // Queued: the alert that asked returns from its click before the manager's modal loop.
    QObject::connect(
        Window.frmManageActivities.get(), &TfrmManageActivities::OpenActivitiesRequested, &Window,
        [&Window] { OpenActivitiesFromAlert(Window); }, Qt::QueuedConnection);
}

void tbiManageActivitiesClick(TfrmMainQML& Window)
{
    const TModalFormScope modal;
    ShowModalForm(Window.frmManageActivities.get());
}

void tbiAddActivityClick(TfrmMainQML& Window)
{
    const TModalFormScope modal;
    Window.frmManageActivities->tbiAddActivityClick();
}

void tmrActivityDesktopAlertTimer(TfrmMainQML& Window)
{
    if (ModalFormOpen() || !Window.EnableActivityReminderDesktopAlerts)
        return;
    // Stopped while the alerts are raised, so no further tick arrives during the call; start()
    // then begins a full interval afresh.
    Window.tmrActivityDesktopAlert->stop();
    Window.frmManageActivities->ShowActivityAlerts();
    Window.tmrActivityDesktopAlert->start();
}

void OpenActivitiesFromAlert(TfrmMainQML& Window)
{
    if (Window.isMinimized())
        Window.showNormal();
    Window.show();
    Window.raise();
    Window.activateWindow();
    TfrmManageActivities& manager = *Window.frmManageActivities;
    // A manager already on screen is only brought forward, so the same form is not run modally a
    // second time.
    if (manager.isVisible()) {
        manager.raise();
        manager.activateWindow();
        return;
    }
    tbiManageActivitiesClick(Window);
}
