/*
 * Shows the user's activities in a modal window and keeps them in one list that outlives each
 * showing. The list is read once from the activities file at construction, copied into grid rows
 * on every showing, and written back when the window closes. A command finds its activity through
 * the row's hidden list index, changes the list, then either rebuilds the grid or touches up the
 * single row. One timer recolours rows whose reminder falls due, the other closes the window after
 * idle time. Commands that open another window switch that idle watch off first and reset it
 * afterwards.
 */
#include "uManageActivities.h"

#include "core/uEditGuard.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "DesktopAlert.h"
#include "ListSelection.h"
#include "uActivityReport.h"
#include "uAddActivity.h"
#include "uCustomQRPreview.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int RefreshMs = 10000;
constexpr int InactivityCheckMs = 60000;
// Half an hour without the mouse over the window or a command closes it.
constexpr TDateTime IdleLimit = 1.0 / 48;
// A TDateTime counts in days, so an hour is a twenty-fourth of one.
constexpr TDateTime OneHour = 1.0 / 24;

const QColor DueText(255, 0, 0);
const QColor CompletedText(128, 128, 128);

// A cell of the hidden due-date column: rows sort by the number, whichever header is
// clicked.
class TDueDateItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;

    // Compares as numbers because text order would put "45000.5" before "9999". When either text
    // is not a number neither cell is less than the other, so the two rank as equal.
    bool operator<(const QTableWidgetItem& Other) const override
    {
        bool ok = false;
        bool otherOk = false;
        const double value = text().toDouble(&ok);
        const double otherValue = Other.text().toDouble(&otherOk);
        return ok && otherOk && value < otherValue;
    }
};

QString DateAndTime(const QString& DateFormat, TDateTime Value)
{
    return FormatDateTime(DateFormat, Value) + " " + FormatDateTime("hh:nn", Value);
}

// A reminder counts as due from its exact moment on, and stays due until the activity is
// completed, its alarm is switched off or its date is moved later.
bool ReminderDue(const TActivity& Activity, TDateTime Moment)
{
    return !Activity.Completed && Activity.Alarm && Moment >= Activity.AlarmDate;
}

QString FilePath()
{
    return DataFolder + ActivitiesFileName;
}

} // namespace

// Loading comes last because it needs the settings and may show a message. The timers are only
// prepared here; FormShow starts them, so nothing ticks while the window has never been shown.
TfrmManageActivities::TfrmManageActivities(TDatabaseLink& Link, DesktopAlertStack& AlertStack,
                                           TfrmActivityReport& Report, QWidget* Owner)
    : QDialog(Owner)
    , tbActivities(new QToolBar(this))
    , tbiAddActivity(new QAction("Add Activity", this))
    , tbiEditActivity(new QAction("Edit Activity", this))
    , tbiDeleteActivity(new QAction("Delete Activity", this))
    , tbiSnoozeShort(new QAction("Snooze 1 Hr", this))
    , tbiSnoozeLong(new QAction("Snooze 24 Hrs", this))
    , tbsPreviewReports(new QToolButton(this))
    , tbiAllActivitiesReport(new QAction("All Activities Report", this))
    , tbiExit(new QAction("Exit", this))
    , sgrdActivities(new QTableWidget(0, ColumnCount, this))
    , tmrUpdateStringGrid(new QTimer(this))
    , tmrInactivityTimer(new QTimer(this))
    , Link_(Link)
    , Settings_(Link.LinkSettings())
    , AlertStack_(AlertStack)
    , Report_(Report)
{
    setObjectName("frmManageActivities");
    setWindowTitle("Manage Activities");
    resize(1100, 480);
    PaintFormWhite(this);
    BuildToolbar();
    BuildGrid();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbActivities);
    layout->addWidget(sgrdActivities, 1);

    tmrUpdateStringGrid->setObjectName("tmrUpdateStringGrid");
    tmrUpdateStringGrid->setInterval(RefreshMs);
    connect(tmrUpdateStringGrid, &QTimer::timeout, this,
            &TfrmManageActivities::tmrUpdateStringGridTimer);
    tmrInactivityTimer->setObjectName("tmrInactivityTimer");
    tmrInactivityTimer->setInterval(InactivityCheckMs);
    connect(tmrInactivityTimer, &QTimer::timeout, this,
            &TfrmManageActivities::tmrInactivityTimerTimer);
    TranslateForm(this);
    LoadActivities();
}

