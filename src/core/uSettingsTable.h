#pragma once

#include "uSettings.h"

#include <QString>
#include <span>
#include <variant>

// How a key's value is stored in the settings file.
enum class TStoredForm {
    String,     // the text unchanged
    Integer,    // decimal text
    Boolean,    // "1" or "0"; read as an integer, anything but 0 is true
    Float,      // written with "."; read with "." or ","
    DayNumber,  // a date as its whole day number
    Enciphered, // EncryptStoredCredential's text
};

// Where a key's default comes from.
enum class TDefaultRule {
    Initialiser,        // the member's initialiser in TSettings; empty for a path global
    YourCompany,        // the company name read before it
    Today,              // today's day number
    PdfUnderDataFolder, // DataFolder + "Quillmark/"
    LocaleCurrency,     // the system locale's currency symbol, else the initialiser
};

// The member or path global a key fills.
using TSettingTarget = std::variant<bool TSettings::*, int TSettings::*, QString TSettings::*,
                                    double TSettings::*, QString*>;

struct TSettingKey {
    const char* Section;
    const char* Key;
    TStoredForm Form;
    TSettingTarget Target;
    TDefaultRule Default = TDefaultRule::Initialiser;
    // The older plain-text key of an enciphered value: read when the enciphered value is
    // empty, always written empty.
    const char* PlainKey = nullptr;
    // A path global holding a folder: given a trailing "/" when read.
    bool Folder = false;
};

// Every key of the settings file that the load and save handle, in read order. [Lock],
// [Position] and the number series' older keys are not among them.
std::span<const TSettingKey> SettingsTable();
