#pragma once

class TfrmMainQML;

// The Help menu's ways to reach support.

// "Send Info to Support...": the problem report made at start-up, in support mode.
void tbiSupportInformationClick();
