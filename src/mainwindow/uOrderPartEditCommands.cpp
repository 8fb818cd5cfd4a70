#include "uOrderPartEditCommands.h"

#include "catalogue/uEditACustomer.h"
#include "core/uClasses.h"
#include "core/uOrderCompletion.h"
#include "core/uStateCharts.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "data/uWriteScope.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uEditedItems.h"
#include "orderentry/uEditProcessChart.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uUpdateExistingOrder.h"
#include "uMain.h"
#include "uOrderRefresh.h"
#include "uSelectedOrderGuard.h"

#include <functional>
#include <memory>
#include <QDateTime>
#include <QPushButton>
#include <QSqlDatabase>

namespace {

const char CustomerFailure[] = "Unable to update the Customer details for this Order.";
const char LinkFailure[] = "Unable to update CustomerID for this Order.";
const char BasicsFailure[] = "Unable to update Order Basic details for this Order.";
const char ItemsFailure[] = "Unable to update the Items for this Order.";
const char ChartFailure[] = "An error occurred while updating the Progress Chart of your order.";

// The opening every part edit shares: the lock names the order by its internal number.
class TPartEditOpening : public TOrderEditOpening {
public:
    explicit TPartEditOpening(TfrmMainQML& Window)
        : TOrderEditOpening(Window, [](const TOrder& Order) {
            return "Edit an Order - " + Order.InternalOrderNo;
        })
    {
    }
};

// The part edit's form, made by Create in the edit's modes and owned by the run.
template <typename Form, typename TCreate>
Form* PartEditForm(std::unique_ptr<Form>& Slot, bool Quote, TCreate Create)
{
    QDialog* made = CreateFormReported(Create);
    if (!made)
        return nullptr;
    Slot.reset(static_cast<Form*>(made));
    Slot->SetModes(
        {.EditMode = true, .CopyMode = false, .QuotationMode = Quote, .ConvertMode = false});
    return Slot.get();
}

TfrmMainAddAnOrder* BasicsForm(TOrderWizardRun& Run, bool Quote)
{
    return PartEditForm(Run.frmMainAddAnOrder, Quote,
                        [&Run] { return new TfrmMainAddAnOrder(Run.Settings, Run.Owner); });
}

// The Prepare of a part edit that shows the basics form, set up by Setup.
auto ShowsBasics(void (TfrmMainAddAnOrder::*Setup)(const TOrder&))
{
    return [Setup](TOrderWizardRun& Run, const TOrder& Selected) -> TWizardStepForm* {
        TfrmMainAddAnOrder* basics = BasicsForm(Run, Selected.Quote);
        if (basics)
            (basics->*Setup)(Selected);
        return basics;
    };
}

// The items form alone on the selected order, which the basics form holds without being
// shown.
TWizardStepForm* ItemsForm(TOrderWizardRun& Run, const TOrder& Selected)
{
    TfrmMainAddAnOrder* basics = BasicsForm(Run, Selected.Quote);
    if (!basics)
        return nullptr;
    basics->LoadOrder(Selected, false);
    TfrmAddASubItem* items = PartEditForm(Run.frmAddASubItem, Selected.Quote,
                                          [&Run] { return new TfrmAddASubItem(Run, Run.Owner); });
    if (!items)
        return nullptr;
    // There is no step to go back to.
    items->btnBack->setText(TranslateText("Cancel"));
    items->btnNext->setText(TranslateText("Finish"));
    return items;
}

// Why a part edit's writes failed: the message the user is shown and the database's reason.
struct TWriteFailure {
    const char* Message = nullptr; // nullptr: everything was written
    QString Reason = {};
};

// Runs Write in one transaction on the shared connection. On any failure nothing it wrote
// stays, and the failure's message (ScopeFailure when the transaction itself failed) is
// shown with the reason once the transaction has ended; false then.
bool WriteInOneTransaction(const std::function<TWriteFailure(const QSqlDatabase&)>& Write,
                           const char* ScopeFailure)
{
    const QSqlDatabase database = SharedConnection();
    TWriteFailure failure;
    {
        TWriteScope scope(database);
        if (!scope.Active())
            failure = {ScopeFailure, scope.Error()};
        else
            failure = Write(database);
        if (!failure.Message && !scope.Commit())
            failure = {ScopeFailure, scope.Error()};
    }
    if (!failure.Message)
        return true;
    ReportStoreFailure(failure.Message, failure.Reason);
    return false;
}

// The edited order read again into its place in the list and shown with what else the edit
// touched, and its PDF copies written.
void RefreshEditedOrder(TfrmMainQML& Window, int OrderID, TOrderChange Change)
{
    if (TOrder* order = RefreshListedOrder(Window, OrderID, Change))
        Window.SaveOrderPdf(*order);
}

// One part edit of the selected order: Prepare makes the run's forms for it and gives the
// one to show (nullptr: the edit ends). Once that is finished, Store writes the part of the
// order OrderID (false after its message: the edit ends there), and the order is refreshed
// with what else Change says the edit touched.
void RunPartEdit(
    TfrmMainQML& Window,
    const std::function<TWizardStepForm*(TOrderWizardRun& Run, const TOrder& Selected)>& Prepare,
    const std::function<bool(const TOrderWizardRun& Run, int OrderID)>& Store, TOrderChange Change)
{
    const TPartEditOpening opening(Window);
    const TOrder* selected = opening.Order();
    if (!selected)
        return;
    // Freed after the form is closed and before the lock goes.
    TOrderWizardRun run(Window, &Window);
    const TModalFormScope modal;
    TWizardStepForm* form = Prepare(run, *selected);
    if (!form || ShowModalForm(form) != mrStepNext)
        return;
    if (!Store(run, opening.OrderID()))
        return;
    RefreshEditedOrder(Window, opening.OrderID(), Change);
}

// One of the seven basics differs from the order as loaded.
bool BasicsChanged(const TfrmMainAddAnOrder& Basics)
{
    const TOrder& order = *Basics.WorkingOrder();
    const TOrderOriginals& loaded = Basics.Originals;
    const bool quote = Basics.QuotationMode;
    // To the millisecond, as the date field keeps it.
    const bool dueChanged =
        DaysToDateTime(order.OrderDueDate) != DaysToDateTime(loaded.OrderDueDate);
    return (quote ? order.QuoteNumber : order.InternalOrderNo) != loaded.Number ||
           (quote ? order.CustomerReference : order.CustomerOrderNo) != loaded.CustomerNumber ||
           dueChanged || order.AuthorisedBy != loaded.AuthorisedBy ||
           order.OrderName != loaded.OrderName || order.DepartmentCode != loaded.DepartmentCode ||
           order.QuoteProbability != loaded.QuoteProbability;
}

bool WriteBasics(const TOrder& Order)
{
    return WriteInOneTransaction(
        [&Order](const QSqlDatabase& Database) -> TWriteFailure {
            const TStoreResult written = OrderStore::UpdateBasics(Database, Order);
            if (!written.Ok())
                return {BasicsFailure, written.Error};
            return {};
        },
        BasicsFailure);
}

// The completion of an order that has new items: stock is due for them once it is complete.
TWriteFailure CompletionFailure(const TCompletionResult& Completion)
{
    switch (Completion.Failure) {
    case TCompletionFailure::None:
        return {};
    case TCompletionFailure::ProductStock:
        return {CompletionStockText};
    case TCompletionFailure::ItemStock:
        return {CompletionItemStockText};
    case TCompletionFailure::Read:
    case TCompletionFailure::Status:
    case TCompletionFailure::StatusTold:
        break;
    }
    return {ItemsFailure, Completion.Error};
}

// The edited stage definitions into the order's chart row, with the completion they lead to.
bool WriteChart(const TGraphicalStateChart& Chart, int StateID, int OrderID)
{
    return WriteInOneTransaction(
        [&](const QSqlDatabase& Database) -> TWriteFailure {
            std::vector<int> takenOffStock;
            const QString error =
                WriteStageDefinitions(Database, StateID, Chart, OrderID, takenOffStock);
            if (!error.isEmpty())
                return {ChartFailure, error};
            return {};
        },
        ChartFailure);
}

QStringList ContactColumnNames()
{
    QStringList names;
    for (const auto& column : CustomerContactColumns())
        names << QLatin1String(column.Name);
    return names;
}

// The customer's row, written with Customer: the row CustomerID, else the oldest of its
// names, else a new one.
TKeyResult StoreCustomer(const QSqlDatabase& Database, const TCustomerContact& Customer,
                         int CustomerID)
{
    TKeyResult key{CustomerID, QString()};
    if (CustomerID < 1) {
        key = CustomerStore::FindByNames(Database, Customer.FullName, Customer.CompanyName);
        if (key.Failed())
            return key;
        if (!key.Found()) {
            TCustomerDetails details;
            static_cast<TCustomerContact&>(details) = Customer;
            key = CustomerStore::Add(Database, details);
            if (!key.Found())
                return key;
        }
    }
    // Also after the insert: only this keeps the notes whole.
    const TRowsResult written =
        CustomerStore::UpdateColumns(Database, key.Key, Customer, ContactColumnNames());
    if (!written.Ok())
        return {-1, written.Error};
    if (written.Rows != 1)
        return {-1, QStringLiteral("The customer no longer exists.")};
    return key;
}

} // namespace

