#include "uOrderWizardCommands.h"

#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uOrderSession.h"
#include "core/uStateCharts.h"
#include "core/uStates.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "DateTimeUtils.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uSelectOrderTemplate.h"
#include "orderentry/uSetupProcessChartStages.h"
#include "reports/uOrderDocuments.h"
#include "uMain.h"
#include "uOptionsCommand.h"
#include "uOrderRefresh.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>

namespace {

constexpr int NoTab = -1;

// One command's row of the wizard's table.
struct TCommandRow {
    TOrderWizardCommand Command;
    // The lock's action text; copy and convert end it with the selected order's number.
    const char* Action;
    // The order tree tab that gives way to the All tab first, NoTab for none.
    int LeaveTab;
    // Asked when the firm's own details are all empty; nullptr: not asked.
    const char* CompanyQuestion;
    // The end of the question that offers to complete the new order's first stage.
    const char* StageQuestionEnd;
};

const TCommandRow CommandRows[] = {
    {TOrderWizardCommand::NewOrder, "Add an Order", 2,
     "It is preferable to enter your own company's details prior to adding a new order.  Would "
     "you like to do this now ?",
     " Stage of your order?"},
    {TOrderWizardCommand::NewQuotation, "Add a Quotation", 1,
     "It is preferable to enter your own company's details prior to adding a new Quotation.  "
     "Would you like to do this now ?",
     " Stage of your Quotation?"},
    {TOrderWizardCommand::Edit, "Edit an Order", NoTab, nullptr, ""},
    {TOrderWizardCommand::Copy, "", NoTab,
     "It is preferable to enter your own company's details prior to copying.  Would you like "
     "to do this now ?",
     " Stage?"},
    {TOrderWizardCommand::Convert, "Convert Quote to Order - ", 2,
     "It is preferable to enter your own company's details prior to converting a Quotation to "
     "a Customer Order.  Would you like to do this now ?",
     " Stage of your Customer Order?"},
};

const TCommandRow& RowOf(TOrderWizardCommand Command)
{
    for (const TCommandRow& row : CommandRows)
        if (row.Command == Command)
            return row;
    return CommandRows[0];
}

bool NeedsSelectedOrder(TOrderWizardCommand Command)
{
    return Command != TOrderWizardCommand::NewOrder && Command != TOrderWizardCommand::NewQuotation;
}

bool NeedsSelectionBeforeLock(TOrderWizardCommand Command)
{
    return Command == TOrderWizardCommand::Copy || Command == TOrderWizardCommand::Convert;
}

// The selected order as the command needs it, checked before the lock; the lock's action
// text gets its number.
bool CheckSelectionBeforeLock(TfrmMainQML& Window, TOrderWizardCommand Command, QString& Action)
{
    if (!Window.CheckOrderSelected())
        return false;
    const TOrder& selected = *Window.CurrentOrder;
    if (Command == TOrderWizardCommand::Convert) {
        if (!selected.Quote) {
            ShowMessageBox(
                TranslateText("You have selected an Order which does not require conversion."),
                &Window);
            return false;
        }
        Action += selected.QuoteNumber;
        return true;
    }
    Action = selected.Quote ? "Copy a Quotation - " + selected.QuoteNumber
                            : "Copy an Order - " + selected.InternalOrderNo;
    return true;
}

// Edit checks its selection under the lock.
bool CheckEditableSelection(TfrmMainQML& Window)
{
    if (!Window.CheckOrderSelected())
        return false;
    if (!Window.CurrentOrder->OrderCancelled)
        return true;
    ShowMessageBox(TranslateText("You cannot edit orders that have been Cancelled.  Please "
                                 "restore this order first by selecting 'Restore this "
                                 "Order...' from the Orders menu."),
                   &Window);
    return false;
}

void LeaveTab(TfrmMainQML& Window, const TCommandRow& Row)
{
    // The tab's own handler reloads the list for the All tab.
    if (Row.LeaveTab != NoTab && Window.OrderTreeTabs->currentIndex() == Row.LeaveTab)
        Window.OrderTreeTabs->setCurrentIndex(0);
}

bool CompanyDetailsEmpty(const TSettings& Settings)
{
    for (const QString* detail :
         {&Settings.CompanyAddress1, &Settings.CompanyAddress2, &Settings.CompanyAddress3,
          &Settings.CompanyCity, &Settings.CompanyRegion, &Settings.CompanyPostcode,
          &Settings.CompanyCountry, &Settings.CompanyFax, &Settings.CompanyEmail,
          &Settings.CompanyWeb, &Settings.CompanyRegNo, &Settings.CompanyTel})
        if (!detail->isEmpty())
            return false;
    return true;
}

// Whatever the user enters there (or not), the wizard goes on.
void OfferCompanyDetails(TfrmMainQML& Window, const TCommandRow& Row,
                         const TOrderWizardHooks& Hooks)
{
    if (!Row.CompanyQuestion || !CompanyDetailsEmpty(Window))
        return;
    if (ShowMessageDialog(TranslateText(Row.CompanyQuestion), miWarning, mbYesNo, &Window) != mrYes)
        return;
    Window.OptionsStartPage = 0;
    if (Hooks.ShowOptions)
        Hooks.ShowOptions();
    else
        tbiOptionsClick(Window);
    Window.OptionsStartPage = 0;
}

// The step's form, made with its mode flags on first need and kept for the run.
template <typename Form, typename... TArguments>
Form* StepForm(std::unique_ptr<Form>& Slot, const TWizardModes& Modes, QWidget* Owner,
               TArguments&... Arguments)
{
    if (!Slot) {
        QDialog* made = CreateFormReported([&] { return new Form(Arguments..., Owner); });
        if (!made)
            return nullptr;
        Slot.reset(static_cast<Form*>(made));
        Slot->SetModes(Modes);
    }
    return Slot.get();
}

TWizardStepForm* StepFormOf(TOrderWizardRun& Run, TOrderWizardCommand Command, int Step,
                            bool SelectedIsQuote)
{
    const TWizardModes modes = OrderWizardModes(Command, Step, SelectedIsQuote);
    switch (Step) {
    case 1:
        return StepForm(Run.frmMainAddAnOrder, modes, Run.Owner, Run.Settings);
    case 2:
        return StepForm(Run.frmAddASubItem, modes, Run.Owner, Run);
    case 3:
        if (UsesChartSetup(Command))
            return StepForm(Run.frmSetupProcessChartStages, modes, Run.Owner, Run);
        return StepForm(Run.frmSelectOrderTemplate, modes, Run.Owner, Run);
    default:
        return StepForm(Run.frmCompleteOrder, modes, Run.Owner, Run);
    }
}

// True when the last step stored the order.
bool RunSteps(TOrderWizardRun& Run, TOrderWizardCommand Command, bool SelectedIsQuote)
{
    int step = 1;
    const TWizardStepForm* shown = nullptr;
    while (step >= 1 && step <= 4) {
        TWizardStepForm* form = StepFormOf(Run, Command, step, SelectedIsQuote);
        if (!form)
            return false;
        // Each step comes up where the user left the one before, moved or resized.
        if (shown)
            form->setGeometry(shown->geometry());
        shown = form;
        const int result = ShowModalForm(form);
        if (result == mrStepClosed)
            return false;
        step += result == mrStepNext ? 1 : -1;
    }
    return step == 5;
}

// Yes ticks the first stage as a double click on it would, inside the command's lock.
void OfferFirstStage(TfrmMainQML& Window, const TCommandRow& Row)
{
    TGraphicalStateChart* chart = Window.OrderChart;
    if (!chart || !Window.CurrentOrder || chart != Window.CurrentOrder->Chart.get() ||
        chart->Stages.empty())
        return;
    const QString question = TranslateText("Would you like to automatically complete the ") +
                             chart->Stages.front()->Text + TranslateText(Row.StageQuestionEnd);
    if (ShowMessageDialog(question, miWarning, mbYesNo, &Window) != mrYes)
        return;
    const QPoint corner = chart->Stages.front()->BoxRect.topLeft();
    Window.imgOrderProgressDblClick(corner.x(), corner.y());
}

void CompleteNewOrder(TfrmMainQML& Window, const TCommandRow& Row, const TOrder& WizardOrder)
{
    const int orderID = WizardOrder.OrderID;
    Window.ShowOrderTabs(WizardOrder);
    // The stored order may have added or changed its customer, and products.
    Window.Session->AnnounceCustomerChanged(WizardOrder.CustomerID);
    Window.Session->AnnounceCatalogueChanged();
    const bool listed = Window.ListNewOrder(orderID) != nullptr;
    // The tab, the search or the status filters may leave it out: the order selected before
    // is shown again then.
    if (listed && Window.SelectOrderNode(orderID))
        OfferFirstStage(Window, Row);
    else
        ShowSelectedOrderAgain(Window);
}

// The selected order's stored columns and items, without its charts: LoadOrder reads those
// by their keys. The selected order itself is never changed by the wizard.
std::unique_ptr<TOrder> RecordCopy(const TOrder& Source)
{
    auto copy = std::make_unique<TOrder>();
    static_cast<TOrderRecord&>(*copy) = Source;
    for (const auto& item : Source.Items) {
        auto copied = std::make_unique<TOrderItem>(copy.get());
        static_cast<TOrderItemRecord&>(*copied) = *item;
        copied->LineTotal = item->LineTotal;
        copy->Items.push_back(std::move(copied));
    }
    return copy;
}

// A copy starts today, due in a fortnight at this time of day, with nothing from the
// customer yet; a quotation's copy has no order number and no customer order date.
void StartCopyToday(TOrder& Copy)
{
    const TDateTime now = Now();
    Copy.OrderCreationDate = now;
    Copy.OrderDueDate = now + 14;
    Copy.CustomerOrderNo.clear();
    if (Copy.Quote) {
        Copy.CustomerOrderDate = 0;
        Copy.InternalOrderNo.clear();
        Copy.QuoteDate = now;
    } else {
        Copy.CustomerOrderDate = now;
    }
}

// Edit, copy and convert load the selected order into the basics step before it is shown.
bool PrepareWizardOrder(TOrderWizardRun& Run, TOrderWizardCommand Command, const TOrder& Selected)
{
    if (Command == TOrderWizardCommand::NewOrder || Command == TOrderWizardCommand::NewQuotation)
        return true;
    auto* basics = static_cast<TfrmMainAddAnOrder*>(StepFormOf(Run, Command, 1, Selected.Quote));
    if (!basics)
        return false;
    if (Command == TOrderWizardCommand::Edit) {
        basics->SetupEditBasics(Selected);
        // The basics part edit finishes on this step; the whole wizard goes on to the items.
        basics->btnNext->setText(TranslateText("Next >>"));
        return true;
    }
    const std::unique_ptr<TOrder> copy = RecordCopy(Selected);
    if (Command == TOrderWizardCommand::Copy) {
        StartCopyToday(*copy);
        basics->LoadOrder(*copy, false);
    } else {
        copy->OrderCreationDate = Now();
        copy->CustomerOrderDate = copy->OrderCreationDate;
        basics->LoadOrder(*copy, true);
        basics->ApplyDefaultItemTaxes();
    }
    basics->LockCustomerSelection();
    return true;
}

// The basics step puts the customer into the new order when it is first shown.
bool PrepareActCustomer(TOrderWizardRun& Run, TOrderWizardCommand Command, int CustomerID)
{
    auto* basics = static_cast<TfrmMainAddAnOrder*>(StepFormOf(Run, Command, 1, false));
    if (!basics)
        return false;
    basics->FromAct = true;
    basics->ActCustomerID = CustomerID;
    return true;
}

// The quotation takes the new order's numbers (unless it has its own) and gives it its
// memos; the new order stands either way.
void RecordConversion(int QuotationID, const TOrder& NewOrder)
{
    if (NewOrder.OrderID <= 0)
        return;
    const TStoreResult recorded = OrderStore::RecordConversion(
        SharedConnection(), {.QuotationID = QuotationID,
                             .OrderID = NewOrder.OrderID,
                             .InternalOrderNo = NewOrder.InternalOrderNo,
                             .CustomerOrderNo = NewOrder.CustomerOrderNo,
                             .CustomerOrderDate = NewOrder.CustomerOrderDate});
    if (!recorded.Ok())
        ReportStoreFailure("An error occurred while converting the Memos from your Quotation to "
                           "your new Customer Order.",
                           recorded.Error);
}

void CompleteEdit(TfrmMainQML& Window, int SelectedOrderID, const TOrder& WizardOrder)
{
    // The edit writes the order's customer too.
    if (SelectedOrderID == WizardOrder.OrderID)
        RefreshListedOrder(Window, SelectedOrderID,
                           {.Figures = true, .Customer = true, .Groups = true});
}

} // namespace

