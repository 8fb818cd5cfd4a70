/*
 * Drives the main window through start, use and close against a settings file and a database on
 * disk, then compares menus, tables, files and messages with what is expected. The usual path is
 * to write the settings, make the window, queue an answer for each dialog to come and call
 * tmrLoadOrdersTimer for the deferred start. Settings come first because the window's constructor
 * already reads them. Test and window share the settings file, the database, the dmOrders
 * connection and answerer_, whose list of shown dialogs keeps growing within a test. Tests that
 * make several windows release one before making the next.
 */
#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uOrderListModel.h"
#include "core/uPaths.h"
#include "core/uSettingsFile.h"
#include "core/uStates.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "DateTimeUtils.h"
#include "IniFile.h"
#include "maintenance/uStartupWizard.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "reports/uOrderPdf.h"

#include <functional>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <unistd.h>

namespace {

// The window of a test, started and shown as the program does, but with the deferred start
// run by the test rather than by the timer. Each test writes its settings and makes its
// windows itself.
class MainWindowTest : public MainWindowFixture {
protected:
    // Empty, so window_ holds nothing until a test calls CreateAndShow. Tests that need FormShow
    // or the constructor alone declare a local TfrmMainQML instead.
    void StartWindow() override {}

    // Changes one key in the file and leaves the others, so calls can be stacked after
    // WriteSettingsFile. A window that exists already does not see the change. The ASSERT leaves
    // only this helper: the test is marked as failed but runs on.
    static void SetSetting(const QString& Section, const QString& Key, const QString& Value)
    {
        IniFile ini(SettingsPath());
        ini.writeString(Section, Key, Value);
        ASSERT_TRUE(ini.save());
    }

    // Takes two menus as the sign for the commands as a whole. Both must be enabled, so a start
    // that enables just one of them counts as not started.
    static bool CommandsEnabled(const TfrmMainQML& Window)
    {
        return Window.MenuItem("tbsOrders")->isEnabled() &&
               Window.MenuItem("tbsMenuSort")->isEnabled();
    }
    // Reads window_, so it may be called only between CreateAndShow and window_.reset(). A test
    // with a local window passes it to the static overload.
    bool CommandsEnabled() const { return CommandsEnabled(*window_); }

    // An UPDATE changes existing rows only. Once the version row has been deleted this does
    // nothing, and the version stays missing.
    static void SetDatabaseVersion(const QString& Version)
    {
        Exec("UPDATE \"Version\" SET \"VersionStr\" = :v", {{"v", Version}});
    }

    // A new installation's first start on the test's database, named in its settings: the
    // first-run wizard (InWizard runs while it is open) and the deferred start.
    TfrmMainQML& StartNewInstallation(const std::function<void(TfrmStartupWizard&)>& InWizard)
    {
        // With a settings file present and the tutorial, tips and PDF archive switched off, the
        // wizard is the one dialog left, so a single queued answer is enough.
        WriteFile(SettingsPath(), "[Registration]\r\nName=Colin Colleague\r\nCompany=Firm Ltd\r\n"
                                  "[Database]\r\nDatabaseLocation=" +
                                      DatabasePath().toUtf8() +
                                      "\r\n[Preferences]\r\nShowTutorial=0\r\nShowTips=0\r\n"
                                      "ArchivePDFsOnStartup=0\r\n");
        // Marks the start as a new installation. It has to exist before the window is shown,
        // because FormShow looks for it and removes it.
        WriteFile(SettingsFolder + "install.tmp", "");
        // The handler holds InWizard by reference, so it has to run before this method returns.
        // The check below that no answer is left over confirms that it did.
        answerer_.AnswerWith([&](QDialog& Dialog) {
            auto* wizard = qobject_cast<TfrmStartupWizard*>(&Dialog);
            EXPECT_NE(wizard, nullptr);
            if (wizard && InWizard)
                InWizard(*wizard);
            // The wizard ends as cancelled whatever InWizard did in it, so these tests cover a
            // wizard that was used but not completed.
            return int(mrCancel);
        });
        TfrmMainQML& window = CreateAndShow();
        EXPECT_TRUE(window.tmrLoadOrdersTimer());
        EXPECT_EQ(answerer_.Unanswered(), 0);
        // The reference is to the window held by window_ and ends with window_.reset().
        return window;
    }