// Defined here, where DesktopAlert is a complete type: the alerts in AlertList are held by
// unique_ptr, which needs the full class to delete them.
TfrmManageActivities::~TfrmManageActivities() = default;

void TfrmManageActivities::BuildToolbar()
{
    tbActivities->setObjectName("tbActivities");
    // With tracking on, mouse moves arrive without a button held, and the event filter can count
    // them as user activity.
    tbActivities->setMouseTracking(true);
    tbActivities->installEventFilter(this);
    // One table ties each action to its object name and handler, so a new command needs one entry
    // here and a place in the bar below.
    const struct {
        QAction* Action;
        const char* Name;
        void (TfrmManageActivities::*Handler)();
    } commands[] = {
        {tbiAddActivity, "tbiAddActivity", &TfrmManageActivities::tbiAddActivityClick},
        {tbiEditActivity, "tbiEditActivity", &TfrmManageActivities::tbiEditActivityClick},
        {tbiDeleteActivity, "tbiDeleteActivity", &TfrmManageActivities::tbiDeleteActivityClick},
        {tbiSnoozeShort, "tbiSnoozeShort", &TfrmManageActivities::tbiSnoozeShortClick},
        {tbiSnoozeLong, "tbiSnoozeLong", &TfrmManageActivities::tbiSnoozeLongClick},
        {tbiAllActivitiesReport, "tbiAllActivitiesReport",
         &TfrmManageActivities::tbiAllActivitiesReportClick},
        {tbiExit, "tbiExit", &TfrmManageActivities::tbiExitClick}};
    for (const auto& command : commands) {
        command.Action->setObjectName(command.Name);
        connect(command.Action, &QAction::triggered, this, command.Handler);
    }
    tbActivities->addActions({tbiAddActivity, tbiEditActivity, tbiDeleteActivity});
    tbActivities->addSeparator();
    tbActivities->addActions({tbiSnoozeShort, tbiSnoozeLong});
    tbActivities->addSeparator();
    auto* reports = new QMenu(tbsPreviewReports);
    reports->addAction(tbiAllActivitiesReport);
    tbsPreviewReports->setObjectName("tbsPreviewReports");
    tbsPreviewReports->setText("Preview Reports");
    tbsPreviewReports->setMenu(reports);
    // The button has no action of its own; a click opens the menu at once.
    tbsPreviewReports->setPopupMode(QToolButton::InstantPopup);
    tbActivities->addWidget(tbsPreviewReports);
    // The stretching blank widget pushes Exit to the far end of the bar.
    auto* spacer = new QWidget(tbActivities);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbActivities->addWidget(spacer);
    tbActivities->addAction(tbiExit);
}

void TfrmManageActivities::BuildGrid()
{
    sgrdActivities->setObjectName("sgrdActivities");
    sgrdActivities->setHorizontalHeaderLabels({"Complete", "Priority", "Customer", "Subject",
                                               "Due Date", "Reminder Date", "Completed Date", "",
                                               ""});
    for (int column = 0; column < ColumnCount; ++column)
        sgrdActivities->horizontalHeaderItem(column)->setText(
            TranslateText(sgrdActivities->horizontalHeaderItem(column)->text()));
    // The list index leads from a row back to its activity after sorting, and the due-date number
    // is what the rows sort by. Both are working data, not for the user.
    sgrdActivities->setColumnHidden(colListIndex, true);
    sgrdActivities->setColumnHidden(colDueDateNumber, true);
    sgrdActivities->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgrdActivities->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepRowSelected(*sgrdActivities);
    sgrdActivities->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgrdActivities->setWordWrap(false);
    sgrdActivities->verticalHeader()->hide();
    sgrdActivities->horizontalHeader()->setSectionsClickable(true);
    sgrdActivities->horizontalHeader()->setSortIndicatorShown(true);
    sgrdActivities->horizontalHeader()->setStretchLastSection(false);
    // Dates and times in full; the subject takes what the window has left.
    const QFontMetrics metrics(sgrdActivities->font());
    // The widths are measured from sample text in the grid's own font, so they follow the font;
    // the added pixels leave room for cell margins.
    const int dateWidth = metrics.horizontalAdvance("00 Mmm 0000 00:00:00") + 16;
    sgrdActivities->setColumnWidth(colComplete, metrics.horizontalAdvance("Complete") + 24);
    sgrdActivities->setColumnWidth(colPriority, metrics.horizontalAdvance("Normal") + 24);
    sgrdActivities->setColumnWidth(colCustomer, 150);
    for (int column : {colDueDate, colReminderDate, colCompletedDate})
        sgrdActivities->setColumnWidth(column, dateWidth);
    sgrdActivities->horizontalHeader()->setSectionResizeMode(colSubject, QHeaderView::Stretch);
    sgrdActivities->horizontalHeader()->setMinimumSectionSize(40);
    sgrdActivities->setMouseTracking(true);
    sgrdActivities->viewport()->setMouseTracking(true);
    // Mouse moves over the cells go to the viewport, key presses to the table itself, so the
    // filter is installed on both.
    sgrdActivities->viewport()->installEventFilter(this);
    sgrdActivities->installEventFilter(this);

    // This signal also fires when code changes a cell, which is why the methods that write cells
    // block the grid's signals.
    connect(sgrdActivities, &QTableWidget::itemChanged, this,
            &TfrmManageActivities::sgrdActivitiesItemChanged);
    connect(sgrdActivities->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmManageActivities::sgrdActivitiesHeaderClicked);
    connect(sgrdActivities, &QTableWidget::itemSelectionChanged, this,
            &TfrmManageActivities::sgrdActivitiesSelectionChanged);
    // The handler takes no row: the first click of the double click has already selected it, and
    // the edit command works on the selection.
    connect(sgrdActivities, &QTableWidget::cellDoubleClicked, this,
            &TfrmManageActivities::tbiEditActivityClick);
}

