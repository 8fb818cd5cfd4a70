/*
 * Edits one activity in a dialog that works on its own copy, Activity. PrepareNewActivity sets the
 * controls for a new one and LoadActivity for an existing one; a save button then checks the
 * controls, writes them back into Activity and ends the dialog with mrOK. Nothing here writes the
 * activities file. Changing the due moment carries the reminder along, while status and progress
 * drive each other, with UpdatingStatus and UpdatingProgress keeping one handler from answering
 * the other. The list texts are translated, so they are compared with translated texts.
 */
#include "uAddActivity.h"

#include "core/uSettings.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "data/uStoreSupport.h"

#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char NotStarted[] = "Not Started";
const char InProgress[] = "In Progress";
const char CompletedStatus[] = "Completed";
const char* const Statuses[] = {NotStarted, InProgress, CompletedStatus, "Waiting on someone else",
                                "Deferred"};
const char* const Priorities[] = {"Low", "Normal", "High"};
const char* const Types[] = {"Call", "Email", "Order", "Quote", "Meeting", "To-Do"};
// Rows of Priorities and Types counted from 0, "Normal" and "Order"; they must change with the
// arrays above.
constexpr int NormalPriority = 1;
constexpr int OrderType = 2;
constexpr int VisibleCustomers = 30;
constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;

template <typename Widget> Widget* Named(Widget* Control, const char* Name)
{
    Control->setObjectName(QLatin1String(Name));
    return Control;
}

template <std::size_t Count>
QComboBox* NewList(QWidget* Parent, const char* Name, const char* const (&Texts)[Count])
{
    auto* box = Named(new QComboBox(Parent), Name);
    for (const char* text : Texts)
        box->addItem(TranslateText(text));
    return box;
}

DateField* NewDatePicker(QWidget* Parent, const char* Name)
{
    return Named(new DateField(Parent), Name);
}

QTimeEdit* NewTimePicker(QWidget* Parent, const char* Name)
{
    auto* picker = Named(new QTimeEdit(Parent), Name);
    picker->setDisplayFormat("HH:mm");
    return picker;
}