    // Puts the column's values in one text, parted by "|". From may carry a where or an order by;
    // the inner select applies it before group_concat joins the rows. Joined("SellerName",
    // "Sellers order by SellerID") gives "Fiona Firm|Colin Colleague" for two sellers entered in
    // that order. Both arguments go into the statement unchanged, so pass literals only.
    static QString Joined(const char* Column, const char* From)
    {
        return Scalar(QStringLiteral("select group_concat(%1, '|') from (select %1 from %2)")
                          .arg(QLatin1String(Column), QLatin1String(From)))
            .toString();
    }
};

TEST_F(MainWindowTest, FreshAccountRunsTheWizardAndCreatesTheSettings)
{
    WriteFile(SettingsFolder + "install.tmp", "");
    // A local window and a direct call of FormShow let the test look at the menus before any
    // dialog comes up, and queue the four answers in the order they are used.
    TfrmMainQML window;

    EXPECT_EQ(window.windowTitle(), "Quillmark 4.0.0");
    for (const char* name :
         {"tbsFile", "tbsOrders", "tbsCustomers", "tbsProducts", "tbsManage", "tbsReports",
          "tbsTools", "tbsHelp", "tbsMenuSort", "tbiRestoreLastDatabaseBackup",
          "tbiDatabaseRestore", "tbiEmailAccount3", "tbiSortUnpaidThenMostRecentEntry",
          "tbiShowSampleOrders", "tbiArchiveOrderPDF", "tbiHelpContents"})
        EXPECT_NE(window.MenuItem(name), nullptr) << name;
    EXPECT_NE(window.findChild<QTreeView*>("treePurchaseOrders"), nullptr);
    EXPECT_NE(window.findChild<QMenu*>("popupmenuCustomerTree"), nullptr);

    answerer_.Answer(mrOK); // no settings file: the details are asked for again
    answerer_.Answer(2);    // the wizard, closed without entering anything
    answerer_.Answer(mrOK); // tutorial
    answerer_.Answer(mrOK); // tip of the day
    window.FormShow();

    // An ASSERT, because the next check indexes the list. On failure the joined titles and texts
    // tell which dialog was missing or unexpected.
    ASSERT_EQ(answerer_.Shown().size(), 4) << answerer_.Shown().join(" / ").toStdString();
    EXPECT_TRUE(answerer_.Shown()[0].contains("#1"));
    EXPECT_FALSE(QFileInfo::exists(SettingsFolder + "install.tmp"));
    EXPECT_TRUE(window.NewInstallation);
    EXPECT_EQ(window.YourName, "No Name");
    EXPECT_EQ(window.YourCompany, "No Company");
    EXPECT_FALSE(window.FirstRun);
    // So that the deferred start seeds the sellers, authorisers and payment methods.
    EXPECT_FALSE(window.AddAuthorisersSellersAndPurchaseMethods);
    EXPECT_EQ(window.LanguageCode, 1);

    // Read from disk while the window is still open, so this proves that FormShow saved by itself.
    // The Boolean reads pass the opposite of the expected value as default, so a missing key fails
    // too.
    const IniFile saved(SettingsPath());
    EXPECT_EQ(saved.readString("Registration", "Name"), "No Name");
    EXPECT_FALSE(saved.readBool("Preferences", "FirstRun", true));
    EXPECT_TRUE(saved.readBool("Preferences", "GeneratedDefaultClassicTemplateHeaders", false));

    // The commands wait for the database; the deferred start is due.
    EXPECT_FALSE(window.MenuItem("tbsOrders")->isEnabled());
    EXPECT_TRUE(window.tmrLoadOrders->isActive());
    EXPECT_TRUE(window.tmrActivityDesktopAlert->isActive());

    answerer_.Answer(mrOK); // the one-time notice that old PDF copies are archived
    answerer_.Answer(mrOK); // and that they have been
    // Called directly rather than waiting for the timer. The method stops tmrLoadOrders itself,
    // which keeps the start from running a second time.
    EXPECT_TRUE(window.tmrLoadOrdersTimer());
    EXPECT_FALSE(window.tmrLoadOrders->isActive());
    EXPECT_TRUE(answerer_.Shown().value(answerer_.Shown().size() - 2).contains("PDF"));
    EXPECT_EQ(answerer_.Shown().last(),
              "The old Quotation and Customer Order PDF's have been Archived.");
    EXPECT_TRUE(CommandsEnabled(window));
    // The sellers are seeded under the name the wizard left.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sellers WHERE SellerName = 'No Name'").toInt(), 1);
    // A new user is shown the sample orders, and the menu says so.
    EXPECT_TRUE(window.DemoEntryAdded);
    EXPECT_TRUE(window.tbiShowSampleOrders->isChecked());
    EXPECT_EQ(window.Orders.size(), 3u);

    // Closing saves again: the archive flag is off now that the archive has run, and the Position
    // section appears.
    window.close();
    const IniFile closed(SettingsPath());
    EXPECT_FALSE(closed.readBool("Preferences", "ArchivePDFsOnStartup", true));
    EXPECT_TRUE(closed.sectionExists("Position"));
}

// A colleague's first start on the firm's shared database adds no sample and moves none of
// the firm's defaults; the samples are no longer offered on the main window.
TEST_F(MainWindowTest, AColleaguesFirstStartLeavesTheFirmsDatabaseAsItIs)
{
    const QString pound = QString::fromUtf8("\u00A3");
    // The firm's rows use the pound and mark one authoriser and one currency as default. Seeding
    // that moved a default would show in the checks on the default columns below.
    const int product = AddTestProduct(
        "TV-01", {{"PriceCurrency1", pound}, {"PriceCurrency2", pound}, {"PriceCurrency3", pound}});
    AddTestItem(AddTestOrder(AddTestCustomer("Ann Smith", "Smith Ltd")), product);
    InsertRow("Authorisers", {{"AuthoriserName", "Fiona Firm"}, {"AuthoriserDefault", 1}});
    InsertRow("Sellers", {{"SellerName", "Fiona Firm"}});
    InsertRow("Currencies", {{"CurrencySymbol", pound}, {"CurrencyDefault", 1}});
    const QStringList firmsTables = {"Quillmark", "OrderItems", "Products", "Categories",
                                     "Customers", "Tasks",      "States"};
    // Taken after the firm's rows are in and before the colleague starts, so a row added or
    // altered by the start makes the two texts differ. Authorisers, Sellers and Currencies are
    // left out because the first two do gain the colleague; they are checked one by one instead.
    const QString firmsRows = TableRows(firmsTables);

    TfrmMainQML& window = StartNewInstallation({});

    EXPECT_EQ(TableRows(firmsTables), firmsRows);
    // The colleague is listed beside the firm's default.
    EXPECT_EQ(Joined("AuthoriserName", "Authorisers order by AuthoriserID"),
              "Fiona Firm|Colin Colleague");
    EXPECT_EQ(Joined("AuthoriserName", "Authorisers where AuthoriserDefault<>0"), "Fiona Firm");
    EXPECT_EQ(Joined("SellerName", "Sellers order by SellerID"), "Fiona Firm|Colin Colleague");
    EXPECT_EQ(Joined("CurrencySymbol", "Currencies where CurrencyDefault<>0"), pound);
    // Just the firm's own order is loaded; samples would have made it more.
    EXPECT_EQ(window.Orders.size(), 1u);
    EXPECT_FALSE(window.NewInstallation);
    EXPECT_FALSE(window.DemoEntryAdded);
    EXPECT_FALSE(window.tbiShowSampleOrders->isVisible());

    window.close();
    const IniFile saved(SettingsPath());
    // Both defaults are true, so the keys must really have been written as false.
    EXPECT_FALSE(saved.readBool("Preferences", "SampleOrdersCheckbox", true));
    EXPECT_FALSE(saved.readBool("DemoEntry", "DemoEntryAdded", true));
}

// What the first-run wizard imports is the new firm's own: its samples still come.
TEST_F(MainWindowTest, ANewFirmGetsTheSamplesBesideTheProductsItImported)
{
    // Begins without a connection, as a first start does. AddTestProduct in the inner handler
    // therefore works only because the import connects first.
    dmOrders->Disconnect();
    TfrmMainQML& window = StartNewInstallation([this](TfrmStartupWizard& Wizard) {
        Wizard.show();
        Wizard.pgcMain->setCurrentWidget(Wizard.tabImportProducts);
        Wizard.radiobtnProductsTextImport->setChecked(true);
        // Queued while the wizard's own handler is still running, for the dialog that the Next
        // button opens. click() works synchronously, so the answer must be there before it. Adding
        // the product here stands for what an import would store.
        answerer_.AnswerWith([](QDialog&) {
            AddTestProduct("OWN-01");
            return int(mrOK);
        });
        Wizard.btnNext->click();
    });

    EXPECT_TRUE(window.DemoEntryAdded);
    EXPECT_TRUE(window.SampleOrdersCheckbox);
    EXPECT_TRUE(window.tbiShowSampleOrders->isChecked());
    EXPECT_EQ(window.Orders.size(), 3u);
    EXPECT_EQ(RowCount("Products"), 6);
}

// The wizard runs before the deferred start: its import connects the database itself, and
// what its pages stored is in the settings file FormShow writes.
TEST_F(MainWindowTest, TheFirstRunWizardsPagesAreSavedWithFormShowsDefaults)
{
    WriteFile(SettingsFolder + "install.tmp", "");
    TfrmMainQML window;
    dmOrders->Disconnect();
    // Points the wizard at a prepared mail profile, from which the server, port and copy address
    // checked at the end come. HOME belongs to the whole process and is set back after FormShow,
    // so no ASSERT should stand between the two calls.
    qputenv("HOME", TestDataPath("thunderbird/one-account").toUtf8());

    bool connectedForImport = false;
    answerer_.Answer(mrOK); // no settings file
    // Runs inside FormShow, so the locals captured by reference are still alive. It plays the user
    // through the wizard's pages and queues further answers as they become due.
    answerer_.AnswerWith([&](QDialog& Dialog) {
        auto* wizard = qobject_cast<TfrmStartupWizard*>(&Dialog);
        EXPECT_NE(wizard, nullptr);
        if (!wizard)
            return int(mrCancel);
        wizard->show();
        wizard->edUserName->setText("Tess Tester");
        wizard->edUserCompany->setText("Test Ltd");
        // Queued before the clicks, for a question that comes up ahead of the import dialog. Left
        // unused, it would be taken by the import dialog, and the handler that records the
        // connection would come too late.
        answerer_.Answer(mrYes);
        wizard->btnNext->click();
        wizard->findChild<QLineEdit*>("txtCompanyCity")->setText("Leeds");
        wizard->btnNext->click();
        wizard->btnNext->click();
        wizard->radiobtnTextImport->setChecked(true);
        // Notes the state at the moment the import dialog is up. Checking after FormShow would not
        // show who had connected, or when.
        answerer_.AnswerWith([&](QDialog&) {
            connectedForImport = dmOrders->Connected();
            return int(mrOK);
        });
        wizard->btnNext->click();
        wizard->btnNext->click();
        wizard->btnNext->click();
        wizard->btnNext->click();
        EXPECT_TRUE(wizard->Completed);
        // Added only now, after the wizard's own dialogs have used theirs. Answers are taken in
        // order, so queuing these earlier would hand them to the wizard's questions.
        answerer_.Answer(mrOK); // tutorial
        answerer_.Answer(mrOK); // tip of the day
        // Passes on the result the wizard set itself, so that FormShow sees a completed run and
        // not a fixed code.
        return wizard->result();
    });
    window.FormShow();
    qputenv("HOME", TempPath("home").toUtf8());

    EXPECT_TRUE(connectedForImport);
    EXPECT_EQ(answerer_.Unanswered(), 0);
    const IniFile saved(SettingsPath());
    EXPECT_EQ(saved.readString("Registration", "Name"), "Tess Tester");
    EXPECT_EQ(saved.readString("Preferences", "CompanyCity"), "Leeds");
    EXPECT_EQ(saved.readString("E-mail", "SMTPServer1"), "mail.example.com");
    EXPECT_EQ(saved.readInteger("E-mail", "SMTPPort1", 0), 587);
    EXPECT_EQ(saved.readString("E-mail", "UserName1"), "Tess Tester");
    EXPECT_EQ(saved.readString("E-mail", "UserCC"), "ann@example.com");
    EXPECT_EQ(window.OrderPrintoutCompanyName, "Test Ltd");
    EXPECT_FALSE(window.AddAuthorisersSellersAndPurchaseMethods);
}

TEST_F(MainWindowTest, TheOrderTabsAreSeenWhenTheWindowIsShown)
{
    WriteSettingsFile();
    TfrmMainQML window;
    window.show();
    EXPECT_EQ(window.OrderTreeTabs->count(), 3);
    // A layout that squeezes the tab bar would leave it present but unreadable, so the height is
    // checked and not only the count.
    EXPECT_GE(window.OrderTreeTabs->height(), window.OrderTreeTabs->minimumSizeHint().height());
}

TEST_F(MainWindowTest, LocatesTheDatabase)
{
    enum class Path { Empty, Missing, Valid };
    // One way of finding, or not finding, the database. Answer and Started together give the
    // number of messages expected: one for the question if it is asked, one for the error if the
    // start fails.
    struct Case {
        const char* Name;
        Path Location;
        bool DefaultExists;
        // To the question offering the default database; 0: not asked, Closed: its window
        // is closed without a choice.
        int Answer;
        bool Started;
    };
    // Has to differ from 0 and from the dialog results in use, because it selects a different way
    // of answering.
    constexpr int Closed = -1;
    const Case cases[] = {
        {"empty path, default present", Path::Empty, true, 0, true},
        {"valid path", Path::Valid, true, 0, true},
        {"missing path, Yes", Path::Missing, true, mrYes, true},
        {"missing path, No", Path::Missing, true, mrNo, false},
        {"missing path, closed", Path::Missing, true, Closed, false},
        {"empty path, no database, Yes", Path::Empty, false, mrYes, false},
    };
    WriteSettingsFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file must not be open when it is renamed, and the start has to make the connection
        // itself for the Connected check to mean anything.
        dmOrders->Disconnect();
        if (!c.DefaultExists) {
            ASSERT_TRUE(QFile::rename(DatabasePath(), DatabasePath() + ".away"));
        }
        TfrmMainQML& window = CreateAndShow();
        // Set after the window is made, so that it replaces the location taken from the settings,
        // and before tmrLoadOrdersTimer uses it.
        DatabaseLocation = c.Location == Path::Empty   ? QString()
                           : c.Location == Path::Valid ? DatabasePath()
                                                       : TempPath("gone/x.mdb");
        // The list of shown dialogs runs on over all cases, so each case counts from here.
        const qsizetype before = answerer_.Shown().size();
        QTimer closer;
        if (c.Answer == Closed) {
            // The real window, closed from its title bar once it is up.
            answerer_.LetRun();
            // Fires inside the modal window's own event loop and does nothing until such a window
            // is up. The timer is stopped before the close; otherwise a later tick could close the
            // error window that follows.
            QObject::connect(&closer, &QTimer::timeout, [&closer] {
                if (QWidget* question = QApplication::activeModalWidget()) {
                    closer.stop();
                    question->close();
                }
            });
            closer.start(10);
        } else if (c.Answer != 0) {
            answerer_.Answer(c.Answer);
        }
        // Queued after the answer to the question, because the error comes up after it.
        if (!c.Started)
            answerer_.Answer(mrOK); // the database-missing error

        EXPECT_EQ(window.tmrLoadOrdersTimer(), c.Started);

        EXPECT_EQ(CommandsEnabled(), c.Started);
        // Searching needs the database as well.
        EXPECT_EQ(window.txtOrderTreeFindFast->isEnabled(), c.Started);
        EXPECT_EQ(window.tbsSearch->menuAction()->isEnabled(), c.Started);
        // For "missing path, No" this is 1 + 1 = 2, the question and the error. "missing path,
        // Yes" gives 1 + 0 = 1, and "valid path" gives 0.
        EXPECT_EQ(answerer_.Shown().size() - before, (c.Answer != 0) + !c.Started);
        if (c.Started) {
            // The start may have replaced an empty or missing location with the default one.
            // Canonical paths make two spellings of the same file compare as equal.
            EXPECT_EQ(QFileInfo(DatabaseLocation).canonicalFilePath(),
                      QFileInfo(DatabasePath()).canonicalFilePath());
            EXPECT_TRUE(dmOrders->Connected());
            EXPECT_FALSE(window.treePurchaseOrders->isHidden());
            EXPECT_EQ(OrderTreeRows::Count(window), 0);
        } else {
            EXPECT_TRUE(answerer_.Shown().last().contains("unable to locate"));
            EXPECT_TRUE(window.treePurchaseOrders->isHidden());
            EXPECT_TRUE(window.panDatabaseLoading->isHidden());
        }
        // Releases the window before the file is put back and the next case makes its own.
        window_.reset();
        if (!c.DefaultExists) {
            ASSERT_TRUE(QFile::rename(DatabasePath() + ".away", DatabasePath()));
        }
    }
}

