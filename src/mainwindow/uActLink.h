#pragma once

#include "ActAutomation.h"

#include <bitset>
#include <QString>

class QWidget;
class TfrmMainQML;

// Our two commands in the toolbars and Tools menus of the contact manager ACT!: one that
// starts the program ("showtarnwell") and "New Customer Order" ("actorder").

// The program file and its folder (ending with "/"), whose icons ACT! shows.
struct TActProgram {
    QString FilePath;
    QString Folder;
};
// The running program.
TActProgram RunningActProgram();

// ACT!'s views 0 (Startup View, toolbar only) to 6 (no messages).
using TActViews = std::bitset<7>;

struct TActCommandEntry {
    QString Name;
    QString Switch; // after the program's path on ACT!'s command line
    QString FirstText;
    QString SecondText;
    QString SmallIcon; // file names in the program's folder
    QString LargeIcon;
    TActViews Views;
};

enum class TActOutcome {
    Done,
    NotInstalled, // ACT!'s command registry could not be made: no message shown
    Failed,       // a call failed or ACT! refused: no message shown
    Reported,     // the message is shown (a file is missing)
};

// Registers Command unless ACT! has one of that name (Done either way). Each toolbar or
// Tools menu addition ACT! refuses is told (owned by Owner) and registration goes on.
TActOutcome AddActCommand(const TActAutomation& Automation, const TActProgram& Program,
                          const TActCommandEntry& Command, QWidget* Owner);
// Takes the command of that name out of the flagged views and deletes it: Done when none of
// that name is left. No message.
TActOutcome RemoveActCommand(const TActAutomation& Automation, const QString& Name,
                             TActViews Views);

// Removes and registers both commands, and tells the outcome.
void RegisterActLink(const TActAutomation& Automation, const TActProgram& Program, QWidget* Owner);
// Removes both commands, and tells the outcome.
void UnregisterActLink(const TActAutomation& Automation, QWidget* Owner);

// Tools > "Re-register ACT! Link" and "De-register ACT! Link": asked first.
void tbiRegActClick(TfrmMainQML& Window);
void tbiDeRegActClick(TfrmMainQML& Window);