// A missing file and a complete read return early. The other two outcomes go on to the keeping of
// a copy: a later version leaves the list empty, an unreadable file leaves whatever could be read.
void TfrmManageActivities::LoadActivities()
{
    ActivityList.clear();
    UnreadFileNotKept_ = false;
    TActivitiesRead read = ReadActivitiesFile(FilePath());
    QString message;
    switch (read.Status) {
    case TActivitiesReadStatus::Missing:
        ActivityList.push_back(
            std::make_shared<TActivity>(StarterActivity(Now(), Settings_.YourName)));
        return;
    case TActivitiesReadStatus::Read:
        ActivityList = std::move(read.Activities);
        return;
    case TActivitiesReadStatus::LaterVersion:
        message = TranslateText(
            "The Activites List was created with an different version of PROGRAM_NAME.  Please "
            "upgrade to a newer version to open the Activites List.");
        break;
    case TActivitiesReadStatus::Unreadable:
        ActivityList = std::move(read.Activities);
        message = TranslateText("An error occurred while loading the Activites List.");
        break;
    }
    // The list now lacks what the file holds: a copy is kept before anything is written
    // over it, and the user told where.
    const TKeptActivitiesFile kept = KeepActivitiesFileAside(FilePath());
    // An empty path means no copy was made. The flag then holds back every save until
    // SaveActivities manages to make one.
    UnreadFileNotKept_ = kept.Path.isEmpty();
    if (!UnreadFileNotKept_)
        message +=
            "\n\n" + TranslateText("The file as it was has been kept as:") + "\n" + kept.Path;
    // This runs from the constructor, before the window is shown, so the message belongs to the
    // parent.
    ShowMessageDialog(message, miError, mbOK, parentWidget());
}

// When an earlier copy of a partly read file failed, the copy is tried again first. If it fails
// again the write is skipped and the user gets the same message as for a failed write, so the only
// full version of the data stays on disk.
bool TfrmManageActivities::SaveActivities()
{
    if (UnreadFileNotKept_)
        UnreadFileNotKept_ = KeepActivitiesFileAside(FilePath()).Path.isEmpty();
    const QChar separator =
        Settings_.DecimalSeparator.isEmpty() ? QChar('.') : Settings_.DecimalSeparator.front();
    // The order of the two conditions matters: the write must not even start while the flag is
    // set. An empty result from the write means success.
    if (!UnreadFileNotKept_ && WriteActivitiesFile(FilePath(), ActivityList, separator).isEmpty())
        return true;
    ShowMessageDialog(TranslateText("Error occurred while saving the Activites List."), miError,
                      mbOK, isVisible() ? this : parentWidget());
    return false;
}

