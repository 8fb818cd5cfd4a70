#pragma once

class TfrmMainQML;

// "Networking and Sharing Wizard..." (File > Database): the update check stops while the
// wizard is open; when the database is shared already the user is asked whether to change
// that again. The window's one wizard, its child, is made at the first use and shown modally; the
// update check runs again afterwards as the settings (perhaps changed) say.
void tbiTeamWorkingWizardClick(TfrmMainQML& Window);
