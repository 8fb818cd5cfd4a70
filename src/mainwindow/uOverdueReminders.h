#pragma once

#include "DateTimeUtils.h"
#include "DesktopAlert.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <QString>
#include <vector>

class TfrmMainQML;
struct TOrderRecord;

// The reminders of overdue orders and quotations that the start raises once the orders are
// loaded: one desktop alert per due order, or one summary alert when there are more than
// MaxOrderAlerts of them.

inline constexpr std::size_t MaxOrderAlerts = 10;

// A loaded order is due for a reminder at Now unless it is cancelled, on hold or completed:
// an order once Now is past its due moment; a quotation whose reminder is not hidden once
// Now is past the moment QuotationReminderPeriod days before its due moment, and after it.
bool DueForReminder(const TOrderRecord& Order, TDateTime Now, int QuotationReminderPeriod);
// The order's line in its alert: the number it is shown by, " - " and its name.
QString ReminderLine(const TOrderRecord& Order, bool UseInternalOrderNumber);

// An alert of one order. It names its order by key: a reload frees the order objects while
// the alert stays on screen, and the click finds the order again in the list loaded then.
struct TOrderAlert {
    int OrderID = -1;
    std::unique_ptr<DesktopAlert> Alert;
};

// The reminder pass and its alerts, owned by the main window. The alerts show no messages.
class TOverdueReminders {
public:
    explicit TOverdueReminders(TfrmMainQML& Window);
    ~TOverdueReminders();
    TOverdueReminders(const TOverdueReminders&) = delete;
    TOverdueReminders& operator=(const TOverdueReminders&) = delete;

    // Nothing when the alerts are switched off or a modal window is open. Frees the alerts
    // whose reminder was dismissed, marks every due order of the loaded list ReminderShown,
    // and shows the summary alert when more than MaxOrderAlerts are due, else an alert for
    // each due order that has none on screen yet.
    void ShowOverdueReminders();
    // The message of an order's alert was clicked: the alert closes, its order's reminder is
    // dismissed, and the order's node is selected when the tree shows it.
    void OrderAlertMessageClick(DesktopAlert* Alert);
    // The close button of an order's alert: the alert closes, its order's reminder is
    // dismissed.
    void OrderAlertCloseClick(DesktopAlert* Alert);
    // The summary alert was clicked: it closes.
    void OverdueOrderAlertMessageClick();

    // The alerts raised and not freed yet, in the order raised.
    std::vector<TOrderAlert> OrderAlerts;
    // The summary alert, made when first shown.
    std::unique_ptr<DesktopAlert> OverdueOrderAlert;

private:
    struct TReminder;

    std::vector<TReminder> TakeDueReminders();
    void FreeDismissedAlerts();
    bool HasAlert(int OrderID) const;
    void ShowOrderAlert(const TReminder& Reminder);
    void ShowSummaryAlert(std::size_t Count);
    // The order of the alert is dismissed and the alert closed; its OrderID, or none when
    // the alert is not one of OrderAlerts.
    std::optional<int> DismissAlert(DesktopAlert* Alert);

    TfrmMainQML& Window_;
};

// The reminder pass of the window (ShowOverdueReminders), its reminders made at the first.
void ShowOverdueReminders(TfrmMainQML& Window);
