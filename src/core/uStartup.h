#pragma once

#include <QString>

class SingleInstance;

// What the program block does about an instance already running for this user.
enum class TStartAction {
    Run,                 // none runs, or the first parameter is "IGNORE" in any letter case
    HandOver,            // exactly "actorder" or "showtarnwell": given to the running one
    ReportOtherInstance, // anything else: the running one comes forward and the user is
                         // told that it runs
};

TStartAction ChooseStartAction(const QString& FirstParameter, bool OtherInstanceRunning);

// The single-instance check of the program block. Returns false when this process is to
// end: the parameter was handed over (silently, whatever the reply) or the user was told
// that another instance runs. Returns true when this process runs; it then listens for
// hand-overs on Instance, except for an "IGNORE" start beside a running instance, which
// leaves the name to that one.
bool StartAsSingleInstance(const QString& FirstParameter, SingleInstance& Instance);

// Sets SettingsFolder and DataFolder to the per-user folders, made with every missing
// parent. When one cannot be made, shows which and returns false: the program ends.
bool PrepareUserFolders();

enum class TFirstStart {
    NotFirstStart, // the settings file exists: nothing done
    Migrated,      // an older installation beside the program was taken over
    NewUser,       // the starter files were copied
};

// True while SettingsFolder holds no settings file.
bool IsFirstStart();

// On the first start, takes over an older installation that kept its files in
// ProgramFolder (it holds a settings file), or else prepares a new user from
// ProgramFolder + "Initialisation Files/". Existing files in the user's folders are never
// replaced: a user whose settings were reset keeps the database and edited templates.
// Migrated files of the old folder are renamed with ".bak", its folders are moved (files
// whose target exists stay behind) and its templates copied. A starter file that cannot be
// copied gives a warning and the rest is still done; migration failures are silent.
TFirstStart PrepareFirstStart(const QString& ProgramFolder);