QToolButton* NewToolButton(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* button = Named(new QToolButton(Parent), Name);
    button->setText(Caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

// The calendar day and the time of day are taken apart by hand: a moment that the desktop's
// clock skips at a daylight-saving change must still show as stored.
QDate DayOf(TDateTime Moment)
{
    // Day 0 of a TDateTime is 30 December 1899: 45292.75 has the whole part 45292, which is 1
    // January 2024.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(Moment)));
}

QTime TimeOf(TDateTime Moment)
{
    // The fraction is the part of the day gone by: 0.75 * 86,400,000 ms is 18:00. A fraction just
    // short of 1 can round up to a full day, which is no valid QTime, so it is held at
    // 23:59:59.999.
    const qint64 msecs = std::llround((Moment - std::floor(Moment)) * MsPerDay);
    return QTime::fromMSecsSinceStartOfDay(int(std::min(msecs, MsPerDay - 1)));
}

void ShowMoment(QDateTimeEdit* Day, QTimeEdit* Time, TDateTime Moment)
{
    Day->setDate(DayOf(Moment));
    Time->setTime(TimeOf(Moment));
}

// The day of one picker with the time of day of the other.
TDateTime MomentOf(const QDateTimeEdit* Day, const QTimeEdit* Time)
{
    const QDate day = Day->date();
    const QTime time = Time->time();
    return EncodeDate(day.year(), day.month(), day.day()) +
           EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

} // namespace

TfrmAddActivity::TfrmAddActivity(const TSettings& Settings, const QSqlDatabase& Database,
                                 QWidget* Owner)
    : QDialog(Owner)
    , Settings_(Settings)
    , Database_(Database)
{
    FormCreate();
}

TfrmAddActivity::~TfrmAddActivity() = default;

// Creates the controls, places them and only then connects them: filling the lists already emits
// change signals, and the handlers reach for other controls. The captions are translated last,
// when they all exist.
void TfrmAddActivity::FormCreate()
{
    setObjectName("frmAddActivity");
    setWindowTitle("Add Activity");
    PaintFormWhite(this);

    txtSubject = Named(new QLineEdit(this), "txtSubject");
    txtSubject->setMaxLength(Store::MaxTextLength);
    dtpDueDate = NewDatePicker(this, "dtpDueDate");
    dtpDueTime = NewTimePicker(this, "dtpDueTime");
    chkReminder = Named(new QCheckBox("Reminder", this), "chkReminder");
    dtpReminderDate = NewDatePicker(this, "dtpReminderDate");
    dtpReminderTime = NewTimePicker(this, "dtpReminderTime");
    cboPriority = NewList(this, "cboPriority", Priorities);
    cboSupplier = Named(new QComboBox(this), "cboSupplier");
    cboSupplier->setEditable(true);
    cboSupplier->setInsertPolicy(QComboBox::NoInsert);
    cboSupplier->lineEdit()->setMaxLength(Store::MaxTextLength);
    cboSupplier->setMaxVisibleItems(VisibleCustomers);
    dtpStartDate = NewDatePicker(this, "dtpStartDate");
    dtpStartTime = NewTimePicker(this, "dtpStartTime");
    cboStatus = NewList(this, "cboStatus", Statuses);
    txtProgress = Named(new QSpinBox(this), "txtProgress");
    txtProgress->setRange(0, 100);
    txtProgress->setSuffix("%");
    cboType = NewList(this, "cboType", Types);
    // A type read from the file that the list lacks is kept as it is.
    cboType->setEditable(true);
    tbiSaveNewActivity = NewToolButton(this, "tbiSaveNewActivity", "Save New Activity");
    tbiSaveActivityChanges = NewToolButton(this, "tbiSaveActivityChanges", "Save Activity Changes");
    tbiExit = NewToolButton(this, "tbiExit", "Exit without Saving");

    LayOutControls();

    connect(tbiSaveNewActivity, &QToolButton::clicked, this,
            &TfrmAddActivity::tbiSaveNewActivityClick);
    connect(tbiSaveActivityChanges, &QToolButton::clicked, this,
            &TfrmAddActivity::tbiSaveActivityChangesClick);
    connect(tbiExit, &QToolButton::clicked, this, &TfrmAddActivity::tbiExitClick);
    connect(txtSubject, &QLineEdit::returnPressed, this, &TfrmAddActivity::txtSubjectKeyPress);
    connect(dtpDueDate, &QDateTimeEdit::dateChanged, this, &TfrmAddActivity::dtpDueDateChange);
    connect(dtpDueTime, &QTimeEdit::timeChanged, this, &TfrmAddActivity::dtpDueTimeChange);
    connect(cboStatus, &QComboBox::currentIndexChanged, this, &TfrmAddActivity::cboStatusChange);
    connect(txtProgress, &QSpinBox::valueChanged, this, &TfrmAddActivity::txtProgressChange);
    TranslateForm(this);
}

void TfrmAddActivity::LayOutControls()
{
    auto* toolbar = Named(new QWidget(this), "tbActivity");
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(tbiSaveNewActivity);
    tools->addWidget(tbiSaveActivityChanges);
    tools->addWidget(tbiExit);
    tools->addStretch(1);

    auto* group = Named(new QGroupBox("Activity Information", this), "grpActivityInformation");
    auto* fields = new QGridLayout(group);
    fields->addWidget(new QLabel("Subject", group), 0, 0);
    fields->addWidget(txtSubject, 0, 1, 1, 2);
    fields->addWidget(new QLabel("Due Date:", group), 1, 0);
    fields->addWidget(dtpDueDate, 1, 1);
    fields->addWidget(dtpDueTime, 1, 2);
    fields->addWidget(chkReminder, 2, 0);
    fields->addWidget(dtpReminderDate, 2, 1);
    fields->addWidget(dtpReminderTime, 2, 2);
    fields->addWidget(new QLabel("Priority:", group), 3, 0);
    fields->addWidget(cboPriority, 3, 1);
    fields->addWidget(new QLabel("Customer:", group), 4, 0);
    fields->addWidget(cboSupplier, 4, 1, 1, 2);
    fields->setColumnStretch(1, 1);

    // Start, status, progress and type are kept with the activity but not offered.
    auto* kept = Named(new QWidget(group), "pnlKeptFields");
    auto* keptFields = new QGridLayout(kept);
    keptFields->addWidget(new QLabel("Start Date:", kept), 0, 0);
    keptFields->addWidget(dtpStartDate, 0, 1);
    keptFields->addWidget(dtpStartTime, 0, 2);
    keptFields->addWidget(new QLabel("Status:", kept), 1, 0);
    keptFields->addWidget(cboStatus, 1, 1);
    keptFields->addWidget(new QLabel("Progress (%):", kept), 2, 0);
    keptFields->addWidget(txtProgress, 2, 1);
    keptFields->addWidget(new QLabel("Type:", kept), 3, 0);
    keptFields->addWidget(cboType, 3, 1);
    // Hidden controls still hold values and emit signals, so StoreActivity reads these and the
    // status and progress handlers run for them.
    kept->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(toolbar);
    layout->addWidget(group);
    resize(520, sizeHint().height());
}

void TfrmAddActivity::ShowSaveButton(bool Adding)
{
    tbiSaveNewActivity->setVisible(Adding);
    tbiSaveActivityChanges->setVisible(!Adding);
}

// Resets the whole dialog, which may still show an earlier activity. Activity is replaced first,
// because the handlers set off by the controls below can write to it.
void TfrmAddActivity::PrepareNewActivity()
{
    setWindowTitle(TranslateText("Add Activity"));
    Activity = TActivity{};
    ShowSaveButton(true);
    txtSubject->clear();

    const TDateTime now = Now();
    const TDateTime due = now + Settings_.DefaultActivityDuration;
    ShowMoment(dtpStartDate, dtpStartTime, now);
    ShowMoment(dtpDueDate, dtpDueTime, due);
    ShowMoment(dtpReminderDate, dtpReminderTime, due);
    chkReminder->setChecked(true);

    // A status that changes sets the progress through cboStatusChange; one already selected emits
    // nothing, so the progress is also set below.
    SelectComboText(cboStatus, TranslateText(NotStarted), 0);
    SelectComboText(cboPriority, TranslateText(Priorities[NormalPriority]), NormalPriority);
    txtProgress->setValue(0);
    SelectComboText(cboType, TranslateText(Types[OrderType]), OrderType);

    FillCustomerList();
    // Adding items to an empty box selects the first of them, so the choice is cleared after the
    // fill; otherwise a new activity would open with the first customer.
    cboSupplier->setCurrentIndex(-1);
    cboSupplier->setEditText(QString());
}

void TfrmAddActivity::LoadActivity(const TActivity& Source)
{
    // A copy, so that leaving without saving does not touch Source. It also carries the fields no
    // control shows, such as Completed and CompletedDate.
    Activity = Source;
    setWindowTitle(TranslateText("Edit Activity"));
    ShowSaveButton(false);

    txtSubject->setText(Activity.Subject);
    // The reminder follows the due moment as it is shown, so it is shown after it.
    ShowMoment(dtpDueDate, dtpDueTime, Activity.DueDate);
    ShowMoment(dtpStartDate, dtpStartTime, Activity.AllocatedDate);
    chkReminder->setChecked(Activity.Alarm);
    ShowMoment(dtpReminderDate, dtpReminderTime, Activity.AlarmDate);

    {
        // Both handlers are held off while the stored pair is shown. Without that, "Waiting on
        // someone else" at 40% would turn into "In Progress", and a stored 100% would stamp a new
        // completion moment on an activity not marked completed. The flags go back by themselves
        // at the end of the block.
        const QScopedValueRollback<bool> status(UpdatingStatus, true);
        const QScopedValueRollback<bool> progress(UpdatingProgress, true);
        SelectComboText(cboStatus, Activity.Status, 0);
        txtProgress->setValue(Activity.Progress);
    }
    SelectComboText(cboPriority, Activity.Priority, NormalPriority);
    SelectComboText(cboType, Activity.Type, OrderType);

    FillCustomerList();
    cboSupplier->setCurrentIndex(-1);
    cboSupplier->setEditText(Activity.Supplier);
    // SelectComboText falls back to "Order" for a type the list lacks; setting the text afterwards
    // brings back the stored one.
    cboType->setEditText(Activity.Type);
}

void TfrmAddActivity::FillCustomerList()
{
    cboSupplier->clear();
    QStringList names;
    const TStoreResult read = CustomerStore::ReadNames(
        Database_, [&names](TCustomerName&& Name) { names.append(std::move(Name.CompanyName)); });
    // A failed read is reported and leaves the list empty; the dialog goes on, as a customer can
    // still be typed.
    if (!read.Ok()) {
        ReportStoreFailure("An error occurred while populating the Customers List.", read.Error);
        return;
    }
    // The database folds the case of plain letters only.
    std::stable_sort(names.begin(), names.end(), [](const QString& A, const QString& B) {
        return QString::compare(A, B, Qt::CaseInsensitive) < 0;
    });
    cboSupplier->addItems(names);
}

void TfrmAddActivity::SelectComboText(QComboBox* Box, const QString& Text, int DefaultIndex)
{
    // MatchFixedString ignores case, so "high" finds "High". Without a match findText gives -1 and
    // DefaultIndex takes over.
    const int found = Box->findText(Text, Qt::MatchFixedString);
    Box->setCurrentIndex(found >= 0 ? found : DefaultIndex);
}

bool TfrmAddActivity::ValidateActivity()
{
    if (txtSubject->text().trimmed().isEmpty()) {
        ShowMessageBox(TranslateText("Please enter the Subject before continuing."), this);
        txtSubject->setFocus();
        return false;
    }
    // Only a reminder later than the due moment raises the question: due at 14:00, one at 14:00
    // passes and one at 14:01 asks. Any answer but Yes keeps the dialog open.
    if (MomentOf(dtpReminderDate, dtpReminderTime) > MomentOf(dtpDueDate, dtpDueTime)) {
        const QString question =
            TranslateText("You have set the Reminder Date to after the Activity is Due.") +
            "\r\n\r\n" + TranslateText("Do you wish to continue?");
        return ShowMessageDialog(question, miQuestion, mbYesNo, this) == mrYes;
    }
    return true;
}

void TfrmAddActivity::StoreActivity()
{
    Activity.Subject = txtSubject->text();
    Activity.DueDate = MomentOf(dtpDueDate, dtpDueTime);
    Activity.AllocatedDate = MomentOf(dtpStartDate, dtpStartTime);
    Activity.Alarm = chkReminder->isChecked();
    Activity.AlarmDate = MomentOf(dtpReminderDate, dtpReminderTime);
    Activity.Status = cboStatus->currentText();
    Activity.Priority = cboPriority->currentText();
    Activity.Type = cboType->currentText();
    Activity.Progress = txtProgress->value();
    Activity.Supplier = cboSupplier->currentText();
    Activity.AllocatedBy = Settings_.YourName;
    Activity.AllocatedTo = Settings_.YourName;
    // Counts calendar days, not spans of 24 hours: from 23:00 on one day to 01:00 on the next is
    // 1, though only two hours pass. A due date before the start day gives a negative number.
    Activity.Duration = int(std::floor(Activity.DueDate) - std::floor(Activity.AllocatedDate));
    // Completed and CompletedDate stay as they are: an edited completed activity keeps the
    // moment it was completed.
}

void TfrmAddActivity::tbiSaveNewActivityClick()
{
    if (!ValidateActivity())
        return;
    StoreActivity();
    done(mrOK);
}

// Changes are checked and stored as a new activity is.
void TfrmAddActivity::tbiSaveActivityChangesClick()
{
    tbiSaveNewActivityClick();
}

void TfrmAddActivity::tbiExitClick()
{
    done(mrCancel);
}

// QDialog sends Escape and the window's close button here; they end the dialog with the same
// result as the exit button.
void TfrmAddActivity::reject()
{
    done(mrCancel);
}

void TfrmAddActivity::txtSubjectKeyPress()
{
    // isHidden tells what ShowSaveButton chose, whereas isVisible would also depend on the dialog
    // being on screen. The click then runs the same slot as the mouse does.
    QToolButton* save =
        tbiSaveNewActivity->isHidden() ? tbiSaveActivityChanges : tbiSaveNewActivity;
    save->click();
}

// The reminder's day follows the due day and replaces one set by hand; its time of day is left to
// dtpDueTimeChange. Code that fills the controls must therefore set the reminder after the due
// moment.
void TfrmAddActivity::dtpDueDateChange()
{
    dtpReminderDate->setDate(dtpDueDate->date());
}

void TfrmAddActivity::dtpDueTimeChange()
{
    dtpReminderTime->setTime(dtpDueTime->time());
}

// Keeps the first completion moment: an activity already completed returns at once, so reaching
// 100% again does not move CompletedDate.
void TfrmAddActivity::CompleteActivity()
{
    if (Activity.Completed)
        return;
    Activity.CompletedDate = Now();
    Activity.Completed = true;
}

// Brings the progress in line with a newly picked status: 0 for not started, 1 for in progress,
// 100 for completed. The other statuses leave the progress alone.
void TfrmAddActivity::cboStatusChange()
{
    if (UpdatingProgress)
        return;
    // setValue below emits valueChanged at once, and txtProgressChange would pick a status in
    // turn; this flag makes it return.
    const QScopedValueRollback<bool> updating(UpdatingStatus, true);
    const QString status = cboStatus->currentText();
    if (status == TranslateText(NotStarted)) {
        txtProgress->setValue(0);
        Activity.Completed = false;
    } else if (status == TranslateText(InProgress)) {
        txtProgress->setValue(1);
        Activity.Completed = false;
    } else if (status == TranslateText(CompletedStatus)) {
        txtProgress->setValue(100);
        CompleteActivity();
    }
}

// The counterpart of cboStatusChange: 0 selects not started, 1 to 99 in progress and 100
// completed. A "Deferred" activity set to 40 thus becomes "In Progress".
void TfrmAddActivity::txtProgressChange()
{
    if (UpdatingStatus)
        return;
    const QScopedValueRollback<bool> updating(UpdatingProgress, true);
    const int progress = txtProgress->value();
    if (progress == 100) {
        SelectComboText(cboStatus, TranslateText(CompletedStatus), 0);
        CompleteActivity();
        return;
    }
    SelectComboText(cboStatus, TranslateText(progress == 0 ? NotStarted : InProgress), 0);
    // CompletedDate keeps its old value; the activities report prints it only while Completed is
    // set.
    Activity.Completed = false;
}
