/*
 * Drives the activity dialog through its own controls against a test database, with message boxes
 * answered by the fixture's answerer. A test first fills the dialog, either with
 * PrepareNewActivity or with LoadActivity, then changes controls and saves through the button that
 * mode shows. Saving checks the fields and copies them into the dialog's Activity, which the tests
 * read back along with the dialog's result. Customers have to be in the database before the dialog
 * is filled, because that is when the list is read. Answers have to be queued before the action
 * that raises a question.
 */
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "DateTyping.h"
#include "OrderBuilders.h"
#include "reports/uAddActivity.h"

#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

// The activity dialog: a new activity's defaults, an edited one's fields, the reminder kept
// with the due moment, the checks of saving, what is stored and the list of customers.
namespace {

const char EmptySubject[] = "Please enter the Subject before continuing.";
// Compared in full, line breaks included, so both the wording and the CR LF pairs matter.
const char ReminderAfterDue[] = "You have set the Reminder Date to after the Activity is "
                                "Due.\r\n\r\nDo you wish to continue?";
// Just the start of the message; the test allows more text to follow it.
const char CustomersFailure[] = "An error occurred while populating the Customers List.";

// The tests' clock stands at 2026-03-15 10:30.
TDateTime At(int Month, int Day, int Hour, int Minute)
{
    // The month comes first and the year is fixed, so At(3, 18, 10, 30) is 18 March 2026 10:30.
    // All arguments are plain ints, so the compiler does not notice swapped ones.
    return EncodeDate(2026, Month, Day) + EncodeTime(Hour, Minute, 0, 0);
}

// A completed activity as the manager holds it, for a customer that is not in the database.
TActivity CompletedCall()
{
    // The values differ from a new activity's defaults, so a field that is not loaded shows up in
    // the checks. The reminder is off but has a date before the due moment, so saving it unchanged
    // raises no question. The duration of 10 matches the calendar days from 1 to 11 March.
    TActivity activity;
    activity.Completed = true;
    activity.Subject = "Call Oak about the samples";
    activity.AllocatedDate = At(3, 1, 9, 15);
    activity.CompletedDate = EarlierDay;
    activity.DueDate = At(3, 11, 16, 45);
    activity.AllocatedBy = "Someone Else";
    activity.AllocatedTo = "Someone Else";
    activity.AlarmDate = At(3, 10, 8, 5);
    activity.Alarm = false;
    activity.Status = "Completed";
    activity.Progress = 100;
    activity.Supplier = "Oak Ltd";
    activity.Type = "Meeting";
    activity.Priority = "High";
    activity.Duration = 10;
    return activity;
}

class AddActivityTest : public DatabaseTest {
protected:
    // The base class goes first because the dialog is given its database. With the clock at 15
    // March, the duration of 3 days puts a new activity's due date on 18 March.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        settings_.YourName = "Pat Reed";
        settings_.DefaultActivityDuration = 3;
        dialog_ = std::make_unique<TfrmAddActivity>(settings_, Db());
    }

    // The dialog is destroyed before the base class tears down the database it was given.
    void TearDown() override
    {
        dialog_.reset();
        DatabaseTest::TearDown();
    }

    // Joins the day of one editor with the time of another, as the dialog splits each moment over
    // two controls. The time's own editor supplies hours, minutes and seconds; milliseconds count
    // as zero.
    static TDateTime Shown(const QDateTimeEdit* Day, const QTimeEdit* Time)
    {
        const QDate day = Day->date();
        const QTime time = Time->time();
        return EncodeDate(day.year(), day.month(), day.day()) +
               EncodeTime(time.hour(), time.minute(), time.second(), 0);
    }

    TDateTime ShownDue() const { return Shown(dialog_->dtpDueDate, dialog_->dtpDueTime); }
    TDateTime ShownReminder() const
    {
        return Shown(dialog_->dtpReminderDate, dialog_->dtpReminderTime);
    }

