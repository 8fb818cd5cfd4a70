/*
 * Moves finished orders up to a chosen day out of the working database into a separate archive
 * file. The run copies the whole database twice, once as a safety copy and once as a work file,
 * then deletes the orders to keep from the work file, checks it, renames it to the archive's name
 * and only then deletes the archived orders from the working database. A journal written along the
 * way records how far the run has come. Any step that fails shows its message through Abort and
 * ends the run, so the orders stay in the working database until the archive is complete.
 */
#include "uArchiveDatabase.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uFileDialogs.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uArchiveStore.h"
#include "data/uOrders.h"
#include "maintenance/uArchiveJournal.h"
#include "maintenance/uBackupDB.h"

#include <cmath>
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace {

template <typename Widget> Widget* Named(Widget* Control, const char* Name)
{
    Control->setObjectName(Name);
    return Control;
}

// Copies, the order list, the archive trimmed, the working database trimmed.
constexpr int RunSteps = 4;

} // namespace

QString ArchiveFolder(const TSettings& Settings)
{
    // The closing slash matters: DefaultArchiveFile appends the file name directly.
    return BackupRootFolder(Settings.SharedDatabaseBackup) + "ArchivedDatabases/";
}

// The name depends only on the day, so two runs proposing the same day propose the same file;
// btnArchiveClick asks before such a file is overwritten.
QString DefaultArchiveFile(const TSettings& Settings, TDateTime Day)
{
    return ArchiveFolder(Settings) + "Archive_Database_" + FormatDateTime("mmm_dd_yyyy", Day) +
           ".mdb";
}

QString ArchiveSafetyCopy()
{
    return DataFolder + "ArchiveDatabaseBackup.mdb";
}

// True for the database file, the configured location or the safety copy. The safety copy counts
// because CopyDatabase writes it at the start of each run. Locations that are empty are skipped
// rather than compared.
bool IsWorkingDatabaseFile(const QString& Path)
{
    for (const QString& file : {BackedUpDatabase(), DatabaseLocation, ArchiveSafetyCopy()}) {
        if (!file.isEmpty() && SameFile(Path, file))
            return true;
    }
    return false;
}

bool IsArchived(const TOrderRecord& Order, TDateTime ArchiveDate)
{
    // The chosen day is included up to its end. An ArchiveDate of 45000.75 is cut to 45000 and
    // gives 45000.999999999, so an order created at 45000.9 qualifies and one created at 45001.0
    // does not. The part taken off is about 86 microseconds.
    const TDateTime endOfDay = std::trunc(ArchiveDate) + 1 - 0.000000001;
    if (Order.OrderCreationDate > endOfDay)
        return false;
    // An order that is neither completed nor cancelled stays in the working database, however old
    // it is.
    return Order.OrderCompleted || Order.OrderCancelled;
}

// Qt replaces an existing connection when another is added under the same name; the unique id
// keeps each dialog's archive connection apart.
TfrmArchiveDatabase::TfrmArchiveDatabase(const TArchiveServices& Services, QWidget* Parent)
    : QDialog(Parent, Qt::Tool)
    , Services_(Services)
    , ArchiveConnection_("QuillmarkArchive-" + QUuid::createUuid().toString(QUuid::Id128))
{
    BuildWindow();
}

TfrmArchiveDatabase::~TfrmArchiveDatabase() = default;

void TfrmArchiveDatabase::BuildWindow()
{
    setWindowTitle(TranslateText("Archive Database"));
    PaintFormWhite(this);
    imgHeader = Named(new QLabel, "imgHeader");
    dtpArchiveDate = Named(new DateField, "dtpArchiveDate");
    txtArchiveDatabaseLocation = Named(new QLineEdit, "txtArchiveDatabaseLocation");
    txtArchiveDatabaseLocation->setReadOnly(true);
    sbtnArchiveDatabaseLocation = Named(new QToolButton, "sbtnArchiveDatabaseLocation");
    sbtnArchiveDatabaseLocation->setText("...");
    prgArchiveStatus = Named(new QProgressBar, "prgArchiveStatus");
    // One unit for each ShowStep call of a complete run.
    prgArchiveStatus->setRange(0, RunSteps);
    prgArchiveStatus->setValue(0);
    btnHelp = Named(new QPushButton(TranslateText("&Help")), "btnHelp");
    btnArchive = Named(new QPushButton(TranslateText("Archive")), "btnArchive");
    btnArchive->setDefault(true);
    tbiCancel = Named(new QPushButton(TranslateText("Cancel")), "tbiCancel");

    auto* location = new QHBoxLayout;
    location->addWidget(txtArchiveDatabaseLocation, 1);
    location->addWidget(sbtnArchiveDatabaseLocation);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnArchive);
    buttons->addWidget(tbiCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgHeader, 0, Qt::AlignRight);
    layout->addWidget(new QLabel(
        TranslateText("Archive all completed/cancelled Customer Orders and Quotations before:")));
    layout->addWidget(dtpArchiveDate);
    layout->addWidget(new QLabel(TranslateText("Archive Database Location:")));
    layout->addLayout(location);
    layout->addWidget(new QLabel(TranslateText("Progress")));
    layout->addWidget(prgArchiveStatus);
    layout->addLayout(buttons);
    resize(460, 280);

    connect(sbtnArchiveDatabaseLocation, &QToolButton::clicked, this,
            &TfrmArchiveDatabase::sbtnArchiveDatabaseLocationClick);
    connect(btnArchive, &QPushButton::clicked, this, [this] { btnArchiveClick(); });
    connect(tbiCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
}

