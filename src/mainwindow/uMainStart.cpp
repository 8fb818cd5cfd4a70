// The deferred start: the first code that touches the database. It runs from tmrLoadOrders
// once the window is shown, so the window is painted before the database work begins.

#include "core/uPaths.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uDatabaseCheck.h"
#include "data/uOrders.h"
#include "maintenance/uDataJobs.h"
#include "maintenance/uDBVersion.h"
#include "uActLink.h"
#include "uMain.h"
#include "uOrderListCommands.h"
#include "uOverdueReminders.h"
#include "uSampleOrders.h"
#include "uStartupJobs.h"

#include <exception>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QTreeView>

namespace {
const QString DatabaseFileName = QStringLiteral("TarnwellQuillmark.mdb");

const char* const OrdersNotLoadedText =
    "To prevent problems occurring, your Order Information will not be loaded.  Please note "
    "that PROGRAM_NAME may encounter other errors if you continue to use it.";
const char* const RepairAdviceText =
    "To repair your Database, please see the PROGRAM_NAME Help File for information on "
    "contacting our Support team.";

QString StartupError(const char* FirstText)
{
    return TranslateText(FirstText) + "\r\n\r\n" + TranslateText(OrdersNotLoadedText) + "\r\n\r\n" +
           TranslateText(RepairAdviceText);
}
} // namespace

bool TfrmMainQML::tmrLoadOrdersTimer()
{
    tmrLoadOrders->stop();
    // Searching needs the database: the controls stay off when the start stops.
    DisableSearchControls();

    if (!LocateDatabase())
        return false;
    if (!dmOrders) {
        OwnDataModule_ = std::make_unique<TdmOrders>();
        dmOrders = OwnDataModule_.get();
    }
    SetDatabaseConnection(DatabaseLocation);
    ShowLoading(true, TranslateText("Loading..."));
    dmOrders->Disconnect();

    // The backups hold the lock, whose file lives beside the database: in a folder this
    // user cannot write, they would only add a lock error to the notice below.
    if (CheckDatabaseAccess(DatabaseLocation).FolderWritable) {
        RunStartupBackups(*this);
        FinishArchiveRun(*this);
    }

    bool accepted = false;
    try {
        accepted = CheckAndUpgradeDatabase();
    } catch (const std::exception&) {
        ShowDatabaseLinkError();
    }
    if (!accepted) {
        // No orders will come: an empty list, not a loading notice that never ends.
        ShowLoading(false);
        return false;
    }

    if (!dmOrders->Connected() && !dmOrders->Connect(DatabaseLocation)) {
        ShowDatabaseMissing();
        return false;
    }
    // The one-time jobs would fail and set their flags for good: they wait for a start
    // that can write.
    const bool writable = NoticeUnwritableDatabase(DatabaseLocation);
    if (writable)
        RunAttachmentMemosJob(*this);

    // The hidden Connect step.
    ReloadOrders();
    // The archive keeps the newest copy of each loaded order's documents, so it can only
    // run once the orders are loaded.
    RunArchivePdfJob(
        *this, [this] { tbiArchiveOrderPDFClick(); }, this);

    EnableCommands(true);
    if (writable)
        RunOneTimeDataJobs(*this, this);

    if (NewInstallation && !DemoEntryAdded && SampleOrdersCheckbox)
        AddFirstStartSampleOrders(*this);
    if (ActOrderPending)
        tmrNewOrderFromACT->start();
    EnableUpdateCheck();
    EnableSearchControls();
    if (OverdueRemindersPending) {
        OverdueRemindersPending = false;
        ShowOverdueReminders();
    }
    return true;
}

void TfrmMainQML::ChooseDatabaseLocation()
{
    if (!DatabaseLocation.isEmpty())
        return;
    QString odbcPath;
    const bool found = ReadOdbcDatabasePath(odbcPath);
    DatabaseLocation =
        found && QFileInfo(odbcPath).isFile() ? odbcPath : DataFolder + DatabaseFileName;
}