// Rebuilds the rows in list order, which undoes any sorting by header. It must follow every
// insertion or deletion while the window is open, because the indexes stored in the rows are
// otherwise out of step with the list.
void TfrmManageActivities::FillGrid()
{
    sgrdActivities->hide();
    {
        // Keeps the emptying and refilling of rows from reaching the change handlers, so
        // SelectedRow still holds the wanted row afterwards.
        const QSignalBlocker quiet(sgrdActivities);
        FillingGrid = true;
        sgrdActivities->setRowCount(0);
        sgrdActivities->setRowCount(int(ActivityList.size()));
        for (int row = 0; row < int(ActivityList.size()); ++row)
            SetRow(row, row, *ActivityList[std::size_t(row)]);
        FillingGrid = false;
    }
    // Section -1 shows no sort mark, as the rows are in list order again. SortOrder_ itself is
    // kept, so the next header click reverses the last direction used.
    sgrdActivities->horizontalHeader()->setSortIndicator(-1, SortOrder_);
    // A remembered row that no longer exists falls back to the first: with SelectedRow 4 and three
    // rows it becomes -1, then selecting row 0 records 0. With an empty list nothing is selected
    // and -1 remains.
    const bool selected = SelectedRow >= 0 && SelectedRow < sgrdActivities->rowCount();
    if (!selected)
        SelectedRow = -1;
    SelectRow(selected ? SelectedRow : 0);
    sgrdActivities->show();
    // Hiding the grid took the keyboard focus from it, so it is given back; the Enter key is
    // caught only there.
    sgrdActivities->setFocus();
}

