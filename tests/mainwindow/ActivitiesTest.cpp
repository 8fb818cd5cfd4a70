/*
 * Tests the activities manager: its grid, toolbar, report and file, and the desktop alerts for due
 * reminders. Tests put activities straight into the manager's list, set the clock by hand and call
 * the click and timer handlers themselves, so no test waits for real time. Grid, alerts and file
 * are all views of that one list. Alerts are raised by Tick; the file is written at once by the
 * menu's Add and by an alert's buttons, but for changes made in the open manager the tests look
 * for it after the window has closed. Dialogs are answered from a queue that must be filled before
 * the call that opens them.
 */
#include "Clock.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "DesktopAlert.h"
#include "mainwindow/uActivityCommands.h"
#include "mainwindow/uMain.h"
#include "ModalHost.h"
#include "Printers.h"
#include "reports/uAddActivity.h"
#include "reports/uCustomQRPreview.h"
#include "reports/uManageActivities.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// 2026-03-15 10:30, the tests' clock, as a day count.
constexpr TDateTime Now = 46096.4375;
// A TDateTime counts days, so times are added as fractions: Now - Hour is 09:30 on the same day
// and Now + 1 is 10:30 on the next.
constexpr TDateTime Hour = 1.0 / 24;
constexpr TDateTime Minute = Hour / 60;

using Manager = TfrmManageActivities;

// An activity not yet completed. Whether its reminder is due depends on Alarm against the clock
// and on AlarmOn; the due date plays no part in that.
TActivity Open(const QString& Subject, TDateTime Due, TDateTime Alarm, bool AlarmOn = true)
{
    TActivity activity;
    activity.Subject = Subject;
    activity.DueDate = Due;
    activity.AllocatedDate = Due - 7;
    activity.AlarmDate = Alarm;
    activity.Alarm = AlarmOn;
    activity.Status = "Not Started";
    activity.Priority = "Normal";
    activity.Type = "Call";
    activity.Supplier = "Acme";
    return activity;
}

// The reminder stays on and is set to the due date. With a due date in the past, such an activity
// shows that being completed is enough to keep a reminder quiet.
TActivity Done(const QString& Subject, TDateTime Due, TDateTime Completed)
{
    TActivity activity = Open(Subject, Due, Due);
    activity.Completed = true;
    activity.CompletedDate = Completed;
    activity.Status = "Completed";
    activity.Progress = 100;
    return activity;
}

// The clock stands still at this moment until it is set again, which makes exact comparisons of
// times possible.
void SetClock(TDateTime Moment)
{
    Clock::SetFixed(DaysToDateTime(Moment));
}

// The main window on its own database, the manager's list set by each test.
class ActivitiesTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        SharedMainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    Manager& M() const { return *window_->frmManageActivities; }
    QTableWidget& Grid() const { return *M().sgrdActivities; }

    // Replaces the list without reading or writing the file and without redrawing the grid, so it
    // is normally called before the window is shown. Each activity becomes an object of its own,
    // and the tests rely on the list keeping this order however the grid is sorted.
    void SetList(std::initializer_list<TActivity> Activities) const
    {
        M().ActivityList.clear();
        for (const TActivity& activity : Activities)
            M().ActivityList.push_back(std::make_shared<TActivity>(activity));
    }

    static QString FilePath() { return DataFolder + "ActivitiesList.tal"; }

    // The subjects of the file on disk, in order.
    static QStringList FileSubjects()
    {
        QStringList subjects;
        // The file ends its lines with CR LF. 16 is the length of "ActivitySubject=", so mid(16)
        // leaves the subject alone.
        for (const QString& line : QString::fromUtf8(ReadFile(FilePath())).split("\r\n"))
            if (line.startsWith("ActivitySubject="))
                subjects << line.mid(16);
        return subjects;
    }

    // Sorting moves the rows but not the list, so a list index is no row number; after a sort the
    // row has to be looked up by its subject. Gives -1 if no row has it.
    int RowOf(const QString& Subject) const
    {
        for (int row = 0; row < Grid().rowCount(); ++row)
            if (Grid().item(row, Manager::colSubject)->text() == Subject)
                return row;
        return -1;
    }

    QList<DesktopAlert*> Alerts() const { return window_->DesktopAlertStack->alerts(); }

    // One pass of the alert timer, run directly. Nothing is raised or cleared away between two
    // calls as far as these tests are concerned.
    void Tick() const { tmrActivityDesktopAlertTimer(*window_); }
};