    // Sets one pair of editors, the day and then the time. Tests use it on the reminder after the
    // due moment is in place, since changing the due controls moves the reminder as well.
    static void ShowMoment(QDateTimeEdit* Day, QTimeEdit* Time, TDateTime Moment)
    {
        const QDateTime moment = DaysToDateTime(Moment);
        Day->setDate(moment.date());
        Time->setTime(moment.time());
    }

    // Saves through the visible save button; the dialog's result (0 while it stays open).
    int Save()
    {
        // isHidden tells whether the button itself was hidden, even while the dialog has never
        // been shown. isVisible would be false for both buttons then and could not tell the two
        // modes apart.
        QToolButton* save = dialog_->tbiSaveNewActivity->isHidden()
                                ? dialog_->tbiSaveActivityChanges
                                : dialog_->tbiSaveNewActivity;
        save->click();
        return dialog_->result();
    }

    TSettings settings_;
    std::unique_ptr<TfrmAddActivity> dialog_;
};

TEST_F(AddActivityTest, ANewActivityStartsDueAfterTheDefaultDurationWithItsReminder)
{
    dialog_->PrepareNewActivity();

    EXPECT_EQ(dialog_->windowTitle(), "Add Activity");
    EXPECT_FALSE(dialog_->tbiSaveNewActivity->isHidden());
    EXPECT_TRUE(dialog_->tbiSaveActivityChanges->isHidden());
    EXPECT_EQ(dialog_->txtSubject->text(), "");
    // The clock's 15 March 10:30 plus the default duration of 3 days; the reminder starts at the
    // same moment.
    EXPECT_EQ(ShownDue(), At(3, 18, 10, 30));
    EXPECT_EQ(ShownReminder(), At(3, 18, 10, 30));
    EXPECT_EQ(Shown(dialog_->dtpStartDate, dialog_->dtpStartTime), At(3, 15, 10, 30));
    EXPECT_TRUE(dialog_->chkReminder->isChecked());
    EXPECT_EQ(dialog_->cboStatus->currentText(), "Not Started");
    EXPECT_EQ(dialog_->cboPriority->currentText(), "Normal");
    EXPECT_EQ(dialog_->txtProgress->value(), 0);
    EXPECT_EQ(dialog_->cboType->currentText(), "Order");
    // No customer is chosen beforehand: index -1 with an empty edit text.
    EXPECT_EQ(dialog_->cboSupplier->currentIndex(), -1);
    EXPECT_EQ(dialog_->cboSupplier->currentText(), "");

    // Saved as it stands, with only a subject: no question, the due moment as the reminder.
    dialog_->txtSubject->setText("Order more card");
    // A reminder equal to the due moment is not after it, so the dialog closes without asking.
    EXPECT_EQ(Save(), mrOK);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    const TActivity& saved = dialog_->Activity;
    EXPECT_EQ(saved.Subject, "Order more card");
    EXPECT_EQ(saved.DueDate, At(3, 18, 10, 30));
    EXPECT_EQ(saved.AlarmDate, saved.DueDate);
    EXPECT_EQ(saved.AllocatedDate, At(3, 15, 10, 30));
    EXPECT_TRUE(saved.Alarm);
    EXPECT_FALSE(saved.Completed);
    EXPECT_EQ(saved.CompletedDate, 0);
    EXPECT_EQ(saved.Status, "Not Started");
    EXPECT_EQ(saved.Priority, "Normal");
    EXPECT_EQ(saved.Progress, 0);
    EXPECT_EQ(saved.Type, "Order");
    EXPECT_EQ(saved.Supplier, "");
    // Both names come from YourName in the settings.
    EXPECT_EQ(saved.AllocatedBy, "Pat Reed");
    EXPECT_EQ(saved.AllocatedTo, "Pat Reed");
    EXPECT_EQ(saved.Duration, 3);
}

