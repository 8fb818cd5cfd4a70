#pragma once

class QTimer;
class QWidget;

// The handlers of the main window's activity and contact-manager timers.

// A tick of tmrActivityDesktopAlert: the alerts of the activities that fell due, unless a
// modal window is open. Activities are not built yet, so none can be due.
void tmrActivityDesktopAlertTimer();
// tmrNewOrderFromACT fired ("actorder"): Timer stops and the request is no longer pending,
// whether or not it can be served now. While a modal window is open it is dropped; otherwise
// the user is told (owned by Owner) that no contact manager can be reached on this system.
void tmrNewOrderFromACTTimer(QTimer& Timer, bool& ActOrderPending, QWidget* Owner);