// The four rows cover the cases that decide the colours: reminder due, completed, reminder still
// to come, and reminder past but switched off.
TEST_F(ActivitiesTest, TheGridShowsNineColumnsAndColoursDueAndCompletedRows)
{
    SetList({Open("Call Ann", Now + 1, Now - Hour), Done("Post quote", Now - 2, Now - 1),
             Open("Meet Bob", Now + 2, Now + Hour), Open("Ring Cy", Now + 3, Now - 1, false)});
    M().show();

    ASSERT_EQ(Grid().columnCount(), 9);
    ASSERT_EQ(Grid().rowCount(), 4);
    // The last two columns are hidden; they hold the completed flag and the due date as a plain
    // number, which unlike the date's text keeps its order when compared.
    EXPECT_TRUE(Grid().isColumnHidden(7));
    EXPECT_TRUE(Grid().isColumnHidden(8));
    QStringList headers;
    for (int column = 0; column < 7; ++column)
        headers << Grid().horizontalHeaderItem(column)->text();
    EXPECT_EQ(headers.join('|'),
              "Complete|Priority|Customer|Subject|Due Date|Reminder Date|Completed Date");

    const auto cells = [this](int Row) {
        QStringList texts;
        for (int column = 1; column < 9; ++column)
            texts << Grid().item(Row, column)->text();
        return texts.join('|');
    };
    // Due at Now + 1, so 46096.4375 + 1 = 46097.4375 in the hidden column; the reminder an hour
    // before Now reads 09:30, and an open activity has N/A for its completed date.
    EXPECT_EQ(cells(0),
              "Normal|Acme|Call Ann|16 Mar 2026 10:30|15 Mar 2026 09:30|N/A|0|46097.4375");
    // The reminder equals the due date because Done sets it so, and the hidden flag is now 1.
    EXPECT_EQ(cells(1), "Normal|Acme|Post quote|13 Mar 2026 10:30|13 Mar 2026 10:30|14 Mar 2026 "
                        "10:30|1|46094.4375");
    EXPECT_EQ(Grid().item(3, Manager::colReminderDate)->text(), "N/A");
    EXPECT_EQ(Grid().item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Grid().item(1, 0)->checkState(), Qt::Checked);

    // Due: red on white; completed: grey and struck out; the rest as the grid draws it.
    EXPECT_EQ(Grid().item(0, 3)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(Grid().item(0, 3)->background().color(), QColor(Qt::white));
    EXPECT_FALSE(Grid().item(0, 3)->font().strikeOut());
    EXPECT_EQ(Grid().item(1, 3)->foreground().color(), QColor(128, 128, 128));
    EXPECT_TRUE(Grid().item(1, 3)->font().strikeOut());
    for (int row : {2, 3}) {
        // An unset role, not merely a black one: these rows must carry no colour of their own, so
        // that the grid's usual drawing applies.
        EXPECT_EQ(Grid().item(row, 3)->data(Qt::ForegroundRole), QVariant()) << row;
        EXPECT_FALSE(Grid().item(row, 3)->font().strikeOut()) << row;
    }
    M().done(mrCancel);
}

TEST_F(ActivitiesTest, AnyHeaderSortsByDueDateAndCommandsFollowTheRowsActivity)
{
    SetList({Open("Later", Now + 3, Now + 3), Open("Soonest", Now + 1, Now + 1),
             Open("Middle", Now + 2, Now + 2)});
    M().show();

    // The signal is sent as a click on the header would send it. The column makes no difference:
    // the first click sorts by due date upwards, and the next one, on another header, turns the
    // order round.
    Grid().horizontalHeader()->sectionClicked(Manager::colSubject);
    QStringList order;
    for (int row = 0; row < 3; ++row)
        order << Grid().item(row, Manager::colSubject)->text();
    EXPECT_EQ(order.join(','), "Soonest,Middle,Later");
    Grid().horizontalHeader()->sectionClicked(Manager::colPriority);
    EXPECT_EQ(Grid().item(0, Manager::colSubject)->text(), "Later");

    // Ticking the row of "Middle" completes "Middle" and shows its own completed date.
    SetClock(Now + Minute);
    const int row = RowOf("Middle");
    Grid().item(row, 0)->setCheckState(Qt::Checked);
    // "Middle" is third in the list but second in the grid, now sorted from latest to soonest.
    // Taking the row number for a list index would have completed "Soonest".
    EXPECT_TRUE(M().ActivityList[2]->Completed);
    EXPECT_FALSE(M().ActivityList[0]->Completed);
    EXPECT_FALSE(M().ActivityList[1]->Completed);
    EXPECT_EQ(Grid().item(row, Manager::colCompletedDate)->text(), "15 Mar 2026 10:31");
    EXPECT_TRUE(Grid().item(row, Manager::colSubject)->font().strikeOut());

    // Edit finds the selected row's activity after the sort.
    Grid().selectRow(RowOf("Soonest"));
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& dialog = dynamic_cast<TfrmAddActivity&>(Dialog);
        EXPECT_EQ(dialog.txtSubject->text(), "Soonest");
        return mrCancel;
    });
    M().tbiEditActivityClick();
    EXPECT_EQ(answerer_.Unanswered(), 0);
    M().done(mrCancel);
}

