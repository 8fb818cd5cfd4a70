#pragma once

class QTimer;
class QWidget;

// The handler of the main window's contact-manager timer.

// tmrNewOrderFromACT fired ("actorder"): Timer stops and the request is no longer pending,
// whether or not it can be served now. While a modal window is open it is dropped; otherwise
// the user is told (owned by Owner) that no contact manager can be reached on this system.
void tmrNewOrderFromACTTimer(QTimer& Timer, bool& ActOrderPending, QWidget* Owner);
