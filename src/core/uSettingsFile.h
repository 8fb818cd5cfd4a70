#pragma once

#include <functional>
#include <QLocale>
#include <QString>

struct TSettings;

// The settings file: SettingsFolder + "TarnwellQuillmark.ini".
QString SettingsFileName();

// Reads the settings file into Settings (absent or unreadable values give their defaults;
// the currency symbol's is System's own, "$" when it has none) and the report line files of
// the data folder into its lists. Before reading, takes over the older settings file once;
// after reading, moves the number series out of the settings file when that has not been
// done yet. False when the settings file exists but could not be read: the members then
// hold the defaults, and the file is not overwritten by a later save.
//
// A settings file holding text but no section of ours (damaged bytes, another program's
// file) is renamed to the first free name of "TarnwellQuillmark.ini.damaged",
// "TarnwellQuillmark.ini.damaged.2", ..., the defaults are used and saved to a fresh
// settings file, and a message says where the file was kept. When it cannot be renamed, the
// message says so and the load counts as unreadable (false, the file is never saved over).
bool LoadSettings(TSettings& Settings, const QLocale& System = QLocale::system());

// Writes every setting to the settings file, which is private to the user (mode 0600),
// keeping the lines of every other key and section, and writes the report line files.
// When the settings file cannot be written, shows "Unable to write to" with its path and
// returns false. A line file that cannot be written is passed over silently.
bool SaveSettings(TSettings& Settings);

// Removes the temporary files that saves of the settings file left when the program ended
// during one: in the settings folder, "TarnwellQuillmark.ini." and six letters (QSaveFile's
// names), owned by this user and unchanged for ten minutes. Six letters that read as a word
// ("backup", "Backup", "BACKUP") may name the user's own copy and are left, as is every
// other file. Called at the start, once this instance is the user's only one.
void RemoveUnfinishedSettingsSaves();

// True when the probe file SettingsFolder + "test.ini" can be written; it is left there.
bool CanWriteUserProfile();

// True when account 1, 2 or 3 has a server, a port of 0 or more, a sender address and a
// sender name; false for any other account number.
bool IsEmailAccountConfigured(const TSettings& Settings, int Account);

// Fills the classic document header lists from the company details, marks them generated
// and saves the settings.
void GenerateDefaultClassicReportHeaders(TSettings& Settings);

// Runs a one-time job, then sets its flag to FlagValueWhenDone and saves the settings,
// even when the job throws: a failing job is not tried again at the next start. The
// job's exception reaches the caller after the save. When the settings cannot be saved
// (after SaveSettings' message) the job does not run, as its flag could not be kept.
void RunOneTimeJob(TSettings& Settings, bool TSettings::*Flag, bool FlagValueWhenDone,
                   const std::function<void()>& Job);