TEST_F(ActivitiesTest, TickingSavesTheStatusThatClearingGivesBack)
{
    TActivity waiting = Open("Waiting", Now + 1, Now + 1);
    waiting.Status = "Waiting on someone else";
    waiting.Progress = 30;
    SetList({waiting, Done("Read done", Now - 1, Now - 1)});
    M().show();

    Grid().item(0, 0)->setCheckState(Qt::Checked);
    // Stays valid through the clicks below, as ticking changes the activity in place.
    const TActivity& first = *M().ActivityList[0];
    EXPECT_EQ(first.Status, "Completed");
    EXPECT_EQ(first.Progress, 100);
    EXPECT_EQ(first.CompletedDate, Now);
    Grid().item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(first.Completed);
    EXPECT_EQ(first.Status, "Waiting on someone else");
    EXPECT_EQ(first.Progress, 30);
    // Clearing the box leaves the completed date in the activity; the grid shows N/A because it is
    // no longer completed.
    EXPECT_EQ(first.CompletedDate, Now);
    EXPECT_EQ(Grid().item(0, Manager::colCompletedDate)->text(), "N/A");

    // Completed when it was read: nothing was saved to go back to.
    Grid().item(1, 0)->setCheckState(Qt::Unchecked);
    // With no earlier state to return to, fixed values are used: In Progress at 50.
    EXPECT_EQ(M().ActivityList[1]->Status, "In Progress");
    EXPECT_EQ(M().ActivityList[1]->Progress, 50);

    // Closing writes what the boxes did.
    M().done(mrCancel);
    EXPECT_EQ(FileSubjects(), QStringList({"Waiting", "Read done"}));
    EXPECT_TRUE(ReadFile(FilePath()).contains("ActivityStatus=In Progress\r\n"));
}