void TfrmArchiveDatabase::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Only the first showing sets the defaults; a later one keeps the date and file the user has
    // chosen.
    if (!Shown_) {
        Shown_ = true;
        FormShow();
    }
}

void TfrmArchiveDatabase::FormShow()
{
    const QPixmap logo(":/pictures/logo_small.png");
    if (!logo.isNull())
        imgHeader->setPixmap(logo);
    // The proposed day is 30 days back and also goes into the proposed file name. The name is not
    // updated when the user picks another date afterwards.
    const TDateTime day = Now() - 30;
    dtpArchiveDate->setDate(DaysToDateTime(day).date());
    const QString folder = ArchiveFolder(Services_.Settings);
    // If the folder cannot be made, the location field stays empty. CopyDatabase refuses an empty
    // path, so the user has to choose a place before a run can succeed.
    if (!QDir().mkpath(folder)) {
        ShowMessageDialog(TranslateText("PROGRAM_NAME was unable to create the default folder "
                                        "below for the Database Archive:") +
                              "\r\n\r\n" + QDir::toNativeSeparators(folder),
                          miError, mbOK, this);
        return;
    }
    txtArchiveDatabaseLocation->setText(DefaultArchiveFile(Services_.Settings, day));
}

void TfrmArchiveDatabase::sbtnArchiveDatabaseLocationClick()
{
    QFileDialog dialog(this, TranslateText("Select Database to Archive to"));
    dialog.setObjectName("odlgArchiveDatabase");
    // Open mode together with AnyFile lets the user name a file that does not exist yet, without
    // the dialog asking about overwriting; btnArchiveClick puts that question itself.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(TranslateText("Database (*.mdb)"));
    dialog.setDefaultSuffix("mdb");
    if (const std::optional<QString> chosen =
            AskFileName(dialog, {.Kind = TFileKind::ArchivedDatabase,
                                 .Current = txtArchiveDatabaseLocation->text()}))
        txtArchiveDatabaseLocation->setText(*chosen);
}

// Built from the date alone, so the value has no time part and can be compared directly with
// Date().
TDateTime TfrmArchiveDatabase::ArchiveDay() const
{
    const QDate day = dtpArchiveDate->date();
    return EncodeDate(day.year(), day.month(), day.day());
}

