// The first showing of the main window: the checks of the user's profile, the first-run
// wizard, the panes and the start-up windows; it ends by starting the deferred start.

#include "core/uPaths.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "maintenance/uStartupWizard.h"
#include "uCustomerListPane.h"
#include "uHelpCommands.h"
#include "uMain.h"
#include "uOrderSearchCommands.h"
#include "uOrderSummaryTab.h"
#include "uWebUpdateCheck.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

// The order of the steps matters here. The profile is tested before this method saves anything,
// the wizard changes the settings before the panes are prepared from them, and tmrLoadOrders
// starts only after the tutorial and tips calls. A profile that cannot be written ends the method
// early, so neither timer is started and the database work never begins.
void TfrmMainQML::FormShow()
{
    Checkpoint(8);
    // Remembered first, so that the tab change does not reload before the database is open.
    LastOrderTreeTab = 0;
    OrderTreeTabs->setCurrentIndex(0);
    pgcInfo->setCurrentWidget(tabCustomerList);
    pgcOrderSummary->setCurrentWidget(tabOrderSummary);
    Checkpoint(9);

    if (!CanWriteUserProfile()) {
        ShowMessageDialog(
            TranslateText("PROGRAM_NAME has detected it may not be able to run correctly due to "
                          "being unable to save information to your User Profile at the "
                          "location below.") +
                "\r\n\r\n" + SettingsFolder + "\r\n\r\n" +
                TranslateText("Please contact Technical Support for more information on this "
                              "issue."),
            miError, mbOK, this);
        ShowMessageDialog(
            TranslateText("PROGRAM_NAME will now automatically shut down.  Please ensure that "
                          "your User Profile is accessible and attempt to run PROGRAM_NAME "
                          "again."),
            miError, mbOK, this);
        Terminating_ = true;
        // Queued, so the quit is handled by the event loop once this method has returned, rather
        // than in the middle of the showing.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    Checkpoint(10);
    ResetOrderSearch(*this);
    ClearCustomerPanel();
    Checkpoint(11);

    // Either sign is enough: the flag set earlier, or no file on disk now. The flag is cleared so
    // that it does not bring up the same message on a later showing.
    if (SettingsFileMissing_ || !QFileInfo::exists(SettingsFileName())) {
        SettingsFileMissing_ = false;
        ShowMessageDialog(TranslateText("Error in configuration data.") + "#1" + "\r\n\r\n" +
                              TranslateText("The PROGRAM_NAME INI file could not be found.  You "
                                            "will now be asked to re-enter your personal "
                                            "information."),
                          miError, mbOK, this);
    }
    Checkpoint(12);

    // The deferred start reads this flag: it adds the sample orders only when it is true,
    // DemoEntryAdded is false and SampleOrdersCheckbox is true.
    NewInstallation = false;
    const QString installMarker = SettingsFolder + "install.tmp";
    if (QFileInfo::exists(installMarker)) {
        Checkpoint(13);
        NewInstallation = true;
        // Removed before the wizard opens, so a wizard that is cut short does not make the next
        // start count as a new installation again.
        QFile::remove(installMarker);
        Checkpoint(14);
        // An installation over complete settings skips the wizard: with both names filled and
        // FirstRun false, only the save and reload below are run.
        if (YourName.isEmpty() || YourCompany.isEmpty() || FirstRun) {
            Checkpoint(15);
            FirstRun = false;
            TfrmStartupWizard* wizard = nullptr;
            TSettings& settings = *this;
            // The database is not open yet at this point. An import in the wizard opens it through
            // OpenDatabaseForImports, which refuses one that needs an upgrade and leaves that to
            // the deferred start.
            const TStartupWizardLinks links{
                .MailAccounts = OutlookAccounts,
                .OpenDatabase = [this] { return OpenDatabaseForImports(); },
                .ActAutomation = ActAutomation,
                .ActLogin = *frmActDatabaseLogin,
                .ActDuplicate = *frmDuplicateContactFound};
            CreateAndShowModal(wizard, settings, links);
            delete wizard;
            Checkpoint(16);
            // Names left blank in the wizard get placeholders, so the emptiness test above does
            // not call for the wizard again on their account.
            if (YourName.isEmpty())
                YourName = "No Name";
            if (YourCompany.isEmpty())
                YourCompany = "No Company";
            UserCC = YourEmail1;
            // The system's currency sign decides: "$" gives 1, and any other sign, such as "€",
            // gives 0.
            PaperSize = QLocale::system().currencySymbol() == "$" ? 1 : 0;
            Checkpoint(17);
            // Copied after the placeholder is filled in, so a blank company gives "No Company"
            // here too.
            OrderPrintoutCompanyName = YourCompany;
            SaveSettings();
            // The deferred start then seeds the sellers, authorisers and payment methods
            // under the name just given.
            AddAuthorisersSellersAndPurchaseMethods = false;
        }
        Checkpoint(18);
        // Saved before the reload, so that values changed only in memory are in the file when
        // LoadSettings runs.
        SaveSettings();
        LoadSettings();
    }
    Checkpoint(20);

    RegisterAct = false;
    Checkpoint(36);
    if (!PanesPrepared) {
        Checkpoint(37);
        Checkpoint(38);
        Checkpoint(39);
        ApplyEmailAccounts(true);
        Checkpoint(40);
        ApplyPaperSize();
        UpdateViewPrintMenuCaptions();
        ResetSummaryLabelColours();
        ClearOrderSummary();
        PanesPrepared = true;
        Checkpoint(41);
    }

    if (!GeneratedDefaultClassicTemplateHeaders)
        GenerateDefaultClassicReportHeaders(*this);

    UpdateTodayLabel();
    LayoutInfoPanes();
    DrawChartBackground(true);
    Checkpoint(42);

    tbiShowSampleOrders->setChecked(DemoEntryAdded);
    tbiShowSampleOrders->setVisible(SampleOrdersCheckbox);
    Checkpoint(43);

    if (ShowTutorial)
        ShowTutorialForm(*this);
    if (ShowTips)
        ShowTipsForm(*this);
    Checkpoint(44);
    WeeklyWebUpdateCheck(*this);
    Checkpoint(45);

    // The timer can fire only from the event loop, so the lines below normally run first. They
    // must: the deferred start reads ActOrderPending, and its EnableCommands(true) has to come
    // after the EnableCommands(false) here.
    tmrLoadOrders->start();
    Checkpoint(46);

    UpdateRestoreMenuCaptions();
    Checkpoint(47);

    // Argument 0 is the program itself, and value(1) gives an empty string when there is no other.
    // The match is exact, so "ActOrder" does not count.
    if (QCoreApplication::arguments().value(1) == "actorder")
        ActOrderPending = true;
    if (!SampleOrdersCheckbox)
        tbiShowSampleOrders->setVisible(false);

    // Until the deferred start has opened the database.
    EnableCommands(false);

    tmrActivityDesktopAlert->start();
    SelectedOrderID = -1;
    UpdateWebUpdateMenu();
    Checkpoint(48);
}