// Short adds an hour and long adds a day, counted from the old reminder and not from the clock. An
// overdue reminder can therefore still be due after a snooze.
TEST_F(ActivitiesTest, TheToolbarSnoozesAddToTheOldReminder)
{
    SetList({Open("Long due", Now + 1, Now - 3 * Hour), Open("Not yet", Now + 1, Now + Hour)});
    M().show();
    // Showing the window may leave a row selected, so the selection is cleared to reach the
    // message for none.
    Grid().clearSelection();
    answerer_.Answer(mrOK);
    M().tbiSnoozeShortClick();

    Grid().selectRow(1);
    answerer_.Answer(mrOK);
    M().tbiSnoozeLongClick();
    ASSERT_EQ(answerer_.Shown().size(), 2);
    EXPECT_EQ(answerer_.Shown()[0], "Please select an Activity to Snooze.");
    EXPECT_EQ(answerer_.Shown()[1], "This Activity does not currently have an outstanding "
                                    "Reminder and does not need to be Snoozed.");
    EXPECT_EQ(M().ActivityList[1]->AlarmDate, Now + Hour);

    Grid().selectRow(0);
    M().tbiSnoozeShortClick();
    // From three hours ago to two hours ago, 07:30 to 08:30. Counted from the clock it would have
    // been 11:30.
    EXPECT_DOUBLE_EQ(M().ActivityList[0]->AlarmDate, Now - 2 * Hour);
    EXPECT_EQ(Grid().item(0, Manager::colReminderDate)->text(), "15 Mar 2026 08:30:00");
    // Still due: a second snooze is allowed, and the row stays red.
    EXPECT_EQ(Grid().item(0, 3)->foreground().color(), QColor(255, 0, 0));
    M().tbiSnoozeLongClick();
    // A day on top of the first snooze: 08:30 on the following day. This is in the future, so the
    // activity has stopped being due.
    EXPECT_DOUBLE_EQ(M().ActivityList[0]->AlarmDate, Now + 1 - 2 * Hour);
    EXPECT_EQ(answerer_.Shown().size(), 2);
    // Not written before the window closes.
    EXPECT_FALSE(QFile::exists(FilePath()));
    M().done(mrCancel);
    EXPECT_TRUE(QFile::exists(FilePath()));
}

TEST_F(ActivitiesTest, AddingFromTheMenuWritesTheFileAtOnceUnderTheLock)
{
    SetList({Open("Old", Now + 1, Now + 1)});
    ShareDatabase();
    QString lockAction;
    QString lockHolder;
    // The lock lasts no longer than the command, so its holder has to be read while the dialog is
    // open. StoreActivity is called by hand because the answer takes the place of pressing OK.
    answerer_.AnswerWith([&](QDialog& Dialog) {
        auto& dialog = dynamic_cast<TfrmAddActivity&>(Dialog);
        EXPECT_TRUE(ModalFormOpen());
        ReadLockHolder(LockFile(), lockAction, lockHolder);
        dialog.txtSubject->setText("New one");
        dialog.StoreActivity();
        return mrOK;
    });
    Run("tbiMenuAddActivity");

    EXPECT_EQ(lockAction, "Adding an Activity");
    EXPECT_EQ(lockHolder, "Tess Tester");
    ExpectReleased();
    EXPECT_EQ(Scalar("select Detail from Audit").toString(), "Adding an Activity");
    // Activities are no database change: colleagues are not told to reload.
    EXPECT_FALSE(QFile::exists(NoticeFile()));
    EXPECT_FALSE(M().isVisible());
    // A new activity goes to the front of the list, and the file follows the list's order.
    EXPECT_EQ(FileSubjects(), QStringList({"New one", "Old"}));
}

// Bob takes the lock first, so both commands must end with a message before the dialog opens,
// leaving the list and the audit as they were.
TEST_F(ActivitiesTest, AColleaguesLockRefusesAddAndEdit)
{
    SetList({Open("Old", Now + 1, Now + 1)});
    ShareDatabase();
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    M().show();

    answerer_.Answer(mrOK);
    M().tbiAddActivityClick();
    answerer_.Answer(mrOK);
    M().tbiEditActivityClick();

    ASSERT_EQ(answerer_.Shown().size(), 2);
    EXPECT_TRUE(answerer_.Shown()[0].contains("Bob\nEdit an Order"));
    EXPECT_EQ(M().ActivityList.size(), 1u);
    EXPECT_EQ(RowCount("Audit"), 0);
    // The commands switch the idle watch off while they run; a refused one has to switch it on
    // again, or the window would never close by itself.
    EXPECT_TRUE(M().IdleWatchOn);
    // rrReleased shows that Bob still held his lock, so the refused commands did not take it away
    // or release it.
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
    M().done(mrCancel);
}