void tbiEditCustomerOrderBasicsClick(TfrmMainQML& Window)
{
    RunPartEdit(Window, ShowsBasics(&TfrmMainAddAnOrder::SetupEditBasics),
                [](const TOrderWizardRun& Run, int) {
                    return !BasicsChanged(*Run.frmMainAddAnOrder) ||
                           WriteBasics(*Run.WizardOrder());
                },
                {.Figures = true, .Groups = true});
}

void tbiSelectCustomerClick(TfrmMainQML& Window)
{
    RunPartEdit(Window, ShowsBasics(&TfrmMainAddAnOrder::SetupSelectCustomer),
                [](const TOrderWizardRun& Run, int OrderID) {
                    return SaveOrderCustomer(*Run.WizardOrder(),
                                             Run.frmMainAddAnOrder->SelectedCustomerID(), OrderID);
                },
                {.Customer = true});
}

void tbiEditCustomerOrderOrderItemsClick(TfrmMainQML& Window)
{
    RunPartEdit(Window, ItemsForm,
                [](const TOrderWizardRun& Run, int) {
                    return WriteEditedOrderItems(*Run.WizardOrder(),
                                                 Run.frmAddASubItem->ItemChangeLog);
                },
                {.Figures = true});
}

void tbiEditCustomerOrderProgressChartClick(TfrmMainQML& Window)
{
    const TPartEditOpening opening(Window);
    const TOrder* selected = opening.Order();
    if (!selected)
        return;
    const int statesID = selected->MasterStatesID;
    // As stored: the list's copy is read only when its order is shown.
    TGraphicalStateChart stored(nullptr, nullptr, 0);
    stored.LoadFromStates(statesID, selected->OrderDueDate);
    std::unique_ptr<TfrmEditProcessChart> editor(static_cast<TfrmEditProcessChart*>(
        CreateFormReported([&Window] { return new TfrmEditProcessChart(&Window); })));
    if (!editor)
        return;
    editor->EditOrderChart();
    editor->LoadChart(stored);
    {
        const TModalFormScope modal;
        if (ShowModalForm(editor.get()) != mrOK)
            return;
    }
    if (!WriteChart(*editor->Chart, statesID, opening.OrderID()))
        return;
    RefreshEditedOrder(Window, opening.OrderID(), {.Figures = true});
}