// Fills one row, replacing its cells. ListIndex is the position in ActivityList, and the two
// hidden cells must be set along with the visible ones, or the row can be neither sorted nor
// traced to its activity.
void TfrmManageActivities::SetRow(int Row, int ListIndex, const TActivity& Activity)
{
    const QString na = TranslateText("N/A");
    const QString& format = Settings_.DisplayDateFormat;
    auto* complete = new QTableWidgetItem;
    complete->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    complete->setCheckState(Activity.Completed ? Qt::Checked : Qt::Unchecked);
    sgrdActivities->setItem(Row, colComplete, complete);
    // The texts stand in column order from colPriority to colListIndex, since the loop picks them
    // by column minus colPriority. A date shows only when it is set and its flag is on, so a
    // completion date left from earlier shows as N/A once the activity is reopened.
    const QString texts[] = {
        Activity.Priority,
        Activity.Supplier,
        Activity.Subject,
        DateAndTime(format, Activity.DueDate),
        Activity.AlarmDate != 0 && Activity.Alarm ? DateAndTime(format, Activity.AlarmDate) : na,
        Activity.CompletedDate != 0 && Activity.Completed
            ? DateAndTime(format, Activity.CompletedDate)
            : na,
        QString::number(ListIndex)};
    for (int column = colPriority; column <= colListIndex; ++column) {
        auto* item = new QTableWidgetItem(texts[column - colPriority]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        sgrdActivities->setItem(Row, column, item);
    }
    // Fifteen digits keep the time of day. With the default six, 45000.52 would become 45000.5,
    // and activities due on the same day could sort wrongly.
    auto* due = new TDueDateItem(QString::number(Activity.DueDate, 'g', 15));
    due->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    sgrdActivities->setItem(Row, colDueDateNumber, due);
    ColourRow(Activity, Row);
}

// Completed rows are grey and struck out, due ones red, and the two cannot meet because a
// completed activity is never due. Called again whenever either condition may have changed.
void TfrmManageActivities::ColourRow(const TActivity& Activity, int Row)
{
    const bool completed = Activity.Completed;
    const bool due = ReminderDue(Activity, Now());
    // Setting a font or colour counts as a change of the item and would call the check box handler
    // for each cell.
    const QSignalBlocker quiet(sgrdActivities);
    for (int column = 0; column < ColumnCount; ++column) {
        QTableWidgetItem* item = sgrdActivities->item(Row, column);
        if (!item)
            continue;
        QFont font = sgrdActivities->font();
        font.setStrikeOut(completed);
        item->setFont(font);
        if (completed || due) {
            item->setForeground(completed ? CompletedText : DueText);
            item->setBackground(Qt::white);
        } else {
            // Empty values remove the colours set earlier, so the cell returns to the grid's
            // normal look, including after a snooze or a cleared check box.
            item->setData(Qt::ForegroundRole, QVariant());
            item->setData(Qt::BackgroundRole, QVariant());
        }
    }
}

void TfrmManageActivities::SelectRow(int Row)
{
    if (Row < 0 || Row >= sgrdActivities->rowCount())
        return;
    sgrdActivities->selectRow(Row);
    sgrdActivities->scrollToItem(sgrdActivities->item(Row, colPriority));
}

// Goes through the stored index because sorting moves rows but not the list: after a sort, row 0
// may hold "4" and then stands for ActivityList[4]. A row of -1, as given for no selection, has no
// cell and yields null.
std::shared_ptr<TActivity> TfrmManageActivities::RowActivity(int Row) const
{
    const QTableWidgetItem* index = sgrdActivities->item(Row, colListIndex);
    if (!index)
        return nullptr;
    bool ok = false;
    const int position = index->text().toInt(&ok);
    if (!ok || position < 0 || position >= int(ActivityList.size()))
        return nullptr;
    return ActivityList[std::size_t(position)];
}

void TfrmManageActivities::sgrdActivitiesItemChanged(QTableWidgetItem* Item)
{
    if (FillingGrid || !Item || Item->column() != colComplete)
        return;
    const std::shared_ptr<TActivity> activity = RowActivity(Item->row());
    // The signal comes for any change to the cell, so only a check state that differs from the
    // activity counts as the user's click.
    if (activity && activity->Completed != (Item->checkState() == Qt::Checked))
        sgrdActivitiesItemChecked(Item->row(), Item->checkState() == Qt::Checked);
}

// Applies a click on the check box to the activity and its row. Nothing is written to the file
// here; that happens when the window closes.
void TfrmManageActivities::sgrdActivitiesItemChecked(int Row, bool Checked)
{
    const std::shared_ptr<TActivity> activity = RowActivity(Row);
    if (!activity)
        return;
    TActivity& a = *activity;
    a.Completed = Checked;
    QString completedText = TranslateText("N/A");
    if (Checked) {
        // Status and progress are stored before CompleteActivity overwrites them. An activity at
        // 30 percent goes to 100 when checked and back to 30 when unchecked.
        a.HasSavedState = true;
        a.SavedStatus = a.Status;
        a.SavedProgress = a.Progress;
        CompleteActivity(a);
        completedText = DateAndTime(Settings_.DisplayDateFormat, a.CompletedDate);
    } else if (a.HasSavedState) {
        a.Status = a.SavedStatus;
        a.Progress = a.SavedProgress;
    } else {
        // An activity with no stored state, such as one never checked through this grid, gets a
        // middle value instead.
        a.Status = TranslateText("In Progress");
        a.Progress = 50;
    }
    {
        const QSignalBlocker quiet(sgrdActivities);
        sgrdActivities->item(Row, colCompletedDate)->setText(completedText);
    }
    ColourRow(a, Row);
}

// Overwrites status and progress, so a caller that wants to restore them later has to store them
// first.
void TfrmManageActivities::CompleteActivity(TActivity& Activity)
{
    Activity.Progress = 100;
    Activity.Status = TranslateText("Completed");
    Activity.CompletedDate = Now();
    Activity.Completed = true;
}

// Whichever header is clicked, the rows sort by due date; only the sort mark goes to the clicked
// column. Each click reverses the direction, and since the order starts as descending, the first
// click sorts ascending.
void TfrmManageActivities::sgrdActivitiesHeaderClicked(int Section)
{
    SortOrder_ = SortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sgrdActivities->sortItems(colDueDateNumber, SortOrder_);
    sgrdActivities->horizontalHeader()->setSortIndicator(Section, SortOrder_);
    // The selection moved with its row.
    SelectedRow = SelectedGridRow();
    if (SelectedRow >= 0)
        sgrdActivities->scrollToItem(sgrdActivities->item(SelectedRow, colPriority));
}

void TfrmManageActivities::sgrdActivitiesSelectionChanged()
{
    if (!FillingGrid)
        SelectedRow = SelectedGridRow();
}

// The grid allows a single selected row, so the first range is the whole selection.
int TfrmManageActivities::SelectedGridRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = sgrdActivities->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void TfrmManageActivities::ResetIdleTime()
{
    LastUserAction = Now();
}

void TfrmManageActivities::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window. Only a showing by the program starts a new session with a fresh grid.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmManageActivities::FormShow()
{
    SelectedRow = -1;
    FillGrid();
    tmrUpdateStringGrid->start();
    IdleWatchOn = true;
    // Must come before the timer starts: the time left from the previous showing would otherwise
    // close the window at the first check.
    ResetIdleTime();
    tmrInactivityTimer->start();
}

// Accepting, rejecting, the title bar's close button and the idle timer all end here, so the list
// is saved on each way out. FormClose runs first, while the window is still visible, and a save
// error can stand over it.
void TfrmManageActivities::done(int Result)
{
    FormClose();
    QDialog::done(Result);
}

void TfrmManageActivities::FormClose()
{
    tmrUpdateStringGrid->stop();
    tmrInactivityTimer->stop();
    SaveActivities();
}

// Enter on the grid adds an activity and goes no further. Mouse moves over the bar or the cells
// restart the idle time; they are passed on as usual.
bool TfrmManageActivities::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == sgrdActivities && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tbiAddActivityClick();
            return true;
        }
    }
    if (Event->type() == QEvent::MouseMove &&
        (Watched == tbActivities || Watched == sgrdActivities->viewport()))
        ResetIdleTime();
    return QDialog::eventFilter(Watched, Event);
}