bool TfrmMainQML::OpenDatabaseForImports()
{
    if (dmOrders && dmOrders->Connected())
        return true;
    ChooseDatabaseLocation();
    if (!dmOrders) {
        OwnDataModule_ = std::make_unique<TdmOrders>();
        dmOrders = OwnDataModule_.get();
    }
    // A database that needs an upgrade waits for the deferred start, which asks about it.
    if (QFileInfo(DatabaseLocation).isFile() && dmOrders->Connect(DatabaseLocation) &&
        CheckDatabaseVersion().Current) {
        NoteFirstStartDatabase(*this);
        return true;
    }
    dmOrders->Disconnect();
    ShowMessageDialog(TranslateText("PROGRAM_NAME could not open its Database, so nothing can "
                                    "be imported now.  You can import later, once "
                                    "PROGRAM_NAME has started."),
                      miWarning, mbOK, this);
    return false;
}

bool TfrmMainQML::LocateDatabase()
{
    const QString defaultDatabase = DataFolder + DatabaseFileName;
    ChooseDatabaseLocation();
    if (QFileInfo(DatabaseLocation).isFile())
        return true;

    // Closing the question without an answer is a No.
    const int answer = ShowMessageDialog(
        TranslateText("PROGRAM_NAME was unable to locate or could not access its Database.  "
                      "Would you like PROGRAM_NAME to attempt to use the Default Database in its "
                      "Program Folder to correct this problem?"),
        miWarning, mbYesNo, this);
    if (answer != mrYes) {
        ShowDatabaseMissing();
        return false;
    }
    if (QFileInfo(defaultDatabase).isFile())
        DatabaseLocation = defaultDatabase;
    if (!QFileInfo(QFileInfo(DatabaseLocation).absolutePath() + "/" + DatabaseFileName).isFile()) {
        ShowDatabaseMissing();
        return false;
    }
    return true;
}

TUpgradeServices TfrmMainQML::UpgradeServices()
{
    TUpgradeServices services;
    services.Settings = this;
    services.DataFolder = ::DataFolder;
    services.RegisterActLink = [this](QWidget* Owner) {
        RegisterActLink(ActAutomation, RunningActProgram(), Owner);
    };
    return services;
}

bool TfrmMainQML::CheckAndUpgradeDatabase()
{
    TVersionRuleSteps steps;
    steps.Services = UpgradeServices();
    switch (ApplyDatabaseVersionRule(DatabaseLocation, steps)) {
    case TVersionRuleResult::Accepted:
        return true;
    case TVersionRuleResult::LinkFailed:
        ShowDatabaseLinkError();
        return false;
    case TVersionRuleResult::Incompatible:
        break;
    }
    return false;
}

void TfrmMainQML::ShowDatabaseMissing()
{
    ShowMessageDialog(
        StartupError("PROGRAM_NAME is unable to locate or could not access its Database.  This "
                     "error may have occurred due to a problem with the Installation, an Upgrade "
                     "or with your computer or network."),
        miError, mbOK, this);
    treePurchaseOrders->hide();
    panDatabaseLoading->hide();
}

void TfrmMainQML::ShowDatabaseLinkError()
{
    ShowMessageDialog(
        StartupError("An Error occurred while PROGRAM_NAME was initialising the Database Link.  "
                     "This may have occurred due to a problem with the Installation, an Upgrade "
                     "or with your computer."),
        miError, mbOK, this);
}

void TfrmMainQML::ShowLoading(bool Loading, const QString& Text)
{
    if (!Text.isEmpty())
        lblLoadingStatus->setText(Text);
    treePurchaseOrders->setVisible(!Loading);
    panDatabaseLoading->setVisible(Loading);
}

void TfrmMainQML::ShowOverdueReminders()
{
    ::ShowOverdueReminders(*this);
}
