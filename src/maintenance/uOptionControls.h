#pragma once

#include "core/uSettings.h"

#include <QString>
#include <QStringList>
#include <span>
#include <variant>

class QBoxLayout;
class QLineEdit;
class QWidget;

// The pages of the options dialog that hold settings controls.
enum class TOptionPage {
    GeneralSettings,
    DisplaySettings,
    OrderQuotationNumbers,
    WebUpdate,
    Taxes,
    ActivitiesAndOrderReminders,
    MyCompanyDetails,
    MyCompanyLogo,
    NetworkingAndSharing,
    Troubleshooting,
    OtherEmailSettings,
    MainEmailSubjects,
    UpdateEmailSubjects,
    ReportLayout,
    ReportTitles,
    ReportPrintoutSettings,
    ModernLayoutCustomerOrder,
    ModernLayoutQuotation,
    ModernLayoutTextLabels,
    ModernLayoutTextLabels2,
    ClassicLayout,
};

// How a control shows its setting and what Save makes of it.
enum class TOptionRule {
    Text,          // an edit box of at most Limit characters (0: no limit)
    Secret,        // an edit box shown as "*"
    Folder,        // a read-only box of a folder, saved as it stands
    Shown,         // a read-only box, never saved
    Label,         // a label, never saved
    Check,         // a check box
    ShownCheck,    // a check box that Save does not store (the dialog acts on it)
    Whole,         // a whole number, not below Limit
    WholeOrEmpty,  // a whole number; 0 shows as an empty box
    NextNumber,    // a whole number; 0 becomes 1
    Port,          // integer text; an empty or unreadable box saves Limit
    Rate,          // a decimal number with 3 places, not below 0
    Margin,        // a decimal number, not below 0
    DecimalPlaces, // the list "2" "3" "4"; a value below 2 shows "2", above 4 no entry
    ListIndex,     // a list whose entry index is the setting
    Alignment,     // three option buttons for 1, 2 and 3
    FirstOrOther,  // two option buttons: 0 selects the first, any other value the second;
                   // saved as 0 or 1
    FirstIfTrue,   // two option buttons: true selects the first
    Lines,         // a memo, one setting line a line
};

// The member (or path global) a control shows and stores.
using TOptionTarget = std::variant<bool TSettings::*, int TSettings::*, QString TSettings::*,
                                   double TSettings::*, QStringList TSettings::*, QString*>;

struct TOptionControl {
    TOptionPage Page;
    // The control's name; option buttons: the name of each, separated by "|".
    const char* Name;
    // The caption before it, "" none.
    const char* Label;
    // The check box's or option buttons' captions, a list's entries (separated by "|"), or
    // the unit after a number box.
    const char* Texts;
    TOptionTarget Target;
    TOptionRule Rule;
    int Limit = 0;
    // In the row of the control before it instead of a row of its own.
    bool Beside = false;
};

// Every control of the dialog that shows a setting, page by page in the order shown.
// The e-mail accounts and the backup location are not among them: the dialog works on
// copies of those.
std::span<const TOptionControl> OptionControls();

// Makes the widget(s) of Control, named as it names them, and adds them to Row.
void AddOptionControl(const TOptionControl& Control, QBoxLayout& Row);

// Shows every setting in its control among Form's children.
void FillOptionControls(QWidget& Form, const TSettings& Settings);
// Stores what the controls among Form's children hold, each by its rule.
void StoreOptionControls(const QWidget& Form, TSettings& Settings);

// The control of the table named Name (option buttons: all their names, as in the table).
const TOptionControl& OptionControl(const char* Name);
// Shows or stores the one control, found among Form's children by its name.
void FillOptionControl(QWidget& Form, const TOptionControl& Control, const TSettings& Settings);
void StoreOptionControl(const QWidget& Form, const TOptionControl& Control, TSettings& Settings);

// The SMTP port every account falls back to.
inline constexpr int DefaultSmtpPort = 25;
// A port an SMTP server can listen on.
inline bool IsSmtpPort(int Port)
{
    return Port >= 1 && Port <= 65535;
}
// The port box's text is not a port: asks whether the default port 25 is to be taken
// instead; true on Yes.
bool AcceptDefaultSmtpPort(QWidget* Owner);

// A whole-number box's value: its digits, 0 when empty, at most INT_MAX.
int WholeNumberOf(const QString& Text);

// A password box that shows "*" for each character, as the firm's users know it.
void ShowAsSecret(QLineEdit& Box);