// Turns rows red whose reminder has come due since the grid was filled, leaving out those whose
// alert is marked as shown. The timer rests during the pass and starts a full interval afterwards.
void TfrmManageActivities::tmrUpdateStringGridTimer()
{
    tmrUpdateStringGrid->stop();
    const TDateTime now = Now();
    for (int row = 0; row < sgrdActivities->rowCount(); ++row) {
        const std::shared_ptr<TActivity> activity = RowActivity(row);
        if (activity && ReminderDue(*activity, now) && !activity->AlertShown)
            ColourRow(*activity, row);
    }
    tmrUpdateStringGrid->start();
}

// With a check every minute, the window closes roughly 30 to 31 minutes after the last action.
// When it does, the timer stays stopped until the next showing.
void TfrmManageActivities::tmrInactivityTimerTimer()
{
    tmrInactivityTimer->stop();
    if (IdleWatchOn && Now() - LastUserAction > IdleLimit) {
        done(mrCancel);
        return;
    }
    // While a command has the watch off, each check moves the last action forward, so time spent
    // in a dialog does not count as idle.
    if (!IdleWatchOn)
        ResetIdleTime();
    tmrInactivityTimer->start();
}

// Both commands that use this treat null as no dialog and leave the list unchanged.
std::unique_ptr<TfrmAddActivity> TfrmManageActivities::CreateActivityDialog()
{
    // Added from the main window, this window is hidden: the dialog stands over the main one.
    QWidget* owner = isVisible() ? this : parentWidget();
    return std::unique_ptr<TfrmAddActivity>(static_cast<TfrmAddActivity*>(CreateFormReported(
        [this, owner] { return new TfrmAddActivity(Settings_, SharedConnection(), owner); })));
}

// The inner block releases the lock before the idle watch resumes. A return inside Body leaves
// only Body, so the lines after the block still run when the user cancels.
template <typename Command> void TfrmManageActivities::RunLocked(const char* Action, Command&& Body)
{
    IdleWatchOn = false;
    {
        // Activities live outside the database: no reload is needed before them.
        const TEditGuard guard(Link_, {.Action = Action, .CheckUpdate = false});
        if (guard.Granted())
            Body();
    }
    IdleWatchOn = true;
    ResetIdleTime();
}

void TfrmManageActivities::tbiAddActivityClick()
{
    RunLocked("Adding an Activity", [this] {
        const std::unique_ptr<TfrmAddActivity> dialog = CreateActivityDialog();
        if (!dialog)
            return;
        dialog->PrepareNewActivity();
        if (ShowModalForm(dialog.get()) != mrOK)
            return;
        // Inserting in front shifts every other activity by one, so the indexes in the rows are
        // stale until FillGrid runs. While the window is hidden that can wait, as the next showing
        // fills the grid.
        ActivityList.insert(ActivityList.begin(), std::make_shared<TActivity>(dialog->Activity));
        if (!isVisible()) {
            // Added from the main window: nothing else would write it before the next
            // showing of this window.
            SaveActivities();
            return;
        }
        // The new activity is first in the list, so row 0 is the one to select after the rebuild.
        SelectedRow = 0;
        FillGrid();
    });
}