TEST_F(AddActivityTest, OnlyTheUsersFieldsAreShownAndTheControlsCarryTheirNames)
{
    dialog_->PrepareNewActivity();
    // Needed for the checks below, because isVisible stays false for every child until its window
    // is shown.
    dialog_->show();
    for (const char* name :
         {"txtSubject", "dtpDueDate", "dtpDueTime", "chkReminder", "dtpReminderDate",
          "dtpReminderTime", "cboPriority", "cboSupplier", "tbiSaveNewActivity", "tbiExit"}) {
        // Looks the control up by its object name, so a control without the expected name fails
        // here even if the member exists.
        auto* control = dialog_->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    // These controls are still filled and read by the other tests; they are just kept out of the
    // user's sight.
    for (const char* name : {"dtpStartDate", "dtpStartTime", "cboStatus", "txtProgress", "cboType",
                             "tbiSaveActivityChanges"}) {
        auto* control = dialog_->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->isVisible()) << name;
    }
    EXPECT_EQ(dialog_->dtpDueTime->displayFormat(), "HH:mm");
    // Asks the locale for its long format instead of spelling it out, so the check holds on
    // machines with other regional settings.
    EXPECT_EQ(dialog_->dtpReminderDate->displayFormat(), QLocale().dateFormat(QLocale::LongFormat));
    EXPECT_EQ(dialog_->txtSubject->maxLength(), 255);
    EXPECT_TRUE(dialog_->cboSupplier->isEditable());
    EXPECT_EQ(dialog_->cboSupplier->lineEdit()->maxLength(), 255);
    EXPECT_EQ(dialog_->cboSupplier->maxVisibleItems(), 30);
}

TEST_F(AddActivityTest, AYearTypedIntoTheDueDateIsKeptWithItsReminder)
{
    dialog_->PrepareNewActivity();
    dialog_->show();
    dialog_->txtSubject->setText("Renew the lease");
    dialog_->dtpDueDate->setDate(QDate(2026, 1, 2)); // a Friday; 2 January 2027 is a Saturday
    // Types the year as a user would, instead of setting a date. Since 2 January falls on another
    // weekday in 2027, a weekday shown beside the date would disagree with it while the year is
    // being typed.
    RetypeDateSection(*dialog_->dtpDueDate, QDateTimeEdit::YearSection, "2027");
    EXPECT_EQ(Save(), mrOK);
    // The time of day is still the 10:30 that the new activity started with.
    EXPECT_EQ(dialog_->Activity.DueDate, EncodeDate(2027, 1, 2) + EncodeTime(10, 30, 0, 0));
    EXPECT_EQ(dialog_->Activity.AlarmDate, dialog_->Activity.DueDate);
}

TEST_F(AddActivityTest, TheReminderFollowsTheDueDateAndTime)
{
    dialog_->LoadActivity(CompletedCall());
    // Loading shows the stored reminder as it is and does not pull it to the due moment; just
    // later changes of the due controls move it.
    EXPECT_EQ(ShownReminder(), At(3, 10, 8, 5));

    // A new due time moves the reminder's time but not its day: the due moment becomes 11 March
    // 17:20, the reminder 10 March 17:20. The new due date below then moves the day too.
    dialog_->dtpDueTime->setTime(QTime(17, 20));
    EXPECT_EQ(ShownReminder(), At(3, 10, 17, 20));
    dialog_->dtpDueDate->setDate(QDate(2026, 4, 2));
    EXPECT_EQ(ShownReminder(), At(4, 2, 17, 20));

    // A later due hour takes the reminder along, so saving asks nothing.
    EXPECT_EQ(Save(), mrOK);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    EXPECT_EQ(dialog_->Activity.DueDate, At(4, 2, 17, 20));
    EXPECT_EQ(dialog_->Activity.AlarmDate, At(4, 2, 17, 20));
}

TEST_F(AddActivityTest, AnEmptySubjectKeepsTheDialogOpen)
{
    // A subject of blanks alone counts as empty.
    for (const char* subject : {"", "   "}) {
        dialog_->PrepareNewActivity();
        dialog_->txtSubject->setText(subject);
        // Queued before saving, because the message box appears inside the click and must be
        // answered there.
        answerer_.Answer(mrOK);
        EXPECT_EQ(Save(), mrNone) << '"' << subject << '"';
        EXPECT_EQ(answerer_.Shown().last(), EmptySubject);
        // Filling the dialog for a new activity sets the due controls but not the stored date, so
        // zero shows that the refused save copied nothing.
        EXPECT_EQ(dialog_->Activity.DueDate, 0) << "nothing is stored";
    }
}