TEST_F(MainWindowTest, OnlyTheCurrentVersionIsStarted)
{
    struct Case {
        QString Version;
        int Messages; // shown before the start stops; 0: it goes on
    };
    // The blank in "3.1.0 " makes it another version, so the comparison is of the exact text.
    // "Unknown" has to stay last: it deletes the version row, and SetDatabaseVersion could not
    // bring it back for a later case.
    const Case cases[] = {
        {"3.1.0", 0},  {"9.9.9", 1},   // incompatible
        {"3.1.0 ", 1}, {"2.1.0", 2},   // its upgrade window closed unstarted, then incompatible
        {"2.1.1", 2},  {"Unknown", 2}, // no version row: the check's message, then incompatible
    };
    WriteSettingsFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version.toStdString());
        // The previous case may have left the connection closed, and the version has to be written
        // before the window starts.
        if (!dmOrders->Connected()) {
            ASSERT_TRUE(dmOrders->Connect(DatabasePath()));
        }
        if (c.Version == "Unknown")
            Exec("DELETE FROM \"Version\"");
        else
            SetDatabaseVersion(c.Version);
        TfrmMainQML& window = CreateAndShow();
        const qsizetype before = answerer_.Shown().size();
        for (int n = 0; n < c.Messages; ++n)
            answerer_.Answer(mrOK);

        EXPECT_EQ(window.tmrLoadOrdersTimer(), c.Messages == 0);

        EXPECT_EQ(CommandsEnabled(), c.Messages == 0);
        EXPECT_EQ(window.txtOrderTreeFindFast->isEnabled(), c.Messages == 0);
        EXPECT_TRUE(window.panDatabaseLoading->isHidden());
        // Unlike a database that cannot be found, one of the wrong version leaves the order tree
        // in view, though the commands stay disabled.
        EXPECT_FALSE(window.treePurchaseOrders->isHidden());
        EXPECT_EQ(answerer_.Shown().size() - before, c.Messages);
        if (c.Messages > 0) {
            // The version is quoted as stored, so "3.1.0 " appears with two blanks before
            // "instead". With no version row, the word "Unknown" takes its place.
            EXPECT_TRUE(answerer_.Shown().last().contains(c.Version + " instead of 3.1.0"))
                << answerer_.Shown().last().toStdString();
        }
        window_.reset();
    }
}

