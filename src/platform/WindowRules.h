#pragma once

class QAbstractButton;
class QApplication;
class QDialog;

// The rules every window of the program keeps, installed once on the application object:
// - Escape in a dialog presses the button the dialog names for it, and does nothing in a
//   dialog that names none, so one key never throws away what was typed. Qt's own dialogs
//   (files, input, printing, progress) and the windows that keep their own Escape (message
//   windows, previews) are left to it.
// - Enter on the push button that has the focus presses that button, in every window, and
//   nothing else: not the dialog's default button. Enter in a field goes on as Qt delivers
//   it (to the dialog's default button, where it names one).
// - A dialog never comes up larger than the available area of its screen, less the frame the
//   window manager draws: one whose size is larger is made as large as that area allows
//   (never below its layout's minimum), whole on the screen. The main window places itself.
namespace WindowRules {

void Install(QApplication& Application);

// Escape clicks Button while it is visible and enabled, as a dialog's cancel button answers
// the key.
void SetEscapeButton(QDialog& Dialog, QAbstractButton& Button);
// Escape goes to the dialog as Qt delivers it: the message windows and previews, whose
// Escape closes them.
void KeepOwnEscape(QDialog& Dialog);

} // namespace WindowRules