TEST_F(AddActivityTest, AReminderAfterTheDueMomentIsQuestioned)
{
    // The new activity is due on 18 March 10:30, and each reminder is set against that moment. One
    // minute later is enough for the question, and it is asked even when the reminder is switched
    // off. Answering No leaves the dialog open with mrNone.
    const struct {
        const char* what;
        TDateTime reminder;
        bool reminderOn;
        int answer; // mrNone: no question
        int result;
    } cases[] = {
        {"a minute late, answered No", At(3, 18, 10, 31), true, mrNo, mrNone},
        {"a minute late, answered Yes", At(3, 18, 10, 31), true, mrYes, mrOK},
        {"a day late with the reminder off, No", At(3, 19, 9, 0), false, mrNo, mrNone},
        {"a day late with the reminder off, Yes", At(3, 19, 9, 0), false, mrYes, mrOK},
        // The moment counts, not its time of day alone.
        {"the day before at a later hour", At(3, 17, 23, 0), true, mrNone, mrOK},
        {"at the due moment", At(3, 18, 10, 30), true, mrNone, mrOK},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so neither the result nor the reminder of the case before
        // carries over.
        dialog_ = std::make_unique<TfrmAddActivity>(settings_, Db());
        dialog_->PrepareNewActivity();
        dialog_->txtSubject->setText("Chase the proofs");
        dialog_->chkReminder->setChecked(c.reminderOn);
        ShowMoment(dialog_->dtpReminderDate, dialog_->dtpReminderTime, c.reminder);
        QStringList offered;
        // The handler notes which buttons the question offers before it gives the answer. It holds
        // a reference to offered, which lives until the end of this round, and its own copy of the
        // answer.
        if (c.answer != mrNone)
            answerer_.AnswerWith([&offered, answer = c.answer](QDialog& Question) {
                for (QPushButton* button : Question.findChildren<QPushButton*>())
                    offered << button->objectName();
                return answer;
            });
        // The answerer keeps its messages over all cases, so a case without a question is
        // recognised by an unchanged count.
        const qsizetype before = answerer_.Shown().size();

        EXPECT_EQ(Save(), c.result) << c.what;
        if (c.answer == mrNone) {
            EXPECT_EQ(answerer_.Shown().size(), before) << c.what;
            continue;
        }
        EXPECT_EQ(answerer_.Shown().last(), ReminderAfterDue) << c.what;
        EXPECT_EQ(offered, QStringList({"btnYes", "btnNo"})) << c.what;
        // After a Yes the late reminder is stored as entered and is not moved back to the due
        // moment; the switch keeps its state too.
        if (c.result == mrOK) {
            EXPECT_EQ(dialog_->Activity.AlarmDate, c.reminder) << c.what;
            EXPECT_EQ(dialog_->Activity.Alarm, c.reminderOn) << c.what;
        }
    }
}

TEST_F(AddActivityTest, EnterInTheSubjectPressesTheVisibleSaveButton)
{
    dialog_->PrepareNewActivity();
    answerer_.Answer(mrOK);
    // With the subject still empty, the key must reach the save check and bring up its message,
    // not close the dialog.
    QTest::keyClick(dialog_->txtSubject, Qt::Key_Return);
    EXPECT_EQ(answerer_.Shown(), QStringList{EmptySubject});
    EXPECT_EQ(dialog_->result(), mrNone);

    dialog_->txtSubject->setText("Book the courier");
    QTest::keyClick(dialog_->txtSubject, Qt::Key_Return);
    EXPECT_EQ(dialog_->result(), mrOK);
    EXPECT_EQ(dialog_->Activity.Subject, "Book the courier");

    // Now the edit mode, where the other save button is the visible one. Key_Enter is the key of
    // the numeric pad, Key_Return the main one, so both are covered.
    dialog_ = std::make_unique<TfrmAddActivity>(settings_, Db());
    dialog_->LoadActivity(CompletedCall());
    dialog_->txtSubject->setText("Call Oak again");
    QTest::keyClick(dialog_->txtSubject, Qt::Key_Enter);
    EXPECT_EQ(dialog_->result(), mrOK);
    EXPECT_EQ(dialog_->Activity.Subject, "Call Oak again");
}