TEST_F(MainWindowTest, ADatabaseLackingATableIsNotStarted)
{
    WriteSettingsFile();
    // Dropped before the window is made, so the deferred start meets a database that connects and
    // has the right version but is not whole.
    Exec("DROP TABLE DeliveryLabels");
    TfrmMainQML& window = CreateAndShow();
    answerer_.Answer(mrOK);

    EXPECT_FALSE(window.tmrLoadOrdersTimer());
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(
        answerer_.Shown()[0].startsWith("Quillmark has detected that its Database is incomplete"));
    EXPECT_TRUE(answerer_.Shown()[0].contains("the table DeliveryLabels."));
    EXPECT_FALSE(CommandsEnabled());
    EXPECT_FALSE(window.txtOrderTreeFindFast->isEnabled());
}

// As an ordinary user only: root writes whatever the permissions say (scripts/test runs it
// so when the suite runs as root).
TEST_F(MainWindowTest, ADatabaseInAFolderThisUserCannotWriteIsStartedAfterOneNotice)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only folders";
    WriteSettingsFile();
    // Makes one seeding job due, which gives the start something it would want to write.
    SetSetting("Preferences", "CarriersPricesInserted", "0");
    TfrmMainQML& window = CreateAndShow();
    const QString folder = QFileInfo(DatabasePath()).absolutePath();
    const QFileDevice::Permissions was = QFile::permissions(folder);
    // The folder is closed to writing, not the file: SQLite needs to create its journal beside the
    // database. The execute right stays, since without it the file could not even be opened.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    answerer_.Answer(mrOK);

    EXPECT_TRUE(window.tmrLoadOrdersTimer());

    // Set back before the first ASSERT that could leave the test, so that the folder can be
    // changed and removed again whatever the outcome.
    QFile::setPermissions(folder, was);
    ASSERT_EQ(answerer_.Shown().size(), 1) << answerer_.Shown().join(" / ").toStdString();
    EXPECT_TRUE(
        answerer_.Shown()[0].startsWith("Quillmark can read the Database but cannot change it"));
    EXPECT_TRUE(CommandsEnabled());
    // The starter rows wait for a start that can write them.
    EXPECT_EQ(RowCount("Carriers"), 0);
    // The flag stays off because the job was put off, not done. If it were set here, the carriers
    // would never be added.
    EXPECT_FALSE(window.CarriersPricesInserted);
}

