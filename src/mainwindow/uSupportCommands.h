#pragma once

class TfrmMainQML;

// The Help menu's ways to reach support. They need the support address the build names;
// without one the commands say so and open nothing.

// "Send Info to Support...": the problem report made at start-up, in support mode.
void tbiSupportInformationClick();
// "Ideas...": the account check, then the Ideas window with the signature under the text.
void SendIdeasEmail(TfrmMainQML& Window);
// "Send Database to Support...": the account check, then the database window likewise.
void tbiEmailOrdersDatabaseClick(TfrmMainQML& Window);