TWizardModes OrderWizardModes(TOrderWizardCommand Command, int Step, bool SelectedIsQuote)
{
    switch (Command) {
    case TOrderWizardCommand::NewOrder:
        break;
    case TOrderWizardCommand::NewQuotation:
        return {.EditMode = false, .CopyMode = false, .QuotationMode = true, .ConvertMode = false};
    case TOrderWizardCommand::Edit:
        return {.EditMode = true,
                .CopyMode = false,
                .QuotationMode = SelectedIsQuote,
                .ConvertMode = false};
    case TOrderWizardCommand::Copy:
        // The summary inserts a copy: it is not told to update a stored order.
        return {.EditMode = Step < 4,
                .CopyMode = true,
                .QuotationMode = SelectedIsQuote,
                .ConvertMode = false};
    case TOrderWizardCommand::Convert:
        return {
            .EditMode = Step < 3, .CopyMode = true, .QuotationMode = false, .ConvertMode = true};
    }
    return {};
}

bool UsesChartSetup(TOrderWizardCommand Command)
{
    return Command == TOrderWizardCommand::Edit || Command == TOrderWizardCommand::Copy;
}

TOrderWizardEnd RunOrderWizard(TfrmMainQML& Window, TOrderWizardCommand Command,
                               const TOrderWizardHooks& Hooks)
{
    const TCommandRow& row = RowOf(Command);
    TEditGuardOptions options{.Action = row.Action, .ChangesOrders = true};
    if (NeedsSelectionBeforeLock(Command))
        options.BeforeLock = [&Window, Command](QString& Action) {
            return CheckSelectionBeforeLock(Window, Command, Action);
        };
    TEditGuard guard(Window, options);
    if (!guard.Granted())
        return TOrderWizardEnd::Stopped;
    // Even an abandoned run tells the other users to look again.
    guard.MarkChanged();
    const int actCustomerID = Hooks.ActCustomer ? Hooks.ActCustomer() : -1;
    if (Hooks.ActCustomer && actCustomerID == -1)
        return TOrderWizardEnd::Abandoned;
    if (Command == TOrderWizardCommand::Edit && !CheckEditableSelection(Window))
        return TOrderWizardEnd::Abandoned;
    // Held by key: leaving the tab reloads the list.
    const int selectedID = Window.CurrentOrder ? Window.CurrentOrder->OrderID : -1;
    const bool selectedIsQuote = Window.CurrentOrder && Window.CurrentOrder->Quote;

    LeaveTab(Window, row);
    OfferCompanyDetails(Window, row, Hooks);

    // Freed after the steps are closed and before the lock goes.
    TOrderWizardRun run(Window, &Window);
    run.Documents = Window.OrderDocuments.get();
    if (NeedsSelectedOrder(Command)) {
        // Leaving the tab may have reloaded the list.
        const TOrder* selected = Window.OrderByID(selectedID);
        if (!selected || !PrepareWizardOrder(run, Command, *selected))
            return TOrderWizardEnd::Abandoned;
    }
    if (Hooks.ActCustomer && !PrepareActCustomer(run, Command, actCustomerID))
        return TOrderWizardEnd::Abandoned;
    const TModalFormScope modal;
    if (!RunSteps(run, Command, selectedIsQuote) || !run.WizardOrder())
        return TOrderWizardEnd::Abandoned;
    if (Command == TOrderWizardCommand::Edit) {
        CompleteEdit(Window, selectedID, *run.WizardOrder());
        return TOrderWizardEnd::Completed;
    }
    if (Command == TOrderWizardCommand::Convert) {
        RecordConversion(selectedID, *run.WizardOrder());
        // The quotation took the order's numbers and gave it its memos.
        RefreshListedOrder(Window, selectedID, {});
    }
    CompleteNewOrder(Window, row, *run.WizardOrder());
    return TOrderWizardEnd::Completed;
}

void tbiAddOrderClick(TfrmMainQML& Window)
{
    RunOrderWizard(Window, TOrderWizardCommand::NewOrder);
}

void tbiNewQuoteClick(TfrmMainQML& Window)
{
    RunOrderWizard(Window, TOrderWizardCommand::NewQuotation);
}

void tbiEditOrderClick(TfrmMainQML& Window)
{
    RunOrderWizard(Window, TOrderWizardCommand::Edit);
}

void tbiCopyOrderClick(TfrmMainQML& Window)
{
    RunOrderWizard(Window, TOrderWizardCommand::Copy);
}

void tbiConvertQuoteToOrderClick(TfrmMainQML& Window)
{
    RunOrderWizard(Window, TOrderWizardCommand::Convert);
}