TEST_F(MainWindowTest, SeedingJobsRunOnceAndAFailureDoesNotStopTheStart)
{
    WriteSettingsFile();
    // With its flag at 0 a job is due. The start sets the flag afterwards.
    for (const char* flag :
         {"CarriersPricesInserted", "CurrenciesInserted", "DepartmentCodesInserted",
          "OrderTemplatesInserted", "AddAuthorisersSellersAndPurchaseMethods"})
        SetSetting("Preferences", flag, "0");
    // The templates cannot be stored: that job fails, the one after it still runs.
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON OrderTemplates BEGIN "
         "SELECT RAISE(ABORT, 'refused'); END");
    // The tables filled by the jobs that can succeed. OrderTemplates is left out because the
    // trigger refuses its rows.
    const QStringList tables = {"Carriers", "Currencies", "DepartmentCode", "PaymentMethod"};
    QList<int> before;
    for (const QString& table : tables)
        before << RowCount(table);

    answerer_.Answer(mrOK); // the failed job's message
    EXPECT_TRUE(CreateAndShow().tmrLoadOrdersTimer());
    EXPECT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_FALSE(window_->OverdueRemindersPending);
    QList<int> seeded;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        seeded << RowCount(tables[i]);
        EXPECT_GT(seeded[i], before[i]) << tables[i].toStdString();
    }
    // Read while the window is open: the flags are stored during the start and do not depend on a
    // proper close. The flag of the failed job is set as well.
    const IniFile saved(SettingsPath());
    EXPECT_TRUE(saved.readBool("Preferences", "OrderTemplatesInserted", false));
    EXPECT_TRUE(saved.readBool("Preferences", "AddAuthorisersSellersAndPurchaseMethods", false));
    window_.reset();

    // The next start finds every flag set: nothing is added, the failed job is not retried.
    EXPECT_TRUE(CreateAndShow().tmrLoadOrdersTimer());
    // Still the one message from the first start, as the list covers the whole test.
    EXPECT_EQ(answerer_.Shown().size(), 1);
    for (qsizetype i = 0; i < tables.size(); ++i)
        EXPECT_EQ(RowCount(tables[i]), seeded[i]) << tables[i].toStdString();
}

