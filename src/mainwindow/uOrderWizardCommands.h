#pragma once

#include "orderentry/uWizardStep.h"

#include <functional>

class TfrmMainQML;

// The five commands that create or change an order or quotation through the order wizard's
// four step forms, and the one protocol that runs them: the update check and the lock around
// the run, the step loop, what follows a stored order, and the release.

enum class TOrderWizardCommand { NewOrder, NewQuotation, Edit, Copy, Convert };

// The mode flags a command gives its step form Step (1 to 4) when it makes it; edit and copy
// take the quotation flag from the selected order (SelectedIsQuote).
TWizardModes OrderWizardModes(TOrderWizardCommand Command, int Step, bool SelectedIsQuote);
// Step 3 sets up the stages of the order's own chart (edit, copy) instead of offering the
// templates.
bool UsesChartSetup(TOrderWizardCommand Command);

// What a run asks of the window beyond its routines.
struct TOrderWizardHooks {
    // The Options window at the page OptionsStartPage names, offered when the firm's own
    // details are all empty; empty: the Options command.
    std::function<void()> ShowOptions = {};
    // A new order for the customer this gives under the lock (ACT!'s current contact),
    // chosen in the first step: its key, or -1 to end the run after its message.
    std::function<int()> ActCustomer = {};
};

// How a run ended.
enum class TOrderWizardEnd {
    Stopped,   // nothing locked: another user's change reloaded the list, no order was
               // selected, the selection was not a quotation to convert, or the lock was
               // refused
    Abandoned, // the lock was held and released with the update notice; nothing was stored
    Completed, // the last step stored the order; the list was reloaded
};

// Runs Command: the update check, the selection where the command needs one, the lock with
// the command's action text, the All tab when the command's tab is showing, the question
// about the firm's details, the steps until the last stores the order (Next moves on, Back
// or anything else moves back, a closed window or Back from the first step ends), then the
// new order is selected and completing its first stage offered (an edited order is read
// again instead). The step forms live for the run only; the lock is released with the
// update notice however the run ends. Messages are shown here.
TOrderWizardEnd RunOrderWizard(TfrmMainQML& Window, TOrderWizardCommand Command,
                               const TOrderWizardHooks& Hooks = {});

// "New Customer Order..." and "New Quotation...".
void tbiAddOrderClick(TfrmMainQML& Window);
void tbiNewQuoteClick(TfrmMainQML& Window);
// "Edit Order...", "Copy..." and "Convert to Customer Order...": the selected order in the
// wizard.
void tbiEditOrderClick(TfrmMainQML& Window);
void tbiCopyOrderClick(TfrmMainQML& Window);
void tbiConvertQuoteToOrderClick(TfrmMainQML& Window);
