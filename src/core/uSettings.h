#pragma once

#include <QString>

// The settings members of the main window object, one per key of the settings and
// numbering files. A plain struct so that settings are loaded, saved and tested without
// a window; TfrmMainQML inherits it.
struct TSettings {
    // [Language]
    int LanguageCode = 0;

    // [Preferences]
    bool DisableDefaultPrinterCheck = false;
    bool UseSharedPONumbers = false;

    // The number series, kept in the numbering file.
    bool GenerateInternalOrderNo = true;
    int NextInternalOrderNo = 1;
    QString InternalOrderPrefix = "W-";
    bool GenerateQuoteNo = true;
    int NextQuoteNo = 1;
    QString QuotePrefix = "Q-";

    // Run state: set while the numbering file exists but could not be read, so that no
    // number is proposed from defaults and the file is not written back.
    bool OrderNumberingUnreadable = false;

    // Run state: the locale's separators, set when the main window is created.
    QString DecimalSeparator = ".";
    QString ThousandSeparator = ",";
};