void tbiCustomerClick(TfrmMainQML& Window)
{
    const TPartEditOpening opening(Window);
    const TOrder* selected = opening.Order();
    if (!selected)
        return;
    TfrmEditACustomer* form = nullptr;
    CreateFormSafe(form, &Window);
    if (!form)
        return;
    form->LoadCustomer(selected->CustomerID);
    if (ShowModalAndFree(form) != mrOK)
        return;
    RefreshEditedOrder(Window, opening.OrderID(), {.Customer = true});
}

bool SaveOrderCustomer(const TOrder& WizardOrder, int CustomerID, int OrderID)
{
    return WriteInOneTransaction(
        [&](const QSqlDatabase& Database) -> TWriteFailure {
            const TKeyResult customer = StoreCustomer(Database, WizardOrder, CustomerID);
            if (!customer.Found())
                return {CustomerFailure, customer.Error};
            const TStoreResult linked = OrderStore::UpdateCustomer(Database, OrderID, customer.Key);
            if (!linked.Ok())
                return {LinkFailure, linked.Error};
            return {};
        },
        CustomerFailure);
}

bool WriteEditedOrderItems(const TOrder& Order, const QStringList& ItemChangeLog)
{
    return WriteInOneTransaction(
        [&](const QSqlDatabase& Database) -> TWriteFailure {
            const TEditedItemsResult items = WriteEditedItems(Database, Order, ItemChangeLog);
            if (!items.Ok())
                return {ItemsFailure, items.Error};
            const TStoreResult written = OrderStore::UpdateDeliveryAndPayment(Database, Order);
            if (!written.Ok())
                return {ItemsFailure, written.Error};
            if (!items.ItemsAdded)
                return {};
            return CompletionFailure(DeriveStoredCompletion(Database, Order.OrderID).Result);
        },
        ItemsFailure);
}
