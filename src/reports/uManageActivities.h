#pragma once

#include "DateTimeUtils.h"
#include "uActivitiesFile.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QString>
#include <vector>

class DesktopAlert;
class DesktopAlertStack;
class QAction;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class QToolBar;
class QToolButton;
class TDatabaseLink;
class TfrmActivityReport;
class TfrmAddActivity;
struct TSettings;

// The alert raised for one activity's reminder. It holds its activity weakly: once the
// activity is deleted the alert has nothing to act on.
struct TActivityAlert {
    std::weak_ptr<TActivity> Activity;
    std::unique_ptr<DesktopAlert> Alert;
};

// "Manage Activities": the one list of the user's activities for the whole run, read from
// the activities file when the window is made and written when it closes (and by the
// alerts' buttons). Shown modally by the main window's activity commands; while shown it
// lists the activities with a check box each and offers add, edit, delete, snooze and the
// report. It also raises and answers the reminder alerts.
class TfrmManageActivities : public QDialog {
    Q_OBJECT

public:
    TfrmManageActivities(TDatabaseLink& Link, DesktopAlertStack& AlertStack,
                         TfrmActivityReport& Report, QWidget* Owner = nullptr);
    ~TfrmManageActivities() override;

    // The grid's columns; the last two are hidden.
    enum TColumn {
        colComplete,
        colPriority,
        colCustomer,
        colSubject,
        colDueDate,
        colReminderDate,
        colCompletedDate,
        colListIndex,
        colDueDateNumber,
        ColumnCount
    };

    // New activities go first.
    TActivityList ActivityList;
    // The alerts raised and not freed yet, in the order raised.
    std::vector<TActivityAlert> AlertList;
    // The row to select again when the grid is rebuilt, -1 for none.
    int SelectedRow = -1;
    // Set while rows are rebuilt, so that the selection changes are not recorded.
    bool FillingGrid = false;
    // The inactivity watch: off while a command runs.
    bool IdleWatchOn = false;
    TDateTime LastUserAction = 0;

    QToolBar* tbActivities;
    QAction* tbiAddActivity;
    QAction* tbiEditActivity;
    QAction* tbiDeleteActivity;
    QAction* tbiSnoozeShort;
    QAction* tbiSnoozeLong;
    QToolButton* tbsPreviewReports;
    QAction* tbiAllActivitiesReport;
    QAction* tbiExit;
    QTableWidget* sgrdActivities;
    QTimer* tmrUpdateStringGrid;
    QTimer* tmrInactivityTimer;

    // Reads the file into the list: the starter activity when there is none. A file read
    // only in part is told, and kept aside before anything is written over it.
    void LoadActivities();
    // Writes the whole list; false after the message when it could not be written.
    bool SaveActivities();
    void FillGrid();
    void ColourRow(const TActivity& Activity, int Row);
    // Marks the activity completed now; writes nothing.
    void CompleteActivity(TActivity& Activity);
    void ResetIdleTime();
    // The activity a grid row shows, found through its hidden list index; null for none.
    std::shared_ptr<TActivity> RowActivity(int Row) const;
    // Frees the alerts that were answered or whose activity is gone, then raises one alert
    // for every open activity whose reminder fell due and has none up.
    void ShowActivityAlerts();

    void tbiAddActivityClick();
    void tbiEditActivityClick();
    void tbiDeleteActivityClick();
    void tbiSnoozeShortClick();
    void tbiSnoozeLongClick();
    void tbiAllActivitiesReportClick();
    void tbiExitClick();
    void tmrUpdateStringGridTimer();
    void tmrInactivityTimerTimer();

    // The alerts' events. Each acts on the alert's activity; an alert whose activity was
    // deleted only closes. None shows a message.
    void OpenActivitiesFromAlert(DesktopAlert* Alert);
    void CompleteActivityFromAlert(DesktopAlert* Alert);
    void SnoozeActivityAlertOneHour(DesktopAlert* Alert);
    void SnoozeActivityAlertOneDay(DesktopAlert* Alert);
    void ActivityAlertCloseClick(DesktopAlert* Alert);

    void done(int Result) override;

signals:
    // An alert asks for this window: the main window comes forward and shows it.
    void OpenActivitiesRequested();

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildToolbar();
    void BuildGrid();
    void FormShow();
    void FormClose();
    void SetRow(int Row, int ListIndex, const TActivity& Activity);
    void SelectRow(int Row);
    // The selected row of the grid, -1 for none.
    int SelectedGridRow() const;
    void sgrdActivitiesItemChanged(QTableWidgetItem* Item);
    void sgrdActivitiesItemChecked(int Row, bool Checked);
    void sgrdActivitiesHeaderClicked(int Section);
    void sgrdActivitiesSelectionChanged();
    void SnoozeSelected(TDateTime Days);
    std::unique_ptr<TfrmAddActivity> CreateActivityDialog();
    // Runs Body under the lock taken with the action text, unless it is refused.
    template <typename Command> void RunLocked(const char* Action, Command&& Body);
    std::shared_ptr<TActivity> AlertActivity(DesktopAlert* Alert);
    void ShowActivityAlert(const std::shared_ptr<TActivity>& Activity);
    // The alert closes; its activity, while still listed, gets the answer, has no alert up
    // any more, is written when asked, and shows the change when this window is open.
    void AnswerAlert(DesktopAlert* Alert, const std::function<void(TActivity&)>& Answer,
                     bool WriteFile);

    TDatabaseLink& Link_;
    TSettings& Settings_;
    DesktopAlertStack& AlertStack_;
    TfrmActivityReport& Report_;
    // The file was read only in part and no copy of it could be kept aside yet: it must not
    // be written over.
    bool UnreadFileNotKept_ = false;
    // The order of the last sort; the first sorts ascending.
    Qt::SortOrder SortOrder_ = Qt::DescendingOrder;
};
