#pragma once

#include "uEmailAccounts.h"

#include <functional>
#include <QString>

class QWidget;
class TGraphicalState;
class TOrder;
class TOrderDocuments;
struct TSettings;

// The e-mail a progress chart offers when a stage asking for one is completed, or when its
// e-mail icon is clicked.

// What the stage e-mail uses of the main window.
struct TStageEmailHost {
    const TSettings& Settings;
    TEmailAccountMenu AccountMenu;
    TOrderDocuments& Documents;
    QWidget* Owner = nullptr;
    // Shows the memos and the sent-mail logs again once the window has closed.
    std::function<void()> RefreshMailViews;
};

// Offers the e-mail of Stage of Order's chart in the order e-mail window, its first document
// ticked when TickFirstDocument: 6 when it was sent, 7 when it was not (closed, "Don't Send
// Email", or the window failed). 2 when the account check ended it, so that an account left
// unconfigured changes no e-mail mark of the stage.
int SendStageEmail(const TStageEmailHost& Host, TOrder& Order, TGraphicalState& Stage,
                   bool TickFirstDocument, const QString& StageText);