// No binding of its own: Escape, in the dialog or in the subject being typed, leaves the new
// activity as typed.
TEST_F(AddActivityTest, EscapeKeepsANewActivityOpenWithItsTypedSubject)
{
    dialog_->PrepareNewActivity();
    dialog_->show();
    dialog_->txtSubject->setText("Book the courier");
    // QDialog by itself rejects on Escape, and the key can arrive at the dialog directly or by way
    // of the subject field, so both are tried.
    for (QWidget* target :
         {static_cast<QWidget*>(dialog_.get()), static_cast<QWidget*>(dialog_->txtSubject)})
        QTest::keyClick(target, Qt::Key_Escape);
    // This check carries the test: a plain rejection would also leave the result at 0, the value
    // of mrNone.
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), mrNone);
    EXPECT_EQ(dialog_->txtSubject->text(), "Book the courier");
}

TEST_F(AddActivityTest, EditingShowsTheActivityAndKeepsWhenItWasCompleted)
{
    // Puts one other company into the list, so the activity's Oak Ltd has no entry to match. It
    // must appear as free text with index -1, without being added to the list.
    AddTestCustomer("Ann Oak", "Birch Bakery");
    dialog_->LoadActivity(CompletedCall());

    EXPECT_EQ(dialog_->windowTitle(), "Edit Activity");
    EXPECT_TRUE(dialog_->tbiSaveNewActivity->isHidden());
    EXPECT_FALSE(dialog_->tbiSaveActivityChanges->isHidden());
    EXPECT_EQ(dialog_->txtSubject->text(), "Call Oak about the samples");
    EXPECT_EQ(ShownDue(), At(3, 11, 16, 45));
    EXPECT_EQ(Shown(dialog_->dtpStartDate, dialog_->dtpStartTime), At(3, 1, 9, 15));
    EXPECT_FALSE(dialog_->chkReminder->isChecked());
    EXPECT_EQ(dialog_->cboStatus->currentText(), "Completed");
    EXPECT_EQ(dialog_->txtProgress->value(), 100);
    EXPECT_EQ(dialog_->cboPriority->currentText(), "High");
    EXPECT_EQ(dialog_->cboType->currentText(), "Meeting");
    EXPECT_EQ(dialog_->cboSupplier->currentIndex(), -1);
    EXPECT_EQ(dialog_->cboSupplier->currentText(), "Oak Ltd");
    EXPECT_EQ(dialog_->cboSupplier->count(), 1);

    // Saved without a change, so the stored values must come back as loaded, the completion date
    // included: it stays at EarlierDay and does not become the clock's time.
    EXPECT_EQ(Save(), mrOK);
    const TActivity& saved = dialog_->Activity;
    EXPECT_TRUE(saved.Completed);
    EXPECT_EQ(saved.CompletedDate, EarlierDay);
    EXPECT_EQ(saved.Status, "Completed");
    EXPECT_EQ(saved.Progress, 100);
    EXPECT_EQ(saved.DueDate, At(3, 11, 16, 45));
    EXPECT_EQ(saved.AlarmDate, At(3, 10, 8, 5));
    EXPECT_FALSE(saved.Alarm);
    EXPECT_EQ(saved.AllocatedDate, At(3, 1, 9, 15));
    EXPECT_EQ(saved.Supplier, "Oak Ltd");
    EXPECT_EQ(saved.Priority, "High");
    EXPECT_EQ(saved.Type, "Meeting");
    // The exception to keeping what was loaded: both names were Someone Else and are replaced by
    // the user's name on saving.
    EXPECT_EQ(saved.AllocatedBy, "Pat Reed");
    EXPECT_EQ(saved.AllocatedTo, "Pat Reed");
    EXPECT_EQ(saved.Duration, 10);
}

