/*
 * Switches the shared connection between the working database and an archive, and runs the dialog
 * that archives orders. Opening goes from the file choice through the connection to the version
 * rule, and only an accepted file sets ArchivedDatabaseOpen. A refused file or an exception ends
 * in ReturnToWorkingDatabase, as closing does. The flag, the menus and the order list change
 * together there, so they agree on which database is in use.
 */
#include "uArchiveCommands.h"

#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uFileDialogs.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "maintenance/uArchiveDatabase.h"
#include "maintenance/uDBUpgrade.h"
#include "maintenance/uDBVersion.h"
#include "uMain.h"

#include <memory>
#include <optional>
#include <QAction>
#include <QFileDialog>

namespace {

// The load comes first, so the tree is built when the orders of the database now on the connection
// are in place.
void ReloadOrderList(TfrmMainQML& Window)
{
    Window.LoadOrders(false);
    Window.BuildOrderTree();
}

// Either item may be missing from the menus and is then passed over.
void ShowArchiveItems(TfrmMainQML& Window, bool Open)
{
    if (QAction* close = Window.MenuItem("tbiCloseArchivedDatabase"))
        close->setEnabled(Open);
    if (QAction* indicator = Window.MenuItem("tbiArchivedDatabaseOpen"))
        indicator->setVisible(Open);
}

// The working database on the connection again, connected even when an upgrade left the
// connection closed.
void ReturnToWorkingDatabase(TfrmMainQML& Window)
{
    // Cleared before EnableCommands: that call gets the same argument when an archive has been
    // opened, so the flag is what tells the two cases apart.
    Window.ArchivedDatabaseOpen = false;
    if (dmOrders && !dmOrders->Connected())
        dmOrders->Connect(DatabaseLocation);
    Window.SetDatabaseConnection(DatabaseLocation);
    ReloadOrderList(Window);
    Window.EnableCommands(true);
    ShowArchiveItems(Window, false);
}

void RefuseArchive(TfrmMainQML& Window)
{
    // These settings are in place, and shown in the menus, before the return to the working
    // database reloads the order list.
    Window.SampleOrdersCheckbox = false;
    Window.ShowCompletedOrders = true;
    Window.ShowCancelledOrders = true;
    Window.ApplySettingsToMenus();
    ReturnToWorkingDatabase(Window);
}

// An empty result makes the caller stop before the connection is touched.
std::optional<QString> AskArchiveFile(TfrmMainQML& Window)
{
    QFileDialog dialog(&Window, TranslateText("Please select an Archived Quillmark database."));
    dialog.setObjectName("odlgArchiveDatabase");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(TranslateText("Archived Quillmark Databases (*.mdb)"));
    // Where the archive run puts them.
    return AskFileName(dialog,
                       {.Kind = TFileKind::ArchivedDatabase, .Usual = ArchiveFolder(Window)});
}

void ShowIncompatibleArchive(const TDatabaseVersionCheck& Check)
{
    ShowMessageBox(TranslateText("The selected Database version is not compatible with the "
                                 "Archive Database feature in this version of Tarnwell "
                                 "PROGRAM_NAME.") +
                   "\r\n\r\n" + TranslateText("Expected Version:") + " " + Check.ExpectedVersion +
                   "\r\n" + TranslateText("Database Version:") + " " + Check.FoundVersion);
}

bool OpensAsDatabase(const QString& File)
{
    // A connection that is already up is enough; Connect is tried only when there is none. Without
    // dmOrders the answer is false.
    return dmOrders && (dmOrders->Connected() || dmOrders->Connect(File));
}

// The version rule for the archive File, already on the connection.
bool AcceptArchive(TfrmMainQML& Window, const QString& File)
{
    // A file that is no database has no version to read: refused as "Unknown", after the
    // check's own message, like any other version.
    if (!OpensAsDatabase(File)) {
        ShowIncompatibleArchive(CheckDatabaseVersion());
        return false;
    }
    TVersionRuleSteps steps;
    steps.Services = Window.UpgradeServices();
    steps.ArchiveDatabase = true;
    steps.ShowIncompatible = ShowIncompatibleArchive;
    // LinkFailed gets its message here. Incompatible gets none, because the rule was handed
    // ShowIncompatibleArchive for that case.
    switch (ApplyDatabaseVersionRule(File, steps)) {
    case TVersionRuleResult::Accepted:
        return true;
    case TVersionRuleResult::LinkFailed:
        Window.ShowDatabaseLinkError();
        return false;
    case TVersionRuleResult::Incompatible:
        break;
    }
    return false;
}

} // namespace

void tbiArchiveDatabaseClick(TfrmMainQML& Window)
{
    TEditGuard guard(Window, {.Action = "Archiving Database"});
    if (!guard.Granted())
        return;
    {
        // The form is destroyed at the end of this block, while the guard lives until the function
        // returns, so the reload below runs with the guard still in place.
        auto form = std::make_unique<TfrmArchiveDatabase>(
            TArchiveServices{Window,
                             [&Window](std::vector<std::unique_ptr<TOrder>>& List) {
                                 return Window.LoadAllOrdersInto(List);
                             }},
            &Window);
        ShowModalForm(form.get());
        // Colleagues would otherwise go on editing orders that have gone.
        guard.MarkChanged(form->ArchivedCount > 0);
    }
    ReloadOrderList(Window);
}

void tbiOpenArchivedDatabaseClick(TfrmMainQML& Window)
{
    const std::optional<QString> file = AskArchiveFile(Window);
    if (!file)
        return;
    bool accepted = false;
    // Both the switch and the check stand inside the try: once the connection has moved, an
    // exception from either must bring the working database back before it travels on to the
    // caller.
    try {
        // A file that is no database is told by the version check, as any unreadable version.
        Window.SetDatabaseConnection(*file, TDatabaseLink::TLinkFailure::LeftToCaller);
        accepted = AcceptArchive(Window, *file);
    } catch (...) {
        // Never left working on a file the flag does not guard.
        RefuseArchive(Window);
        throw;
    }
    if (!accepted) {
        RefuseArchive(Window);
        return;
    }
    // From here on the close command works, as it tests this flag. The message comes last, when
    // the order list already shows the archive.
    Window.ArchivedDatabaseOpen = true;
    ShowArchiveItems(Window, true);
    Window.EnableCommands(true);
    ReloadOrderList(Window);
    ShowMessageBox(TranslateText("The Archived Database is now open.  To return to your normal "
                                 "Database, select the File->Database->Close Archived "
                                 "Database... menu option."),
                   &Window);
}

void tbiCloseArchivedDatabaseClick(TfrmMainQML& Window)
{
    if (!Window.ArchivedDatabaseOpen) {
        ShowMessageBox(TranslateText("There is currently no Archived Database open."), &Window);
        return;
    }
    // Any answer but mrYes leaves the archive open and the connection as it is.
    if (ShowMessageDialog(TranslateText("Are you sure you wish to close the currently open "
                                        "Archived Database and revert to your normal Database?"),
                          miQuestion, mbYesNo, &Window) != mrYes)
        return;
    ReturnToWorkingDatabase(Window);
}
