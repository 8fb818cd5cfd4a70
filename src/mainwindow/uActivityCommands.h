#pragma once

class TfrmMainQML;

// The main window's activity commands and reminders. The activities manager holds the one
// list of activities; these show it, add to it and raise its reminders.

// Makes the activities manager (which reads the activities file) and ties its alerts'
// request to open it to the window.
void CreateActivitiesManager(TfrmMainQML& Window);
// "Manage Activities...": the manager shown modally; closing it writes the file.
void tbiManageActivitiesClick(TfrmMainQML& Window);
// "Add a new Activity...": the manager's add command without showing the manager.
void tbiAddActivityClick(TfrmMainQML& Window);
// A tick of tmrActivityDesktopAlert: the alerts of the activities whose reminder fell due,
// unless a modal window is open or the option is off.
void tmrActivityDesktopAlertTimer(TfrmMainQML& Window);
// An alert asked for the manager: the window comes forward and the manager is shown, or
// brought forward when it is open already.
void OpenActivitiesFromAlert(TfrmMainQML& Window);