TEST_F(AddActivityTest, StoredTextsOutsideTheListsAreMatchedOrKept)
{
    // The two lists treat unknown texts differently. A priority is matched without regard to case,
    // and one that fits nothing, or is empty, becomes Normal. A type outside the list is kept as
    // it was stored, even when empty.
    const struct {
        const char* priority;
        const char* type;
        const char* shownPriority;
        const char* savedType;
    } cases[] = {
        {"high", "Email", "High", "Email"},
        {"Urgent", "Site visit", "Normal", "Site visit"},
        {"", "", "Normal", ""},
    };
    for (const auto& c : cases) {
        dialog_ = std::make_unique<TfrmAddActivity>(settings_, Db());
        TActivity activity = CompletedCall();
        activity.Priority = c.priority;
        activity.Type = c.type;
        dialog_->LoadActivity(activity);
        EXPECT_EQ(dialog_->cboPriority->currentText(), c.shownPriority) << c.priority;
        EXPECT_EQ(Save(), mrOK);
        EXPECT_EQ(dialog_->Activity.Priority, c.shownPriority) << c.priority;
        EXPECT_EQ(dialog_->Activity.Type, c.savedType) << c.type;
    }
}

TEST_F(AddActivityTest, DurationCountsCalendarDays)
{
    // Whole dates are subtracted and the times ignored. From 23:00 to 01:00 the next day is two
    // hours but counts 1, while 22 hours within one day count 0. Noon on the 15th to 11:59 on the
    // 25th counts 10 although a minute is missing, and a due date before the start gives a
    // negative number.
    const struct {
        TDateTime start;
        TDateTime due;
        int duration;
    } cases[] = {
        {At(3, 15, 23, 0), At(3, 16, 1, 0), 1},
        {At(3, 15, 1, 0), At(3, 15, 23, 0), 0},
        {At(3, 15, 12, 0), At(3, 25, 11, 59), 10},
        {At(3, 20, 8, 0), At(3, 18, 8, 0), -2},
    };
    for (const auto& c : cases) {
        dialog_ = std::make_unique<TfrmAddActivity>(settings_, Db());
        TActivity activity = CompletedCall();
        activity.AllocatedDate = c.start;
        activity.DueDate = c.due;
        // Keeps the reminder level with the due moment, as a later one would raise the question
        // and stop the save.
        activity.AlarmDate = c.due;
        dialog_->LoadActivity(activity);
        EXPECT_EQ(Save(), mrOK);
        EXPECT_EQ(dialog_->Activity.Duration, c.duration) << c.start << " " << c.due;
    }
}

TEST_F(AddActivityTest, LeavingWithoutSavingGivesTwoAndKeepsTheActivity)
{
    // The exit button and closing the window must end the same way.
    const std::function<void(TfrmAddActivity&)> ways[] = {
        [](TfrmAddActivity& Dialog) { Dialog.tbiExit->click(); },
        [](TfrmAddActivity& Dialog) { Dialog.close(); },
    };
    int way = 0;
    for (const auto& leave : ways) {
        dialog_ = std::make_unique<TfrmAddActivity>(settings_, Db());
        dialog_->LoadActivity(CompletedCall());
        dialog_->show();
        dialog_->txtSubject->setText("Changed");
        dialog_->dtpDueDate->setDate(QDate(2026, 5, 1));
        leave(*dialog_);
        EXPECT_EQ(dialog_->result(), mrCancel) << way;
        // The edits were made in the controls alone; the Activity takes the subject and due date
        // over on saving, so it still holds the loaded values.
        EXPECT_EQ(dialog_->Activity.Subject, "Call Oak about the samples") << way;
        EXPECT_EQ(dialog_->Activity.DueDate, At(3, 11, 16, 45)) << way;
        ++way;
    }
}