// Runs the whole procedure and returns true only when the orders have left the working database.
// The refusals at the top come before anything is written, so they leave files, journal and
// progress bar untouched.
bool TfrmArchiveDatabase::btnArchiveClick()
{
    const TDateTime day = ArchiveDay();
    // Today is accepted; tomorrow is the first day refused.
    if (day > Date()) {
        ShowMessageBox(TranslateText("Please select an Archive Date which is equal to or "
                                     "before the Current Date."),
                       this);
        return false;
    }
    const QString archive = txtArchiveDatabaseLocation->text();
    // Copying over either file would destroy the very orders being moved.
    if (!archive.isEmpty() && IsWorkingDatabaseFile(archive)) {
        ShowMessageDialog(TranslateText("The Archive Database cannot be stored at:") + "\r\n\r\n" +
                              QDir::toNativeSeparators(archive) + "\r\n\r\n" +
                              TranslateText("This file is your Current Database or its "
                                            "backup.  Please select another Archive Database "
                                            "Location."),
                          miError, mbOK, this);
        return false;
    }
    // Only an explicit Yes goes on. Even then the old archive is not touched yet: the run builds a
    // work file beside it, and NameArchive replaces the old one at the end, so a failure before
    // that point leaves it intact.
    if (QFileInfo(archive).isFile() &&
        ShowMessageDialog(TranslateText("There is already an Archive Database at:") + "\r\n\r\n" +
                              QDir::toNativeSeparators(archive) + "\r\n\r\n" +
                              TranslateText("Are you sure you wish to overwrite this Archive "
                                            "Database and lose its contents?"),
                          miWarning, mbYesNo, this) != mrYes) {
        return false;
    }

    // Reset here because the dialog stays open after a failure and the user may try again.
    ArchivedCount = 0;
    prgArchiveStatus->setValue(0);
    SetButtonsEnabled(false);
    // MoveOrders needs the work file that CopyDatabase makes, so it is skipped when the copy
    // fails. Both report their own errors, and neither outcome skips the clean-up that follows.
    const bool moved = CopyDatabase(archive) && MoveOrders(day, archive);
    SetButtonsEnabled(true);
    // A failure has been told: nothing is left for the next start to finish.
    RemoveArchiveJournal();
    if (!moved) {
        // Removes a half-made work file. If the failure came after NameArchive, the file no longer
        // has this name, so the finished archive stays, as the message about the failed removal
        // tells the user.
        QFile::remove(ArchiveWorkFile(archive));
        return false;
    }
    ShowMessageBox(TranslateText("The Archive Database procedure is now complete!") + "\r\n\r\n" +
                       TranslateText("Customer Orders/Quotations archived:") + " " +
                       QString::number(ArchivedCount),
                   this);
    done(mrOK);
    return true;
}

// Makes the safety copy first, then the journal, then the work file that will become the archive.
// The final archive name is not written to here.
bool TfrmArchiveDatabase::CopyDatabase(const QString& Archive)
{
    QString reason;
    const QString safety = ArchiveSafetyCopy();
    if (!BackupDatabaseFile(BackedUpDatabase(), safety, &reason)) {
        return Abort("An error occurred while creating the backup of the Current Database.  The "
                     "Archive Database procedure will be aborted.  Please contact Support for "
                     "more information.",
                     reason);
    }
    // A reported success is not enough: the run continues only if the file is really there. The
    // work file is checked the same way below.
    if (!QFileInfo(safety).isFile()) {
        return Abort("The backup of the Current Database did not finish successfully and the "
                     "Archive Database procedure will be aborted.  Please contact Support for "
                     "more information.");
    }
    // Written before any copy, so the next start clears what a crash leaves.
    const QString work = ArchiveWorkFile(Archive);
    // The conditions run from left to right and stop at the first failure: an empty path is
    // refused before a journal is written, and no copy starts without a journal. Moving is false
    // and the key list empty, since no order has been chosen yet.
    if (Archive.isEmpty() ||
        !WriteArchiveJournal(
            {.Database = BackedUpDatabase(), .Archive = Archive, .Moving = false, .Archived = {}},
            &reason) ||
        !BackupDatabaseFile(BackedUpDatabase(), work, &reason)) {
        return Abort("An error occurred while copying the Database Archive.  The Archive "
                     "Database procedure will be aborted.  Please contact Support for more "
                     "information.",
                     reason);
    }
    if (!QFileInfo(work).isFile()) {
        return Abort("A problem occurred with copying the Archive Database.  The Archive "
                     "Database procedure will be aborted.  Please contact Support for more "
                     "information.");
    }
    ShowStep(1);
    return true;
}

// Sorts the orders into kept and archived keys, trims and names the archive, and deletes from the
// working database last. That order means a failure at any point leaves each order in at least one
// of the two files.
bool TfrmArchiveDatabase::MoveOrders(TDateTime Day, const QString& Archive)
{
    std::vector<std::unique_ptr<TOrder>> orders;
    if (!Services_.LoadAllOrders(orders)) {
        return Abort("An error occurred while creating the Orders List.  The Archive Database "
                     "procedure will be aborted.");
    }
    std::vector<int> kept;
    std::vector<int> archived;
    for (const auto& order : orders)
        (IsArchived(*order, Day) ? archived : kept).push_back(order->OrderID);
    // From here on only the keys are needed, so the loaded orders are freed before the database
    // work.
    orders.clear();
    ShowStep(2);
    // The archive gets its final name only after its content has been checked. Both calls have
    // already shown their message when they return false.
    if (!TrimArchive(ArchiveWorkFile(Archive), kept, archived) || !NameArchive(Archive, archived))
        return false;
    ShowStep(3);
    // The archive holds them now: only this transaction takes them from the working database.
    const TRowsResult deleted = ArchiveStore::DeleteOrders(SharedConnection(), archived);
    if (!deleted.Ok()) {
        return Abort("An error occurred while removing the archived Customer Orders/Quotations "
                     "from the Current Database, which is unchanged; the Archive Database holds "
                     "a copy of them.  The Archive Database procedure will be aborted.",
                     deleted.Error);
    }
    // Taken from the rows actually deleted, not from the length of the list; the closing message
    // shows this number.
    ArchivedCount = deleted.Rows;
    ShowStep(4);
    return true;
}

