// The reminder alerts of TfrmManageActivities: raising them and answering their buttons.
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "DesktopAlert.h"
#include "uManageActivities.h"

#include <algorithm>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

// TDateTime counts days, so an hour is a 24th of one, and adding 1 moves a full day.
constexpr TDateTime OneHour = 1.0 / 24;
constexpr int IconSize = 16;

DesktopAlertLook ActivityAlertLook()
{
    DesktopAlertLook look;
    look.captionTop = QColor(168, 167, 191);
    look.captionBottom = QColor(124, 124, 148);
    look.frame = QColor(124, 124, 148);
    look.windowTop = QColor(243, 243, 247);
    look.windowBottom = QColor(216, 216, 230);
    return look;
}

// A clock face with the hours a snooze puts the reminder off by.
QIcon SnoozeIcon(const QString& Hours)
{
    QPixmap picture(IconSize, IconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(124, 124, 148), 1.2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(0.5, 0.5, IconSize - 1, IconSize - 1));
    QFont font;
    font.setPixelSize(Hours.size() > 1 ? 8 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 90));
    painter.drawText(QRect(0, 0, IconSize, IconSize), Qt::AlignCenter, Hours);
    return QIcon(picture);
}

} // namespace

// Raises an alert for each open activity whose reminder has come and that has none up. AlertShown
// carries this from call to call: it is set here and cleared by AnswerAlert, so repeated calls do
// not stack alerts for one reminder.
void TfrmManageActivities::ShowActivityAlerts()
{
    // Answered alerts are destroyed here and not in AnswerAlert, which still runs inside a signal
    // of the alert. This must come before the loop below: once AlertShown is set again for a
    // snoozed activity, its old entry would pass for a live one.
    std::erase_if(AlertList, [](const TActivityAlert& Entry) {
        const std::shared_ptr<TActivity> activity = Entry.Activity.lock();
        return !activity || !activity->AlertShown;
    });
    const TDateTime now = Now();
    std::vector<std::shared_ptr<TActivity>> due;
    for (const std::shared_ptr<TActivity>& activity : ActivityList) {
        if (activity->Completed || !activity->Alarm || activity->AlarmDate > now ||
            activity->AlertShown)
            continue;
        activity->AlertShown = true;
        due.push_back(activity);
    }
    for (const std::shared_ptr<TActivity>& activity : due)
        ShowActivityAlert(activity);
}

void TfrmManageActivities::ShowActivityAlert(const std::shared_ptr<TActivity>& Activity)
{
    auto alert = std::make_unique<DesktopAlert>();
    alert->setObjectName("ActivityAlert");
    alert->setLook(ActivityAlertLook());
    alert->setHeader(TranslateText("Activity") + " - " +
                     FormatDateTime(Settings_.DisplayDateFormat, Activity->AlarmDate));
    alert->setMessage(TranslateText("Click here to open") + " - " + Activity->Subject);
    alert->addButton(style()->standardIcon(QStyle::SP_DirOpenIcon),
                     TranslateText("Open Activities"));
    alert->addButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                     TranslateText("Complete Activity"));
    alert->addButton(SnoozeIcon("1"), TranslateText("Snooze 1 Hr"));
    alert->addButton(SnoozeIcon("24"), TranslateText("Snooze 24 Hrs"));

    // The alert keeps its address when ownership moves into AlertList, so the handlers can find
    // their entry by this pointer.
    DesktopAlert* shown = alert.get();
    connect(shown, &DesktopAlert::messageClicked, this,
            [this, shown] { OpenActivitiesFromAlert(shown); });
    connect(shown, &DesktopAlert::buttonClicked, this, [this, shown](int Index) {
        // Index follows the order of the addButton calls above: 0 opens, 1 completes, 2 and 3
        // snooze. A button added in between shifts the cases.
        switch (Index) {
        case 0:
            OpenActivitiesFromAlert(shown);
            break;
        case 1:
            CompleteActivityFromAlert(shown);
            break;
        case 2:
            SnoozeActivityAlertOneHour(shown);
            break;
        case 3:
            SnoozeActivityAlertOneDay(shown);
            break;
        }
    });
    connect(shown, &DesktopAlert::closeClicked, this,
            [this, shown] { ActivityAlertCloseClick(shown); });
    AlertList.push_back({.Activity = Activity, .Alert = std::move(alert)});
    AlertStack_.show(shown);
}

// Finds the activity an alert stands for by comparing alert addresses. Null when no entry holds
// the alert or the activity has been deleted, so callers must test the result.
std::shared_ptr<TActivity> TfrmManageActivities::AlertActivity(DesktopAlert* Alert)
{
    const auto entry =
        std::find_if(AlertList.begin(), AlertList.end(),
                     [Alert](const TActivityAlert& E) { return E.Alert.get() == Alert; });
    if (entry == AlertList.end())
        return nullptr;
    const std::shared_ptr<TActivity> activity = entry->Activity.lock();
    // One deleted from the list meanwhile may still be held elsewhere for a moment.
    if (!activity ||
        std::find(ActivityList.begin(), ActivityList.end(), activity) == ActivityList.end())
        return nullptr;
    return activity;
}

// The common path of the answers. The alert closes even when its activity is gone, but Answer is
// then not called. Answer and the cleared AlertShown come before the save and the refill, so that
// the file and the grid get the new state.
void TfrmManageActivities::AnswerAlert(DesktopAlert* Alert,
                                       const std::function<void(TActivity&)>& Answer,
                                       bool WriteFile)
{
    const std::shared_ptr<TActivity> activity = AlertActivity(Alert);
    Alert->closeAlert();
    if (!activity)
        return;
    Answer(*activity);
    activity->AlertShown = false;
    if (WriteFile)
        SaveActivities();
    if (isVisible())
        FillGrid();
}

void TfrmManageActivities::OpenActivitiesFromAlert(DesktopAlert* Alert)
{
    // Turns true only if the activity still exists. The signal is sent after AnswerAlert has
    // returned, when the alert is closed and a visible grid is refilled.
    bool open = false;
    AnswerAlert(
        Alert, [&open](TActivity&) { open = true; }, false);
    if (open)
        emit OpenActivitiesRequested();
}

void TfrmManageActivities::CompleteActivityFromAlert(DesktopAlert* Alert)
{
    AnswerAlert(
        Alert, [this](TActivity& Activity) { CompleteActivity(Activity); }, true);
}

void TfrmManageActivities::SnoozeActivityAlertOneHour(DesktopAlert* Alert)
{
    // The hour counts from the answer, not from the old reminder: one for 09:00 answered at 11:30
    // returns at 12:30.
    AnswerAlert(
        Alert, [](TActivity& Activity) { Activity.AlarmDate = Now() + OneHour; }, true);
}

void TfrmManageActivities::SnoozeActivityAlertOneDay(DesktopAlert* Alert)
{
    AnswerAlert(
        Alert, [](TActivity& Activity) { Activity.AlarmDate = Now() + 1; }, true);
}

void TfrmManageActivities::ActivityAlertCloseClick(DesktopAlert* Alert)
{
    // Closing puts the reminder off by an hour like the snooze button, but without a save: the new
    // time stays in memory until something else writes the list.
    AnswerAlert(
        Alert, [](TActivity& Activity) { Activity.AlarmDate = Now() + OneHour; }, false);
}