TEST_F(AddActivityTest, StatusAndProgressKeepEachOtherInStep)
{
    dialog_->PrepareNewActivity();
    // Unlike the subject and dates, the completion state is written to the Activity at once, which
    // is why it can be checked here without saving.
    dialog_->txtProgress->setValue(100);
    EXPECT_EQ(dialog_->cboStatus->currentText(), "Completed");
    EXPECT_TRUE(dialog_->Activity.Completed);
    // An exact comparison works because the tests' clock stands still.
    EXPECT_EQ(dialog_->Activity.CompletedDate, Now());

    dialog_->txtProgress->setValue(40);
    EXPECT_EQ(dialog_->cboStatus->currentText(), "In Progress");
    EXPECT_FALSE(dialog_->Activity.Completed);

    // Status drives progress in turn: Not Started sets 0, In Progress lifts 0 to 1, and Deferred
    // leaves the value alone.
    dialog_->cboStatus->setCurrentText("Not Started");
    EXPECT_EQ(dialog_->txtProgress->value(), 0);
    dialog_->cboStatus->setCurrentText("In Progress");
    EXPECT_EQ(dialog_->txtProgress->value(), 1);
    dialog_->cboStatus->setCurrentText("Deferred");
    EXPECT_EQ(dialog_->txtProgress->value(), 1);

    // An activity completed before keeps the moment it was completed.
    dialog_ = std::make_unique<TfrmAddActivity>(settings_, Db());
    dialog_->LoadActivity(CompletedCall());
    // Leaving Completed and coming back must not stamp the activity with the present time, since
    // it already had a completion date.
    dialog_->cboStatus->setCurrentText("Deferred");
    dialog_->cboStatus->setCurrentText("Completed");
    EXPECT_EQ(dialog_->Activity.CompletedDate, EarlierDay);
    EXPECT_TRUE(dialog_->Activity.Completed);
}

TEST_F(AddActivityTest, CustomersAreListedWithoutRegardToCase)
{
    // Added out of order, with mixed case and accents. Comparing raw character codes would put
    // capitals before small letters and the accented names last among their case; here éclat comes
    // before Élan because c comes before l.
    for (const char* company :
         {"beta Supplies", "Élan Studio", "Alpha Ltd", "Charlie & Co", "éclat Prints", "alpha two"})
        AddTestCustomer("A Person", company);
    // The dialog existed before these customers were added, so the list has to be read during this
    // call.
    dialog_->PrepareNewActivity();

    QStringList listed;
    for (int i = 0; i < dialog_->cboSupplier->count(); ++i)
        listed << dialog_->cboSupplier->itemText(i);
    EXPECT_EQ(listed, QStringList({"Alpha Ltd", "alpha two", "beta Supplies", "Charlie & Co",
                                   "éclat Prints", "Élan Studio"}));
    EXPECT_EQ(dialog_->cboSupplier->currentIndex(), -1);

    // Index 2 in the sorted list is beta Supplies, which shows that the entry picked by position
    // is saved by its name.
    dialog_->cboSupplier->setCurrentIndex(2);
    dialog_->txtSubject->setText("Quote for beta");
    EXPECT_EQ(Save(), mrOK);
    EXPECT_EQ(dialog_->Activity.Supplier, "beta Supplies");
}

TEST_F(AddActivityTest, AFailingCustomerListIsToldAndFreeTextStillSaves)
{
    AddTestCustomer("Ann Oak", "Oak Ltd");
    // A customer was added first, so the empty list below comes from the failed query and not from
    // an empty table.
    Exec("drop table Customers");
    answerer_.Answer(mrOK);
    dialog_->PrepareNewActivity();

    // An assertion that ends the test, because front() on the next line needs a message to be
    // there.
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown().front().startsWith(CustomersFailure));
    EXPECT_EQ(dialog_->cboSupplier->count(), 0);

    // The box is editable, so a customer can be typed although there is no entry to choose.
    dialog_->cboSupplier->setEditText("Walk-in customer");
    dialog_->txtSubject->setText("Post the invoice");
    EXPECT_EQ(Save(), mrOK);
    EXPECT_EQ(dialog_->Activity.Supplier, "Walk-in customer");
}

} // namespace
