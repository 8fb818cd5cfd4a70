#pragma once

class TfrmMainQML;

// The Help menu's ways to reach support. They need the support address the build names;
// without one the commands say so and open nothing.

// "Send Info to Support...": the problem report made at start-up, in support mode. Its mail
// is not logged, so an open archive does not stop it.
void tbiSupportInformationClick();
// "Ideas...": the account check, then the Ideas window with the signature under the text.
// Refused while an archived database is open, before the window: a sent mail is logged.
void SendIdeasEmail(TfrmMainQML& Window);
// "Send Database to Support...": the account check, then the database window likewise;
// refused likewise.
void tbiEmailOrdersDatabaseClick(TfrmMainQML& Window);