TEST_F(ActivitiesTest, EditAndDeleteChangeTheSelectedActivity)
{
    SetList({Open("First", Now + 1, Now + 1), Done("Second", Now - 1, Now - 2)});
    ShareDatabase();
    M().show();
    Grid().selectRow(1);
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& dialog = dynamic_cast<TfrmAddActivity&>(Dialog);
        dialog.txtSubject->setText("Second, edited");
        dialog.StoreActivity();
        return mrOK;
    });
    M().tbiEditActivityClick();
    EXPECT_EQ(M().ActivityList[1]->Subject, "Second, edited");
    // Editing a completed activity must keep the date on which it was completed.
    EXPECT_EQ(M().ActivityList[1]->CompletedDate, Now - 2);
    EXPECT_EQ(Grid().item(1, Manager::colSubject)->text(), "Second, edited");
    EXPECT_EQ(Scalar("select Detail from Audit").toString(), "Editing an Activity");
    ExpectReleased();

    Grid().selectRow(0);
    // No leaves the list alone; the same click answered with Yes removes the activity.
    answerer_.Answer(mrNo);
    M().tbiDeleteActivityClick();
    EXPECT_EQ(M().ActivityList.size(), 2u);
    answerer_.Answer(mrYes);
    M().tbiDeleteActivityClick();
    // The edit dialog and the two questions make three, which is why the messages checked further
    // down start at mid(3).
    ASSERT_EQ(answerer_.Shown().size(), 3);
    EXPECT_EQ(answerer_.Shown()[2], "Are you sure you wish to Delete the selected Activity?");
    ASSERT_EQ(M().ActivityList.size(), 1u);
    EXPECT_EQ(M().ActivityList[0]->Subject, "Second, edited");
    EXPECT_EQ(Grid().rowCount(), 1);

    Grid().clearSelection();
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);
    M().tbiEditActivityClick();
    M().tbiDeleteActivityClick();
    EXPECT_EQ(answerer_.Shown().mid(3), QStringList({"Please select an Activity to Edit.",
                                                     "Please select an Activity to Delete."}));
    M().done(mrCancel);
}