TEST_F(MainWindowTest, StartupBackupsNeverKeepTheLockNorStopTheStart)
{
    // The values index names below, so both must keep the same order.
    enum Case { LockFree, LockHeldByAnother, BackupFails };
    for (const Case c : {LockFree, LockHeldByAnother, BackupFails}) {
        const char* const names[] = {"lock free", "held by another", "backup fails"};
        SCOPED_TRACE(names[c]);
        WriteSettingsFile();
        SetSetting("Preferences", "SharedDatabase", "1");
        const QString lock = LockFileName(DatabasePath());
        const QString backups = DataFolder + "BackupDatabases";
        if (c == LockHeldByAnother) {
            // Writes the lock under another user's name and settings file, so that the window does
            // not take it for its own. A result of 0 means the lock was written.
            ASSERT_EQ(WriteDatabaseLock(lock, "Colleague", 42, "Editing", TempPath("other.ini")),
                      0);
        }
        if (c == BackupFails) {
            // A plain file under the folder's name makes creating the folder fail, which brings up
            // one message.
            WriteFile(backups, "a file where the backup folder would go");
            answerer_.Answer(mrOK);
        }
        TfrmMainQML& window = CreateAndShow();
        const qsizetype before = answerer_.Shown().size();

        // No holder window is shown (the answerer would fail on it) and the start goes on.
        EXPECT_TRUE(window.tmrLoadOrdersTimer());
        EXPECT_EQ(answerer_.Shown().size() - before, c == BackupFails ? 1 : 0);
        EXPECT_TRUE(CommandsEnabled());
        EXPECT_EQ(window.LockDepth(), 0);
        // A backup is made only if the lock was free. With the lock held elsewhere it is skipped
        // without a word. A missing folder, or a file in its place, lists as empty and counts as
        // 0.
        EXPECT_EQ(QDir(backups).entryList({"*.mdb"}, QDir::Files).size(), c == LockFree ? 1 : 0);
        // Our own lock is gone again; the colleague's stays.
        EXPECT_EQ(QFileInfo::exists(lock), c == LockHeldByAnother);
        window_.reset();
        QFile::remove(lock);
        // Whichever is there is removed: the first call takes the plain file of the failing case,
        // the second the folder of the others. A leftover would change the next case or its count.
        QFile::remove(backups);
        QDir(backups).removeRecursively();
    }
}

TEST_F(MainWindowTest, ClosingSavesSettingsAndPositionAndTheNextStartRestoresIt)
{
    WriteSettingsFile();
    const QRect placed(40, 50, 420, 310);
    {
        TfrmMainQML& window = CreateAndShow();
        window.setGeometry(placed);
        window.YourCompany = "Renamed Ltd";
        // The index in SortItems is the number stored as SortOrder, so 3 is expected in the file
        // and again at the next start.
        window.SortItems[3]->setChecked(true);
        window.FormClose();
        EXPECT_FALSE(window.tmrActivityDesktopAlert->isActive());
        EXPECT_FALSE(window.tmrDBUpdateCheck->isActive());
        // A later save of the settings keeps the position.
        EXPECT_TRUE(window.SaveSettings());
        window_.reset();
    }
    const IniFile saved(SettingsPath());
    EXPECT_EQ(saved.readString("Registration", "Company"), "Renamed Ltd");
    EXPECT_EQ(saved.readInteger("Preferences", "SortOrder", -1), 3);
    EXPECT_EQ(saved.readInteger("Position", "Left", -1), placed.left());
    EXPECT_EQ(saved.readInteger("Position", "Height", -1), placed.height());

    TfrmMainQML again;
    // The window has not been shown yet, so the constructor alone has restored the place and the
    // sort order.
    EXPECT_EQ(again.geometry(), placed);
    EXPECT_TRUE(again.SortItems[3]->isChecked());
}

TEST_F(MainWindowTest, PositionIsRestoredOntoAScreenThatExists)
{
    WriteSettingsFile();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // In the fourth case left plus width is 2147483600 + 2147483000, beyond the largest int of
    // 2147483647. Code that adds them as int overflows, so the restore has to limit the values
    // first. The last case does the same at the negative end.
    const struct {
        const char* Case;
        int Left, Top, Width, Height;
    } cases[] = {
        {"as wide and high as the screen", available.left(), available.top(), available.width(),
         available.height()},
        {"larger than the screen", -50, -50, available.width() * 3, available.height() * 3},
        {"on a screen that has gone", available.right() + 5000, 300, 400, 300},
        {"near the ends of the number range", 2147483600, 2147483600, 2147483000, 2147483000},
        {"far before the screen", -2147483600, -2147483600, 400, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        SetSetting("Position", "Left", QString::number(c.Left));
        SetSetting("Position", "Top", QString::number(c.Top));
        SetSetting("Position", "Width", QString::number(c.Width));
        SetSetting("Position", "Height", QString::number(c.Height));
        TfrmMainQML window;
        // Only asks that the whole window lies within the usable area; where exactly it ends up is
        // the matter of a later test.
        EXPECT_TRUE(available.contains(window.geometry()))
            << window.geometry().x() << "," << window.geometry().y() << " "
            << window.geometry().width() << "x" << window.geometry().height();
    }
}

// The user placed the window, dragged the order list wider, maybe maximised it, and quit.
TEST_F(MainWindowTest, PlaceSizeMaximisedStateAndSplitComeBackAtTheNextStart)
{
    WriteSettingsFile();
    const QRect placed(30, 20, 760, 560);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        int listWidth = 0;
        {
            TfrmMainQML& window = CreateAndShow();
            window.setGeometry(placed);
            maximised ? window.showMaximized() : window.show();
            // Lets the layout and the maximised state take effect first. Sizes set on the splitter
            // before that would be spread again.
            QCoreApplication::processEvents();
            window.AdvSplitter2->setSizes({450, 300});
            // Read back instead of assuming 450, because the splitter fits the requested sizes to
            // the width it really has.
            listWidth = window.panPurchaseOrderTree->width();
            window.close();
            window_.reset();
        }
        TfrmMainQML again;
        again.show();
        QCoreApplication::processEvents();
        // Showing the window makes the deferred start due. It is stopped, as this test is about
        // the geometry alone.
        again.tmrLoadOrders->stop();
        EXPECT_EQ(again.isMaximized(), maximised);
        // While maximised, geometry() is that of the screen; the place to return to is in
        // normalGeometry().
        EXPECT_EQ(maximised ? again.normalGeometry() : again.geometry(), placed);
        // Two pixels of play allow for rounding when the split is stored and applied again.
        EXPECT_NEAR(again.panPurchaseOrderTree->width(), listWidth, 2);
    }
}

