#pragma once

#include "reports/uSetupReport.h"

#include <QString>
#include <vector>

class TfrmMainQML;

// The period reports of the Reports menu: each opens the report setup for its kind of report
// under its lock, which is released with an update notice.

// One command: its menu item, the lock's action text, the setup's caption and the kind of
// report it sets.
struct TReportCommand {
    QString Item;
    QString Caption;
    QString Action;
    QString DialogCaption;
    TReportKind Kind;
};

// The order reports, then the quotation reports, in menu order.
const std::vector<TReportCommand>& ReportCommands();

// Runs the command: the lock, then the setup dialog shown modally.
void RunReportCommand(TfrmMainQML& Window, const TReportCommand& Command);