// The result is copied into the existing object instead of replacing it, so an alert that refers
// to the activity weakly still finds it. The shared pointer keeps the object alive while the
// dialog is open.
void TfrmManageActivities::tbiEditActivityClick()
{
    const std::shared_ptr<TActivity> activity = RowActivity(SelectedGridRow());
    if (!activity) {
        ShowMessageBox(TranslateText("Please select an Activity to Edit."), this);
        return;
    }
    RunLocked("Editing an Activity", [this, &activity] {
        const std::unique_ptr<TfrmAddActivity> dialog = CreateActivityDialog();
        if (!dialog)
            return;
        dialog->LoadActivity(*activity);
        if (ShowModalForm(dialog.get()) != mrOK)
            return;
        // An alert may have been answered meanwhile: the run state stays the list's.
        TActivity edited = dialog->Activity;
        edited.AlertShown = activity->AlertShown;
        edited.HasSavedState = activity->HasSavedState;
        edited.SavedStatus = activity->SavedStatus;
        edited.SavedProgress = activity->SavedProgress;
        *activity = edited;
        FillGrid();
    });
}

void TfrmManageActivities::tbiDeleteActivityClick()
{
    const std::shared_ptr<TActivity> activity = RowActivity(SelectedGridRow());
    if (!activity) {
        ShowMessageBox(TranslateText("Please select an Activity to Delete."), this);
        return;
    }
    // Without this the idle timer could close the window underneath the open question.
    IdleWatchOn = false;
    if (ShowMessageDialog(TranslateText("Are you sure you wish to Delete the selected Activity?"),
                          miQuestion, mbYesNo, this) == mrYes) {
        // Compares pointers, so exactly the selected activity goes, even if another has the same
        // contents.
        std::erase(ActivityList, activity);
        // Deleting the last of three rows leaves SelectedRow 2 with two activities, so it moves to
        // 0. If the list is now empty, FillGrid turns it into -1.
        if (SelectedRow >= int(ActivityList.size()))
            SelectedRow = 0;
        FillGrid();
    }
    IdleWatchOn = true;
    ResetIdleTime();
}

void TfrmManageActivities::tbiSnoozeShortClick()
{
    SnoozeSelected(OneHour);
}

void TfrmManageActivities::tbiSnoozeLongClick()
{
    // One whole day, as the parameter counts in days.
    SnoozeSelected(1);
}

// Only a due reminder can be moved. One set for 09:00 and snoozed for an hour at 09:20 moves to
// 10:00 and the row loses its red; snoozed at 11:30 it also moves to 10:00 and the row stays red.
void TfrmManageActivities::SnoozeSelected(TDateTime Days)
{
    const int row = SelectedGridRow();
    const std::shared_ptr<TActivity> activity = RowActivity(row);
    if (!activity) {
        ShowMessageBox(TranslateText("Please select an Activity to Snooze."), this);
        return;
    }
    if (!ReminderDue(*activity, Now())) {
        ShowMessageBox(TranslateText("This Activity does not currently have an outstanding "
                                     "Reminder and does not need to be Snoozed."),
                       this);
        return;
    }
    // Later than the old reminder, not than now: a reminder long past may stay due.
    activity->AlarmDate += Days;
    // The date cell is changed directly instead of rebuilding the grid, which keeps the current
    // sorting.
    const QSignalBlocker quiet(sgrdActivities);
    sgrdActivities->item(row, colReminderDate)
        ->setText(FormatDateTime(Settings_.DisplayDateFormat, activity->AlarmDate) + " " +
                  FormatDateTime("hh:nn:ss", activity->AlarmDate));
    ColourRow(*activity, row);
}

// An empty list is refused before the report runs. The report covers the whole list, whatever row
// is selected.
void TfrmManageActivities::tbiAllActivitiesReportClick()
{
    if (ActivityList.empty()) {
        ShowMessageBox(
            TranslateText("You must enter an Activity before attempting to Preview a Report."),
            this);
        return;
    }
    IdleWatchOn = false;
    PreviewReport(*Report_.Run(ActivityList),
                  {.DisableDefaultPrinterCheck = Settings_.DisableDefaultPrinterCheck}, this);
    IdleWatchOn = true;
    ResetIdleTime();
}

void TfrmManageActivities::tbiExitClick()
{
    // The result is a cancel, but changes are still saved, because done writes the list for every
    // result.
    done(mrCancel);
}