TEST_F(MainWindowTest, APlaceNoScreenShowsGivesWayToTheFirstSizeInTheMiddleOfTheScreen)
{
    WriteSettingsFile();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize first = QSize(1024, 700).boundedTo(available.size());
    // On a screen of 1920 by 1080 at 0,0 the first size stays 1024 by 700, giving left (1920 -
    // 1024) / 2 = 448 and top (1080 - 700) / 2 = 190. A smaller screen cuts the size, and the
    // window then starts at its edge.
    const QRect middle(available.left() + (available.width() - first.width()) / 2,
                       available.top() + (available.height() - first.height()) / 2, first.width(),
                       first.height());
    // The second window begins 100 pixels before the right edge and is 400 wide. It keeps its size
    // and moves left until its last column is the screen's: QRect::right() is left + width - 1,
    // hence right - 399. A place that shows partly is thus moved, not given up.
    const struct {
        const char* Case;
        QRect Kept;
        QRect Restored;
    } cases[] = {
        {"on a screen that has gone", {available.right() + 5000, 300, 400, 300}, middle},
        {"partly off the screen",
         {available.right() - 100, 10, 400, 300},
         {available.right() - 399, 10, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        SetSetting("Position", "Left", QString::number(c.Kept.left()));
        SetSetting("Position", "Top", QString::number(c.Kept.top()));
        SetSetting("Position", "Width", QString::number(c.Kept.width()));
        SetSetting("Position", "Height", QString::number(c.Kept.height()));
        TfrmMainQML window;
        EXPECT_EQ(window.geometry(), c.Restored);
    }
}

TEST_F(MainWindowTest, HandOverReplies)
{
    WriteSettingsFile();
    TfrmMainQML window;
    // Reply is 22 for any text that is not empty, even if nothing is done with it, so it does not
    // tell whether an order was started. Only the timer shows that. The command is matched with
    // its case, and is ignored while a modal form is open.
    struct Case {
        QString Text;
        bool ModalOpen;
        int Reply;
        bool StartsNewOrder;
    };
    const Case cases[] = {
        {"", false, 0, false},
        {"hello", false, 22, false},
        {"showtarnwell", false, 22, false},
        {"ACTORDER", false, 22, false},
        {"actorder", false, 22, true},
        {"actorder", true, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString() + (c.ModalOpen ? " (modal open)" : ""));
        // Clears what the previous case may have started, or its timer would count for this one.
        window.tmrNewOrderFromACT->stop();
        // The modal state lasts as long as this object, which is the rest of the pass through the
        // loop.
        std::unique_ptr<TModalFormScope> modal;
        if (c.ModalOpen)
            modal = std::make_unique<TModalFormScope>();
        EXPECT_EQ(window.WMCopyData(c.Text), c.Reply);
        EXPECT_EQ(window.tmrNewOrderFromACT->isActive(), c.StartsNewOrder);
    }
    window.tmrNewOrderFromACT->stop();
}

TEST_F(MainWindowTest, NumberAndDateFormatsFollowTheSettings)
{
    struct Case {
        const char* Places;
        QString PriceFormat;
        const char* MediumDateFormat;
        QString DisplayDateFormat;
    };
    // Places below 0 count as 0, and a huge number is cut to an upper limit instead of building an
    // endless format. With 0 places the decimal point remains. A date choice outside the known
    // ones, such as 7, gives the same format as 1.
    const Case cases[] = {
        {"0", "#,##0.", "0", "mmm dd yyyy"},
        {"3", "#,##0.000", "1", "dd mmm yyyy"},
        {"2", "#,##0.00", "7", "dd mmm yyyy"},
        {"-2", "#,##0.", "0", "mmm dd yyyy"},
        {"2000000000", "#,##0.000000000000000000", "1", "dd mmm yyyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Places);
        // Written afresh for each case, so no value is carried over from the one before.
        WriteSettingsFile();
        SetSetting("Preferences", "ProductPriceDP", c.Places);
        SetSetting("Preferences", "MediumDateFormat", c.MediumDateFormat);
        const TfrmMainQML window;
        EXPECT_EQ(window.PriceFormat, c.PriceFormat);
        EXPECT_EQ(window.DisplayDateFormat, c.DisplayDateFormat);
    }
}

// The archive keeps the newest copy of each loaded order's documents, so the start runs it
// only once the orders are loaded, and only once.
TEST_F(MainWindowTest, TheStartArchivesTheOldPdfCopiesOfTheLoadedOrdersOnce)
{
    WriteSettingsFile();
    SetSetting("Preferences", "ArchivePDFsOnStartup", "1");
    // The order is stored before the start because the archive works from the loaded orders.
    // Number, date and company all go into the PDF's name, so they must match those given to
    // OrderPdfBaseName below.
    AddTestOrder(AddTestCustomer("Ann", "Acme"),
                 {{"InternalOrderNo", "W-1"}, {"OrderCreationDate", 46096.0}});
    TfrmMainQML& window = CreateAndShow();
    const QString base = OrderPdfBaseName("W-1", 46096, "Acme", window.FileDateFormat);
    const QString title = window.CustomerOrderReportTitle3;
    const auto invoice = [&](int Number) {
        return OrderPdfCopyName(base, title, Number);
    };
    WriteFile(PdfFolder + invoice(1), "%PDF");
    WriteFile(PdfFolder + invoice(2), "%PDF");

    answerer_.Answer(mrOK); // the notice that old copies are archived
    answerer_.Answer(mrOK); // and that they have been
    EXPECT_TRUE(window.tmrLoadOrdersTimer());
    ASSERT_EQ(window.Orders.size(), 1u);
    // Copy 2 is the newest and stays; copy 1 is moved.
    EXPECT_TRUE(QFileInfo::exists(PdfFolder + "Archive/" + invoice(1)));
    EXPECT_TRUE(QFileInfo::exists(PdfFolder + invoice(2)));
    EXPECT_FALSE(IniFile(SettingsPath()).readBool("Preferences", "ArchivePDFsOnStartup", true));
    ASSERT_EQ(answerer_.Shown().size(), 2);
    EXPECT_EQ(answerer_.Shown()[1],
              "The old Quotation and Customer Order PDF's have been Archived.");

    // Not again at the next start.
    WriteFile(PdfFolder + invoice(3), "%PDF");
    window_.reset();
    EXPECT_TRUE(CreateAndShow().tmrLoadOrdersTimer());
    // Copy 3 is now the newest, so a second archive run would have moved copy 2. That it is still
    // here shows that none took place.
    EXPECT_TRUE(QFileInfo::exists(PdfFolder + invoice(2)));
    EXPECT_EQ(answerer_.Shown().size(), 2);
}

TEST_F(MainWindowTest, PdfArchiveKeepsTheNewestCopyOfEachDocument)
{
    WriteSettingsFile();
    TfrmMainQML& window = CreateAndShow();
    EXPECT_EQ(window.MenuItem("tbiArchiveOrderPDF")->text(),
              "Archive old Quotation and Customer Order PDFs...");
    // Lives in memory only and is handed to the window's list further down. The pointer is empty
    // after that, so the file name is worked out first.
    auto order = std::make_unique<TOrder>();
    order->InternalOrderNo = "W-1";
    order->CompanyName = "Acme/Co";
    order->OrderCreationDate = 46096; // 2026-03-15
    const QString base =
        OrderPdfBaseName(*order, OrderPdfDocuments(*order, window).back(), window.FileDateFormat);
    const auto invoice = [&](const QString& Number) {
        return base + "-" + window.CustomerOrderReportTitle3 + "-" + Number + ".pdf";
    };
    // An ASSERT, since the files below are built on this name. The slash in "Acme/Co" has become a
    // dash, as it cannot stand in a file name.
    ASSERT_EQ(invoice("1"),
              "W-1-" + FormatDateTime(window.FileDateFormat, 46096) + "-Acme-Co-Invoice-1.pdf");
    // W-10 begins like W-1 but is another order, and it is not loaded. Its copy must not be
    // counted among those of W-1.
    const QString otherOrder = QString(invoice("1")).replace("W-1-", "W-10-");
    window.OrderList->InsertOrder(0, std::move(order));

    // The newest copy is found by number: 10 beats 2, although as text "2" sorts after "10". The
    // copy "x" has no number and cannot be the newest, so it is archived, as is the copy of the
    // order that is not loaded.
    const QStringList files = {invoice("1"), invoice("2"), invoice("10"), invoice("x"), otherOrder};
    for (const QString& name : files)
        WriteFile(PdfFolder + name, "%PDF");
    WriteFile(PdfFolder + "Archive/" + invoice("1"), "kept");

    answerer_.Answer(mrOK);
    window.MenuItem("tbiArchiveOrderPDF")->trigger();
    EXPECT_EQ(answerer_.Shown().value(0),
              "The old Quotation and Customer Order PDF's have been Archived.");

    QStringList left = QDir(PdfFolder).entryList(QDir::Files);
    // Copy 1 stays beside copy 10 only because the Archive folder already holds a file of that
    // name; otherwise it would have been moved like copy 2.
    QStringList expected = {invoice("1"), invoice("10")};
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    for (const QString& name : {invoice("2"), invoice("x"), otherOrder})
        EXPECT_TRUE(QFileInfo::exists(PdfFolder + "Archive/" + name)) << name.toStdString();
    // A copy already archived under that name is not overwritten.
    EXPECT_EQ(ReadFile(PdfFolder + "Archive/" + invoice("1")), "kept");
}

TEST_F(MainWindowTest, ChartsDrawInTheFallbackFamilyTheSettingsName)
{
    WriteSettingsFile();
    SetSetting("Preferences", "FallbackFontFamily", "DejaVu Serif");
    {
        // Making the window is enough to set the family, which is kept outside the window and read
        // through a free function.
        const TfrmMainQML window;
        EXPECT_EQ(StateChartFallbackFontFamily(), "DejaVu Serif");
    }
    SetSetting("Preferences", "FallbackFontFamily", "");
    // The first window left "DejaVu Serif" behind, so this one has to set the default again and
    // not merely skip the empty name.
    const TfrmMainQML window;
    EXPECT_EQ(StateChartFallbackFontFamily(), "DejaVu Sans") << "an empty name keeps the default";
}

} // namespace
