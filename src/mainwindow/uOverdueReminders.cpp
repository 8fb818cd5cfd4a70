/*
 * Decides which loaded orders and quotations are due for a reminder and shows them as desktop
 * alerts. A pass first frees the alerts that were dismissed, then copies what it needs from each
 * due order, and ends in either one summary alert or an alert per order. The order's ReminderShown
 * flag links the passes: a pass sets it, a click on the order's alert clears it, and the next pass
 * frees any alert whose order no longer has it.
 */
#include "uOverdueReminders.h"

#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "orderentry/uOrderItemRows.h"
#include "uMain.h"
#include "uScopeGuards.h"

#include <algorithm>

// The values an alert shows, copied out of the order, so nothing here points into the window's
// order list.
struct TOverdueReminders::TReminder {
    int OrderID = -1;
    bool Quote = false;
    TDateTime DueDate = 0;
    QString Line;
};

bool DueForReminder(const TOrderRecord& Order, TDateTime Now, int QuotationReminderPeriod)
{
    if (Order.OrderCancelled || Order.OrderOnHold || Order.OrderCompleted)
        return false;
    // The period is taken off as whole days: with a due moment of 10 March 09:00 and a period of
    // 7, the reminder starts just after 3 March 09:00. HideReminder counts for quotations only.
    if (Order.Quote)
        return !Order.HideReminder && Now > Order.OrderDueDate - QuotationReminderPeriod;
    return Now > Order.OrderDueDate;
}

QString ReminderLine(const TOrderRecord& Order, bool UseInternalOrderNumber)
{
    return OrderNumber(Order, UseInternalOrderNumber) + " - " + Order.OrderName;
}

TOverdueReminders::TOverdueReminders(TfrmMainQML& Window)
    : Window_(Window)
{
}

TOverdueReminders::~TOverdueReminders() = default;

void TOverdueReminders::ShowOverdueReminders()
{
    if (!Window_.EnableOverdueOrderReminderAlerts || ModalFormOpen())
        return;
    // This must run before TakeDueReminders, which sets ReminderShown on each due order. The other
    // way round, a dismissed alert would look live again, stay in OrderAlerts, and make HasAlert
    // hold back its replacement.
    FreeDismissedAlerts();
    const std::vector<TReminder> reminders = TakeDueReminders();
    // Ten due orders still get their own alerts; the eleventh switches to the summary. Order
    // alerts already on screen stay there beside it.
    if (reminders.size() > MaxOrderAlerts) {
        ShowSummaryAlert(reminders.size());
        return;
    }
    for (const TReminder& reminder : reminders)
        if (!HasAlert(reminder.OrderID))
            ShowOrderAlert(reminder);
}

std::vector<TOverdueReminders::TReminder> TOverdueReminders::TakeDueReminders()
{
    const TDateTime now = Now();
    std::vector<TReminder> reminders;
    for (const auto& order : Window_.Orders) {
        // ReminderShown is not tested here, so an order reminded of before is counted on each pass
        // while it stays due, and a dismissed one is raised again.
        if (!order || !DueForReminder(*order, now, Window_.QuotationReminderPeriod))
            continue;
        order->ReminderShown = true;
        reminders.push_back({.OrderID = order->OrderID,
                             .Quote = order->Quote,
                             .DueDate = order->OrderDueDate,
                             .Line = ReminderLine(*order, Window_.UseInternalOrderNumber)});
    }
    return reminders;
}

void TOverdueReminders::FreeDismissedAlerts()
{
    // The flag is the loaded order's: after a reload no order carries it, and every alert
    // goes, to be raised again for the orders still due.
    std::erase_if(OrderAlerts, [this](const TOrderAlert& Entry) {
        const TOrder* order = Window_.OrderByID(Entry.OrderID);
        return !order || !order->ReminderShown;
    });
}

bool TOverdueReminders::HasAlert(int OrderID) const
{
    return std::any_of(OrderAlerts.begin(), OrderAlerts.end(),
                       [OrderID](const TOrderAlert& Entry) { return Entry.OrderID == OrderID; });
}

void TOverdueReminders::ShowOrderAlert(const TReminder& Reminder)
{
    auto alert = std::make_unique<DesktopAlert>();
    // The plain pointer stays valid after the move into OrderAlerts, and when that vector grows,
    // since only the owning pointer moves and not the alert.
    DesktopAlert* shown = alert.get();
    shown->setHeader(
        TranslateText(Reminder.Quote ? "Quotation Reminder" : "Customer Order Reminder") + " - " +
        FormatDateTime(Window_.DisplayDateFormat, Reminder.DueDate));
    shown->setMessage(Reminder.Line);
    QObject::connect(shown, &DesktopAlert::messageClicked, shown,
                     [this, shown] { OrderAlertMessageClick(shown); });
    QObject::connect(shown, &DesktopAlert::closeClicked, shown,
                     [this, shown] { OrderAlertCloseClick(shown); });
    OrderAlerts.push_back({.OrderID = Reminder.OrderID, .Alert = std::move(alert)});
    Window_.DesktopAlertStack->show(shown);
}

void TOverdueReminders::ShowSummaryAlert(std::size_t Count)
{
    // The alert is made and connected once and then reused with new texts, so a click is not
    // handled twice after several passes.
    if (!OverdueOrderAlert) {
        OverdueOrderAlert = std::make_unique<DesktopAlert>();
        QObject::connect(OverdueOrderAlert.get(), &DesktopAlert::messageClicked,
                         OverdueOrderAlert.get(), [this] { OverdueOrderAlertMessageClick(); });
    }
    const QString count = QString::number(Count);
    OverdueOrderAlert->setHeader(count + " " + TranslateText("Overdue Orders."));
    OverdueOrderAlert->setMessage(TranslateText("You have") + " " + count + " " +
                                  TranslateText("Overdue Orders."));
    Window_.DesktopAlertStack->show(OverdueOrderAlert.get());
}

std::optional<int> TOverdueReminders::DismissAlert(DesktopAlert* Alert)
{
    const auto entry =
        std::find_if(OrderAlerts.begin(), OrderAlerts.end(),
                     [Alert](const TOrderAlert& Entry) { return Entry.Alert.get() == Alert; });
    if (entry == OrderAlerts.end())
        return std::nullopt;
    // Clearing the flag marks the entry for the next pass. It is not erased here because this runs
    // inside a signal of the alert itself, and erasing would destroy the sender.
    if (TOrder* order = Window_.OrderByID(entry->OrderID))
        order->ReminderShown = false;
    Alert->closeAlert();
    return entry->OrderID;
}

void TOverdueReminders::OrderAlertMessageClick(DesktopAlert* Alert)
{
    const std::optional<int> orderID = DismissAlert(Alert);
    if (!orderID)
        return;
    const TBusyCursor busy;
    Window_.SelectOrderNode(*orderID);
}

void TOverdueReminders::OrderAlertCloseClick(DesktopAlert* Alert)
{
    DismissAlert(Alert);
}

void TOverdueReminders::OverdueOrderAlertMessageClick()
{
    // Only the alert closes; the orders it counted keep ReminderShown, and the next pass counts
    // them again.
    if (OverdueOrderAlert)
        OverdueOrderAlert->closeAlert();
}

void ShowOverdueReminders(TfrmMainQML& Window)
{
    if (!Window.OverdueReminders)
        Window.OverdueReminders = std::make_unique<TOverdueReminders>(Window);
    Window.OverdueReminders->ShowOverdueReminders();
}