TEST_F(ActivitiesTest, TheRefreshPaintsNewlyDueRowsAndIdlenessClosesTheWindow)
{
    SetList({Open("Soon", Now + 1, Now + 5 * Minute)});
    M().show();
    EXPECT_EQ(Grid().item(0, 3)->data(Qt::ForegroundRole), QVariant());
    // The reminder falls at 10:35 and the clock moves to 10:36. The row turns red through the
    // refresh handler alone, with no change to the activity.
    SetClock(Now + 6 * Minute);
    M().tmrUpdateStringGridTimer();
    EXPECT_EQ(Grid().item(0, 3)->foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(M().tmrUpdateStringGrid->isActive());

    // A command running keeps the window open however long it takes.
    M().IdleWatchOn = false;
    SetClock(Now + Hour);
    M().tmrInactivityTimerTimer();
    EXPECT_TRUE(M().isVisible());
    // While the watch is off each check counts as a user action, so the idle time starts afresh
    // when the command has ended instead of closing the window at once.
    EXPECT_EQ(M().LastUserAction, Now + Hour);
    M().IdleWatchOn = true;

    QTest::mouseMove(Grid().viewport(), QPoint(10, 10));
    // The last action was at 11:30. At 11:59 the window must still be open, at 12:01 it must
    // close, which puts the limit between 29 and 31 minutes.
    SetClock(Now + Hour + 29 * Minute);
    M().tmrInactivityTimerTimer();
    EXPECT_TRUE(M().isVisible());
    EXPECT_TRUE(M().tmrInactivityTimer->isActive());
    EXPECT_FALSE(QFile::exists(FilePath()));

    SetClock(Now + Hour + 31 * Minute);
    M().tmrInactivityTimerTimer();
    // Closing through idleness does what closing by hand does: both timers stop and the list is
    // written.
    EXPECT_FALSE(M().isVisible());
    EXPECT_FALSE(M().tmrInactivityTimer->isActive());
    EXPECT_FALSE(M().tmrUpdateStringGrid->isActive());
    EXPECT_EQ(FileSubjects(), QStringList({"Soon"}));
}

// Two of the five activities are due. The others are completed, still to come, or have the
// reminder switched off. "Due two" is set to exactly Now, so a reminder counts as due at its very
// minute and not just after it.
TEST_F(ActivitiesTest, EachDueReminderRaisesOneAlertStackedAtTheBottomRight)
{
    SetList({Open("Due one", Now + 1, Now - Hour), Done("Done", Now - 1, Now - 1),
             Open("Future", Now + 1, Now + Hour), Open("Off", Now + 1, Now - 1, false),
             Open("Due two", Now + 2, Now)});
    window_->EnableActivityReminderDesktopAlerts = false;
    Tick();
    EXPECT_TRUE(Alerts().isEmpty());

    window_->EnableActivityReminderDesktopAlerts = true;
    {
        // Alerts are held back while a modal window is open, not lost: the next Tick after the
        // block raises them.
        const TModalFormScope modal;
        Tick();
        EXPECT_TRUE(Alerts().isEmpty());
    }
    Tick();
    ASSERT_EQ(Alerts().size(), 2);
    // 15 March is not the due date, which is the 16th.
    EXPECT_EQ(Alerts()[0]->header(), "Activity - 15 Mar 2026");
    EXPECT_EQ(Alerts()[0]->message(), "Click here to open - Due one");
    EXPECT_EQ(Alerts()[1]->message(), "Click here to open - Due two");
    EXPECT_EQ(Alerts()[0]->buttonCount(), 4);
    EXPECT_TRUE(window_->tmrActivityDesktopAlert->isActive());

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect lowest = Alerts()[0]->geometry();
    const QRect above = Alerts()[1]->geometry();
    // The first alert sits in the corner of the screen's free area, within 8 pixels of its edges.
    // The second stands above it with the same right edge and no overlap.
    EXPECT_LE(area.bottom() - lowest.bottom(), 8);
    EXPECT_LE(area.right() - lowest.right(), 8);
    EXPECT_EQ(above.right(), lowest.right());
    EXPECT_LT(above.bottom(), lowest.top());

    // Up already: no second alert for the same reminder.
    Tick();
    EXPECT_EQ(Alerts().size(), 2);
    // AlertList holds one entry for each alert that is up, and its size must not grow with a
    // repeated pass.
    EXPECT_EQ(M().AlertList.size(), 2u);
}

// Button 1 completes, button 2 puts off by an hour and button 3 by a day, both counted from the
// clock, unlike the toolbar's snoozes. The close box also puts off by an hour but does not write
// the file.
TEST_F(ActivitiesTest, TheAlertButtonsCompleteAndSnoozeAndTheCloseBoxPutsOff)
{
    SetList({Open("Complete me", Now + 1, Now - Hour), Open("Hour", Now + 1, Now - Hour),
             Open("Day", Now + 1, Now - Hour), Open("Closed", Now + 1, Now - Hour)});
    Tick();
    ASSERT_EQ(Alerts().size(), 4);
    // A copy, because the window's own list of alerts gets shorter as they are answered and the
    // indexes would shift.
    QList<DesktopAlert*> alerts = Alerts();
    const auto& list = M().ActivityList;

    QTest::mouseClick(alerts[3]->findChild<QToolButton*>("btnClose"), Qt::LeftButton);
    EXPECT_FALSE(alerts[3]->isVisible());
    EXPECT_DOUBLE_EQ(list[3]->AlarmDate, Now + Hour);
    EXPECT_FALSE(QFile::exists(FilePath()));

    QTest::mouseClick(alerts[2]->button(3), Qt::LeftButton);
    // The reminder was at 09:30, so a day added to it would give 09:30 tomorrow; the expected
    // value is 10:30 tomorrow.
    EXPECT_DOUBLE_EQ(list[2]->AlarmDate, Now + 1);
    EXPECT_EQ(FileSubjects().size(), 4);
    // Button 3 has just written the file. It is removed so that finding it again proves that
    // button 2 writes it as well.
    QFile::remove(FilePath());
    QTest::mouseClick(alerts[1]->button(2), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(list[1]->AlarmDate, Now + Hour);
    EXPECT_TRUE(QFile::exists(FilePath()));
    QTest::mouseClick(alerts[0]->button(1), Qt::LeftButton);
    EXPECT_TRUE(list[0]->Completed);
    EXPECT_EQ(list[0]->Status, "Completed");
    EXPECT_TRUE(ReadFile(FilePath()).contains("ActivityCompleted=1\r\n"));
    EXPECT_TRUE(Alerts().isEmpty());
    // The mark must be gone from each activity, or a snoozed reminder would not be raised again at
    // its new time.
    for (const auto& activity : list)
        EXPECT_FALSE(activity->AlertShown) << activity->Subject.toStdString();

    // The answered alerts go at the next pass; none is raised again before its new time.
    Tick();
    EXPECT_TRUE(M().AlertList.empty());
    SetClock(Now + Hour);
    Tick();
    // At 11:30 "Hour" and "Closed" are due again. "Day" waits until tomorrow, and "Complete me" is
    // done.
    ASSERT_EQ(Alerts().size(), 2);
    EXPECT_EQ(Alerts()[0]->message(), "Click here to open - Hour");
}

TEST_F(ActivitiesTest, AnAlertOfADeletedActivityDoesNothing)
{
    SetList({Open("Going", Now + 1, Now - Hour), Open("Staying", Now + 1, Now + Hour)});
    Tick();
    ASSERT_EQ(Alerts().size(), 1);
    DesktopAlert* alert = Alerts()[0];
    // Removes the activity from the list while its alert is still on the screen.
    M().ActivityList.erase(M().ActivityList.begin());

    // click() works on a button that is not visible, so each one is tried even after an earlier
    // press has closed the alert.
    for (int button : {1, 2, 3})
        alert->button(button)->click();
    alert->findChild<QToolButton*>("btnClose")->click();
    alert->button(0)->click();
    // Opening the manager from an alert is left to the event loop, so anything the presses queued
    // has to run before the checks.
    QApplication::processEvents();

    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(QFile::exists(FilePath()));
    ASSERT_EQ(M().ActivityList.size(), 1u);
    // The activity that moved up into the deleted one's place must not be snoozed or completed in
    // its stead.
    EXPECT_EQ(M().ActivityList[0]->AlarmDate, Now + Hour);
    EXPECT_EQ(answerer_.Shown().size(), 0);
    Tick();
    EXPECT_TRUE(M().AlertList.empty());
}

TEST_F(ActivitiesTest, ClickingAnAlertOpensTheManagerAndTheStillDueReminderComesBack)
{
    SetList({Open("Call Ann", Now + 1, Now - Hour)});
    Tick();
    ASSERT_EQ(Alerts().size(), 1);
    DesktopAlert* alert = Alerts()[0];
    QString shown;
    // Dialog.done is called here because closing is what writes the file, and the answer takes the
    // place of the dialog's own loop.
    answerer_.AnswerWith([&](QDialog& Dialog) {
        shown = Dialog.objectName();
        EXPECT_TRUE(ModalFormOpen());
        Dialog.show();
        Dialog.done(mrCancel);
        return mrCancel;
    });
    // A point in the middle of the alert's width, so that the click lands on the alert itself and
    // not on the close box.
    QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(alert->width() / 2, 40));
    EXPECT_FALSE(alert->isVisible());
    // The manager opens from the event loop, after the alert has handled its click.
    QApplication::processEvents();

    EXPECT_EQ(shown, "frmManageActivities");
    EXPECT_FALSE(ModalFormOpen());
    EXPECT_EQ(FileSubjects(), QStringList({"Call Ann"}));
    // Opening the manager neither completed nor snoozed anything, so the reminder is still due and
    // the next pass raises a new alert in place of the closed one.
    Tick();
    ASSERT_EQ(Alerts().size(), 1);
    EXPECT_NE(Alerts()[0], alert);
}

TEST_F(ActivitiesTest, AFileReadInPartIsKeptAsideBeforeItIsWrittenOver)
{
    // The version line is one the program does not read in full, so nothing reaches the list.
    // Saving that list over the file would lose its contents, hence the copy.
    const QByteArray later = "Version 2.0\r\n[StartActivity]\r\nActivitySubject=Future\r\n"
                             "[EndActivity]\r\n";
    WriteFile(FilePath(), later);
    answerer_.Answer(mrOK);
    M().LoadActivities();

    ASSERT_EQ(answerer_.Shown().size(), 1);
    const QString keptPath = DataFolder + "ActivitiesList (kept).tal";
    EXPECT_TRUE(answerer_.Shown()[0].startsWith(
        "The Activites List was created with an different version of Quillmark."));
    EXPECT_TRUE(answerer_.Shown()[0].endsWith(keptPath));
    EXPECT_TRUE(M().ActivityList.empty());
    EXPECT_EQ(ReadFile(keptPath), later);

    SetList({Open("Mine", Now + 1, Now + 1)});
    // Saving replaces the file itself; the kept copy must still hold the original bytes.
    EXPECT_TRUE(M().SaveActivities());
    EXPECT_EQ(FileSubjects(), QStringList({"Mine"}));
    EXPECT_EQ(ReadFile(keptPath), later);
}

TEST_F(ActivitiesTest, WithoutAFileTheStarterActivityIsWrittenAtTheFirstClose)
{
    M().LoadActivities();
    ASSERT_EQ(M().ActivityList.size(), 1u);
    const TActivity& starter = *M().ActivityList[0];
    EXPECT_EQ(starter.Subject, "Email my colleagues about Quillmark!");
    EXPECT_EQ(starter.AllocatedTo, "Tess Tester");
    // The starter's reminder is set five minutes after the load, so it is not yet due when the
    // window first opens.
    EXPECT_DOUBLE_EQ(starter.AlarmDate, Now + 5 * Minute);
    EXPECT_FALSE(QFile::exists(FilePath()));

    M().show();
    M().tbiExitClick();
    EXPECT_FALSE(M().isVisible());
    // The file with this one activity has 18 line ends in all. A line added to the format changes
    // this number.
    EXPECT_EQ(ReadFile(FilePath()).count("\r\n"), 18);
}

TEST_F(ActivitiesTest, TheReportPreviewsTheListOrSaysThereIsNoneWithoutAPrinter)
{
    // The printer check is switched on and the default printer's name set to empty, so the report
    // has to get by with no printer at all.
    window_->DisableDefaultPrinterCheck = false;
    Printers::SetDefaultPrinterNameForTesting(QString());
    // Puts the real printer lookup back however the test ends, including a failed assertion, so
    // that later tests don't inherit the setting.
    const auto askPrintSystemAgain =
        qScopeGuard([] { Printers::SetDefaultPrinterNameForTesting(std::nullopt); });
    SetList({});
    M().show();
    answerer_.Answer(mrOK);
    // With an empty list the command gives its message and opens no preview. value(0) yields an
    // empty text if nothing was shown, so the check fails without reading past the end.
    M().tbiAllActivitiesReportClick();
    EXPECT_EQ(answerer_.Shown().value(0),
              "You must enter an Activity before attempting to Preview a Report.");

    SetList({Open("Call Ann", Now + 1, Now - Hour), Done("Post quote", Now - 2, Now - 1)});
    QStringList texts;
    answerer_.AnswerWith([&](QDialog& Dialog) {
        // The watch is off while the preview is open; otherwise the manager could close for
        // idleness underneath it.
        EXPECT_FALSE(M().IdleWatchOn);
        // The texts are gathered from the drawing steps of all pages. If some other dialog opens
        // instead, the list stays empty and the checks below fail.
        if (auto* preview = qobject_cast<TCustomQRPreview*>(&Dialog))
            for (const ReportPage& page : preview->Pages().pages)
                for (const ReportDrawOp& op : page.ops)
                    texts << op.text;
        return mrCancel;
    });
    M().tbiAllActivitiesReportClick();
    EXPECT_TRUE(texts.contains("All Activities Report"));
    EXPECT_TRUE(texts.contains("Call Ann"));
    EXPECT_TRUE(texts.contains("Post quote"));
    EXPECT_TRUE(M().IdleWatchOn);
    M().done(mrCancel);
}

} // namespace
