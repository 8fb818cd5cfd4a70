#pragma once

class TfrmMainQML;

// The main window's toolbar (tbMainToolbar: New Order, New Quote, Ideas, Update) and, at the
// right of the menu bar, the account note imgTopEmail with btnEmailSelect, which drops the
// account menu popupmenuEmailAccount down at its lower left corner. Run once the menus exist.
void CreateMainToolbar(TfrmMainQML& Window);