// Rewrites the journal with Moving set and the archived keys before renaming. As soon as the
// archive exists under its final name, the journal therefore already says which orders it holds.
bool TfrmArchiveDatabase::NameArchive(const QString& Archive, const std::vector<int>& Archived)
{
    QString reason;
    const TArchiveRun run{
        .Database = BackedUpDatabase(), .Archive = Archive, .Moving = true, .Archived = Archived};
    // QFile::rename refuses a target that exists, whereas the POSIX rename replaces it in one
    // step, which is wanted once the user has agreed to overwrite. encodeName turns the paths into
    // the file system's byte form.
    if (WriteArchiveJournal(run, &reason) &&
        std::rename(QFile::encodeName(ArchiveWorkFile(Archive)).constData(),
                    QFile::encodeName(Archive).constData()) == 0)
        return true;
    // std::rename supplies no text, so a failure without a reason is reported with the file that
    // could not be created.
    return Abort("An error occurred while copying the Database Archive.  The Archive Database "
                 "procedure will be aborted.  Please contact Support for more information.",
                 reason.isEmpty() ? "Cannot create file " + Archive : reason);
}

// Works on the work file, which is what Archive names here. It deletes the orders that stay in the
// working database, then counts the ones to be archived.
bool TfrmArchiveDatabase::TrimArchive(const QString& Archive, const std::vector<int>& Kept,
                                      const std::vector<int>& Archived)
{
    bool trimmed = false;
    {
        // The inner block ends the life of this handle before removeDatabase runs below; Qt warns
        // about a connection that is still in use when it is removed.
        QSqlDatabase adoArchiveConn = QSqlDatabase::addDatabase("QSQLITE", ArchiveConnection_);
        QString reason;
        if (!OpenExistingDatabase(adoArchiveConn, Archive, &reason)) {
            Abort("An error occurred while opening the connection to the Archive Database.  The "
                  "Archive Database procedure will be aborted.",
                  reason);
        } else if (const TRowsResult deleted = ArchiveStore::DeleteOrders(adoArchiveConn, Kept);
                   !deleted.Ok()) {
            Abort("An error occurred while removing the other Customer Orders/Quotations from "
                  "the Archive Database.  No Order has been removed from the Current Database.  "
                  "The Archive Database procedure will be aborted.",
                  deleted.Error);
        } else if (const TRowsResult held = ArchiveStore::CountOrders(adoArchiveConn, Archived);
                   !held.Ok() || held.Rows != int(Archived.size())) {
            // Reached when the count fails or falls short: with three keys to archive and two
            // found, the run stops here. This is the last check of the content before orders are
            // deleted from the working database.
            Abort("The Archive Database does not hold every Customer Order/Quotation to be "
                  "archived.  No Order has been removed from the Current Database.  The Archive "
                  "Database procedure will be aborted.",
                  held.Error);
        } else {
            trimmed = true;
        }
        // Closed on the failing paths too, so the file is no longer held open when it is renamed
        // or removed.
        adoArchiveConn.close();
    }
    QSqlDatabase::removeDatabase(ArchiveConnection_);
    return trimmed;
}

// Keeps a second run, a cancel or a change of location from starting while one is in progress.
void TfrmArchiveDatabase::SetButtonsEnabled(bool Enabled)
{
    for (QWidget* button :
         std::initializer_list<QWidget*>{btnArchive, tbiCancel, sbtnArchiveDatabaseLocation})
        button->setEnabled(Enabled);
}

void TfrmArchiveDatabase::ShowStep(int Step)
{
    // The bar is set first, then the optional StepReached callback runs, so a callback already
    // sees the new value.
    prgArchiveStatus->setValue(Step);
    if (Services_.StepReached)
        Services_.StepReached(Step);
    // Painted, while no click reaches the dialog in the middle of a run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Returns false so that a failing step can report and leave in one statement; TrimArchive ignores
// the result because it still has to close its connection. Text is the untranslated message, while
// Reason is appended as it came, after a blank line.
bool TfrmArchiveDatabase::Abort(const char* Text, const QString& Reason)
{
    QString text = TranslateText(Text);
    if (!Reason.isEmpty())
        text += "\r\n\r\n" + Reason;
    ShowMessageBox(text, this);
    return false;
}
