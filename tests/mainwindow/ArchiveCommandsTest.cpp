/*
 * Drives the main window's archive commands and checks the windows shown, the orders loaded, the
 * lock and the files on disk. The fixture seeds one completed and one open order, loads them into
 * the window, then shares the database. Answers to modal windows are queued on answerer_ in the
 * order the windows will appear, before Run triggers the command, and the texts shown are read
 * back from Shown(). The refusal tests also queue an answer that would carry out the change and
 * compare the archive's bytes, so a missing refusal shows as a wrong text or a changed file.
 */
#include "catalogue/uAddAProduct.h"
#include "catalogue/uCustomerDialog.h"
#include "catalogue/uListControls.h"
#include "catalogue/uManageCustomers.h"
#include "catalogue/uManageProducts.h"
#include "catalogue/uReferenceList.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "maintenance/uArchiveDatabase.h"
#include "maintenance/uBackupDB.h"
#include "maintenance/uExceptionHandler.h"
#include "maintenance/uSupportMail.h"
#include "mainwindow/uCustomerListPane.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderMemosTab.h"
#include "mainwindow/uOrderSummaryTab.h"
#include "OldDatabases.h"
#include "OrderBuilders.h"
#include "reports/uSendMail.h"
#include "reports/uSentMailLog.h"
#include "SharedMainWindowFixture.h"

#include <functional>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <string>

// The archive commands of the main window on a shared database: the run under the lock,
// and an archive opened in the working database's place and closed again.
namespace {

// What a mail window does once its mail is sent: the mail logged in the open database.
int LogAsSent(const QString& Title, QWidget* MailWindow)
{
    TEmailLogRow row;
    row.Title = Title;
    LogSentMail(SharedConnection(), row, {}, MailWindow);
    // The answer lambdas return this value unchanged, so it becomes the result of the mail window.
    return 6;
}

class ArchiveCommandsTest : public SharedMainWindowFixture {
protected:
    // Both orders go in before the base class starts the window, so the load run by
    // tmrLoadOrdersTimer finds them. Sharing comes last, once that load has succeeded.
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann", "Co");
        // The one completed order, hence the one the first archive run takes: it reports
        // "archived: 1" and leaves OPEN.
        AddTestOrder(customer, {{"InternalOrderNo", "OLD-DONE"},
                                {"OrderCreationDate", EncodeDate(2025, 6, 1)},
                                {"OrderCompleted", 1}});
        AddTestOrder(customer,
                     {{"InternalOrderNo", "OPEN"}, {"OrderCreationDate", EncodeDate(2025, 6, 2)}});
        SharedMainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        ShareDatabase();
    }

    QStringList Loaded() const
    {
        QStringList numbers;
        for (const auto& order : window_->Orders)
            numbers << order->InternalOrderNo;
        // Sorting makes comparisons independent of load order, so expected lists must be written
        // sorted too: OLD-DONE, ONLY-WORKING, OPEN.
        numbers.sort();
        return numbers;
    }

    // The archive dialog answered with its Archive button.
    void AnswerArchiveDialog()
    {
        answerer_.AnswerWith([](QDialog& Dialog) {
            Dialog.show(); // its date and location as a user sees them first
            // The button is looked up by object name at run time; findChild gives null for an
            // unknown name, so renaming it breaks this call without a compile error.
            Dialog.findChild<QPushButton*>("btnArchive")->click();
            return Dialog.result();
        });
    }

    void AnswerFile(const QString& File)
    {
        // File is captured by value because the lambda runs later, when Run opens the dialog and
        // this method has returned. The reference cast throws std::bad_cast if some other window
        // appears in the file dialog's place.
        answerer_.AnswerWith([File](QDialog& Dialog) {
            dynamic_cast<QFileDialog&>(Dialog).selectFile(File);
            return int(QDialog::Accepted);
        });
    }

    // An e-mail account that the mail windows and the account check after Options accept.
    void ConfigureAccount() const
    {
        // Set straight on the window, so no options window has to be opened and answered for it.
        window_->SMTPServer1 = "mail.example.com";
        window_->YourEmail1 = "me@example.com";
        window_->UserName1 = "Me";
    }

    bool Enabled(const char* Item) const { return window_->MenuItem(Item)->isEnabled(); }
    bool IndicatorShown() const
    {
        // This is the action's own visible property, so it can be checked without showing the main
        // window.
        return window_->MenuItem("tbiArchivedDatabaseOpen")->isVisible();
    }

    // An archive of the working database as it is now, with ONLY-WORKING added afterwards to
    // the working database alone.
    QString MakeArchive()
    {
        const QString archive = TempPath("archive.mdb");
        // EXPECT and not ASSERT, since googletest's ASSERT macros need a function returning void.
        // The copy must precede the new order: ONLY-WORKING in Loaded() then proves the working
        // database is being read, and its absence points to the archive.
        EXPECT_TRUE(BackupDatabaseFile(DatabasePath(), archive));
        AddTestOrder(AddTestCustomer("Bea"), {{"InternalOrderNo", "ONLY-WORKING"}});
        return archive;
    }

    // An archive made as MakeArchive makes it, opened in the working database's place.
    QString OpenAnArchive()
    {
        // Rows a test wants inside the archive must be inserted before this call, as the copy is
        // taken here. Callers assert ArchivedDatabaseOpen themselves, because this method does not
        // check that opening worked.
        const QString archive = MakeArchive();
        AnswerFile(archive);
        answerer_.Answer(mrOK); // now open
        Run("tbiOpenArchivedDatabase");
        return archive;
    }
};

// Runs the command three times: blocked by Bob's lock, with one order to archive, and with none
// left.
TEST_F(ArchiveCommandsTest, TheRunHoldsTheLockWritesItsAuditRowAndTellsColleagues)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    answerer_.Answer(mrOK); // the in-use window
    Run("tbiArchiveDatabase");
    EXPECT_TRUE(answerer_.Shown().last().contains("Bob\nEdit an Order"));
    // An ASSERT, because the runs below need the lock free; with Bob still holding it they would
    // meet the in-use window again and use up the wrong answers.
    ASSERT_EQ(bob_->link.UnlockDatabase(false), rrReleased);

    AnswerArchiveDialog();
    answerer_.Answer(mrOK); // complete
    Run("tbiArchiveDatabase");
    EXPECT_TRUE(answerer_.Shown().last().endsWith("archived: 1"));
    EXPECT_EQ(Loaded(), QStringList{"OPEN"});
    EXPECT_EQ(NoticedAction(), "Archiving Database");
    EXPECT_TRUE(TableRows({"Audit"}).contains("Archiving Database"));
    ExpectReleased();

    // Nothing left to archive: the archive is replaced, colleagues have nothing to reload.
    QFile::remove(NoticeFile());
    // With the first run's notice file gone, an empty NoticedAction() at the end shows that this
    // run wrote none.
    AnswerArchiveDialog();
    // The first run left an archive behind, so the question about replacing it now comes between
    // the archive dialog and the completion message.
    answerer_.Answer(mrYes); // replace the archive
    answerer_.Answer(mrOK);
    Run("tbiArchiveDatabase");
    EXPECT_TRUE(answerer_.Shown().last().endsWith("archived: 0"));
    EXPECT_EQ(NoticedAction(), "");
    ExpectReleased();
}

// Follows one archive through opening, a declined close and a confirmed close, checking at each
// stage which database the window, settings, backups and lock refer to.
TEST_F(ArchiveCommandsTest, AnOpenArchiveTakesThePlaceOfTheWorkingDatabaseUntilClosed)
{
    // MakeArchive is used here and not OpenAnArchive, because the settings must be saved and read
    // while the working database is still connected.
    const QString archive = MakeArchive();
    const QString working = DatabaseLocation;
    window_->SaveSettings();
    const QByteArray settings = ReadFile(SettingsPath());
    ASSERT_FALSE(Enabled("tbiCloseArchivedDatabase"));
    AnswerFile(archive);
    answerer_.Answer(mrOK); // now open
    Run("tbiOpenArchivedDatabase");

    EXPECT_EQ(answerer_.Shown().last(),
              "The Archived Database is now open.  To return to your normal Database, select the "
              "File->Database->Close Archived Database... menu option.");
    EXPECT_TRUE(window_->ArchivedDatabaseOpen);
    EXPECT_TRUE(IndicatorShown());
    EXPECT_TRUE(window_->MenuItem("tbiArchivedDatabaseOpen")->isChecked());
    // ONLY-WORKING was added after the copy was taken, so its absence shows the list was reloaded
    // from the archive.
    EXPECT_EQ(Loaded(), (QStringList{"OLD-DONE", "OPEN"}));
    for (const char* item : {"tbiArchiveDatabase", "tbiAddOrder", "tbiDatabaseBackup"})
        EXPECT_FALSE(Enabled(item)) << item;
    for (const char* item : {"tbiCloseArchivedDatabase", "tbiOpenArchivedDatabase", "tbsReports"})
        EXPECT_TRUE(Enabled(item)) << item;
    // Never the working database's place: not in the settings, not for backups, not locked.
    EXPECT_EQ(DatabaseLocation, working);
    EXPECT_EQ(BackedUpDatabase(), DatabasePath());
    // Locking reports success while the archive is open but leaves no lock file, so colleagues in
    // the working database are not held up. The unlock below pairs with this call.
    EXPECT_TRUE(window_->LockDatabase(true, "Edit an Order", false, true));
    EXPECT_FALSE(QFile::exists(LockFile()));
    window_->UnlockDatabase(true);
    EXPECT_EQ(NoticedAction(), "");
    // Saving again with the archive open must reproduce the earlier bytes exactly; a stored
    // archive path or changed option would show as a difference.
    window_->SaveSettings();
    EXPECT_EQ(ReadFile(SettingsPath()), settings);

    // No keeps the archive; the indicator does what the menu item does.
    answerer_.Answer(mrNo);
    window_->MenuItem("tbiArchivedDatabaseOpen")->trigger();
    EXPECT_EQ(answerer_.Shown().last(), "Are you sure you wish to close the currently open "
                                        "Archived Database and revert to your normal Database?");
    EXPECT_TRUE(window_->ArchivedDatabaseOpen);
    // Triggering a checkable action flips its check mark before the handler runs, so after No the
    // mark has to be put back to match the archive that is still open.
    EXPECT_TRUE(window_->MenuItem("tbiArchivedDatabaseOpen")->isChecked());

    answerer_.Answer(mrYes);
    Run("tbiCloseArchivedDatabase");
    EXPECT_FALSE(window_->ArchivedDatabaseOpen);
    EXPECT_FALSE(IndicatorShown());
    EXPECT_FALSE(Enabled("tbiCloseArchivedDatabase"));
    EXPECT_TRUE(Enabled("tbiArchiveDatabase"));
    // ONLY-WORKING is in the list, so the orders were read again from the working database and not
    // kept from the archive.
    EXPECT_EQ(Loaded(), (QStringList{"OLD-DONE", "ONLY-WORKING", "OPEN"}));
    EXPECT_EQ(window_->ConnectionPath, working);

    // With none open, the indicator's command only says so.
    answerer_.Answer(mrOK);
    // The indicator is hidden by now, but its action can still be triggered from code.
    window_->MenuItem("tbiArchivedDatabaseOpen")->trigger();
    EXPECT_EQ(answerer_.Shown().last(), "There is currently no Archived Database open.");
}

// An archive of an older version goes through the conversion window before it opens. The answers
// are used in turn: file, conversion, ACT! message, completion, now open.
TEST_F(ArchiveCommandsTest, AnOlderArchiveIsUpgradedInPlaceWithTheSettingsLeftAlone)
{
    const QString archive = TempPath("old.mdb");
    CreateOldDatabase(archive, TOldVersion::V211);
    AddOldSampleRows(archive, TOldVersion::V211);
    // Saved first so that the file holds the window's current settings; the comparison at the end
    // then covers both the upgrade and the opening.
    window_->SaveSettings();
    const QByteArray settings = ReadFile(SettingsPath());
    AnswerFile(archive);
    answerer_.AnswerWith([](QDialog& Window) {
        Window.findChild<QPushButton*>("btnStartConversion")->click();
        return Window.result();
    });
    answerer_.Answer(mrOK); // the upgrade's ACT! link: not installed here
    answerer_.Answer(mrOK); // the conversion is complete
    answerer_.Answer(mrOK); // now open
    Run("tbiOpenArchivedDatabase");

    EXPECT_TRUE(window_->ArchivedDatabaseOpen) << answerer_.Shown().join("|").toStdString();
    // The working database holds two orders, so a count of four can only come from the upgraded
    // archive.
    EXPECT_EQ(window_->Orders.size(), 4u);
    EXPECT_EQ(Scalar("select VersionStr from Version"), "3.1.0"); // on the archive
    EXPECT_EQ(ReadFile(SettingsPath()), settings);
    // An answer left over would mean that one of the five expected windows never appeared.
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

// Tries four files that cannot be opened as an archive and checks after each that the window is
// back on the working database with its orders loaded.
TEST_F(ArchiveCommandsTest, AnotherVersionOrNoDatabaseIsRefusedAndTheWorkingOneReconnected)
{
    const QString otherVersion = TempPath("other.mdb");
    ASSERT_TRUE(BackupDatabaseFile(DatabasePath(), otherVersion));
    {
        // The inner block ends the life of the QSqlDatabase and its query before removeDatabase is
        // called; Qt warns that a connection is still in use when handles to it remain.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(otherVersion);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("update Version set VersionStr='9.9.9'");
    }
    QSqlDatabase::removeDatabase("other");
    const QString notADatabase = TempPath("text.mdb");
    WriteFile(notADatabase, "just text\n");
    const QString emptyFile = TempPath("empty.mdb");
    // SQLite accepts a file of no bytes as a database without tables, so this case fails when the
    // version is read, not when the file is opened.
    WriteFile(emptyFile, "");
    const QString someoneElses = TempPath("foreign.mdb");
    {
        // A valid SQLite database that has no Version table, so again it is the version query that
        // fails.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(someoneElses);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("create table Notes (Text text)");
        QSqlQuery(db).exec("insert into Notes values ('hello')");
    }
    QSqlDatabase::removeDatabase("foreign");

    const QString incompatible = "The selected Database version is not compatible with the "
                                 "Archive Database feature in this version of Tarnwell "
                                 "Quillmark.\r\n\r\nExpected Version: 3.1.0\r\nDatabase Version: ";
    const QString versionUnread =
        "An error occurred while checking the Quillmark Database Version.";
    // Each case lists the messages expected after the file dialog, and the list's length also sets
    // how many OK answers are queued: one for the other version, two where the version cannot be
    // read.
    const struct {
        QString file;
        QStringList shown;
    } cases[] = {
        {otherVersion, {incompatible + "9.9.9"}},
        {notADatabase, {versionUnread, incompatible + "Unknown"}},
        {emptyFile, {versionUnread, incompatible + "Unknown"}},
        {someoneElses, {versionUnread, incompatible + "Unknown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // These three are the opposite of what is checked after the run, so values that were
        // merely left as they stood would fail.
        window_->ShowCompletedOrders = false;
        window_->ShowCancelledOrders = false;
        window_->SampleOrdersCheckbox = true;
        AnswerFile(c.file);
        for (int n = 0; n < c.shown.size(); ++n)
            answerer_.Answer(mrOK);
        const auto before = answerer_.Shown().size();
        Run("tbiOpenArchivedDatabase");
        // The extra one skips the file dialog's own entry. With 5 entries before the run, the
        // dialog is entry 5 and the messages start at 6.
        const QStringList shown = answerer_.Shown().mid(before + 1);
        // An ASSERT, because the loop below indexes c.shown with positions taken from shown, and a
        // longer list would run past its end.
        ASSERT_EQ(shown.size(), c.shown.size()) << shown.join("|").toStdString();
        for (int n = 0; n < shown.size(); ++n)
            EXPECT_TRUE(shown[n].startsWith(c.shown[n])) << shown[n].toStdString();
        EXPECT_FALSE(window_->ArchivedDatabaseOpen);
        EXPECT_FALSE(IndicatorShown());
        EXPECT_EQ(window_->ConnectionPath, DatabaseLocation);
        EXPECT_TRUE(dmOrders->Connected());
        EXPECT_EQ(Loaded(), (QStringList{"OLD-DONE", "OPEN"}));
        EXPECT_TRUE(window_->ShowCompletedOrders);
        EXPECT_TRUE(window_->ShowCancelledOrders);
        EXPECT_FALSE(window_->SampleOrdersCheckbox);
        EXPECT_FALSE(window_->MenuItem("tbiShowCompletedOrders")->isChecked());
        EXPECT_TRUE(Enabled("tbiArchiveDatabase"));
    }
}

// Tries four gestures on an order of an open archive; each must bring up one refusal and leave the
// file as it was.
TEST_F(ArchiveCommandsTest, AnOpenArchiveRefusesEveryChangeToAnOrderOnceAndWritesNothing)
{
    // OLD-DONE completed through both stages of its chart, with an open memo.
    const int chart = InsertRow("States", {{"State1Text", "Make"},
                                           {"State1Completed", 1},
                                           {"State2Text", "Ship"},
                                           {"State2Completed", 1},
                                           {"EntryKey", "k1"}});
    const int order =
        Scalar("select OrderID from Quillmark where InternalOrderNo='OLD-DONE'").toInt();
    // The chart and the memo are attached before OpenAnArchive copies the database, so the archive
    // holds them as well.
    Exec(QString("update Quillmark set MasterStatesID=%1 where OrderID=%2").arg(chart).arg(order));
    InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "Chase"}, {"Completed", 0}});
    const QString archive = OpenAnArchive();
    ASSERT_TRUE(window_->ArchivedDatabaseOpen);
    SelectOrder(order);
    // Read after opening and selecting, so anything those steps write is part of the baseline and
    // the comparisons concern the gestures alone.
    const QByteArray stored = ReadFile(archive);
    TOrderMemosTab& memos = *window_->tabMemos;
    // Guards the topLevelItem(0) calls below, which would return null for an empty list.
    ASSERT_EQ(memos.treeTasklist->topLevelItemCount(), 1);

    const struct {
        const char* name;
        std::function<void()> gesture;
    } cases[] = {
        {"stage double click",
         [this] {
             // Index 1 is the second and last stage, "Ship". Its box centre serves as the click
             // position in the progress image.
             const QPoint last = window_->OrderChart->Stages.at(1)->BoxRect.center();
             QTest::mouseClick(window_->imgOrderProgress, Qt::LeftButton, {}, last);
             QTest::mouseDClick(window_->imgOrderProgress, Qt::LeftButton, {}, last);
         }},
        {"new memo",
         [&memos] {
             QTest::mouseClick(memos.lblTasks, Qt::LeftButton);
             QTest::keyClicks(memos.edTasks, "Call");
             QTest::keyClick(memos.edTasks, Qt::Key_Return);
         }},
        {"memo ticked",
         [&memos] {
             // Setting the state in code changes the item at once, as a user's tick does, so the
             // refusal also has to take the tick back; the check after the loop looks for that.
             memos.treeTasklist->topLevelItem(0)->setCheckState(0, Qt::Checked);
         }},
        {"invoiced box",
         [this] {
             QTest::mouseClick(window_->tabOrderSummary->lblInvoiced, Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The invoices window, were it opened, would be finished with Invoiced ticked.
        answerer_.AnswerWith([](QDialog& Dialog) {
            // The refusal message has no such box, so for it the lookup gives null and the answer
            // is a plain OK.
            if (auto* invoiced = Dialog.findChild<QCheckBox*>("cbInvoiced"))
                invoiced->click();
            return int(mrOK);
        });
        const qsizetype before = answerer_.Shown().size();
        c.gesture();
        // The whole remainder is compared, so a second refusal for the same gesture fails just as
        // a missing one does.
        EXPECT_EQ(answerer_.Shown().mid(before),
                  QStringList("The archived database is open for viewing only, so nothing in it "
                              "can be changed."));
        // If a gesture were ignored without a message, the queued answer would still be waiting
        // here.
        EXPECT_EQ(answerer_.Unanswered(), 0);
        // Comparing inside EXPECT_TRUE keeps the bytes of both files out of a failure report,
        // which EXPECT_EQ would print.
        EXPECT_TRUE(ReadFile(archive) == stored) << "the archive file was written";
    }
    EXPECT_TRUE(window_->CurrentOrder->OrderCompleted);
    EXPECT_EQ(memos.treeTasklist->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(QFile::exists(LockFile()));
}

// Covers the customer commands reached directly from the main menu and those inside the customer
// manager. The direct ones have no inManager and are refused at once; the others let the manager
// open and refuse inside it.
TEST_F(ArchiveCommandsTest, AnOpenArchiveRefusesEveryChangeToACustomerOnceAndWritesNothing)
{
    // A customer of no order, whom a delete would remove; an account the mail window needs.
    const int unused = AddTestCustomer("Al", "Aardvark Ltd");
    ConfigureAccount();
    const QString archive = OpenAnArchive();
    ASSERT_TRUE(window_->ArchivedDatabaseOpen);
    ASSERT_TRUE(window_->tabCustomerList->SelectCustomer(unused));
    const QByteArray stored = ReadFile(archive);
    const QString refused =
        "The archived database is open for viewing only, so nothing in it can be changed.";

    const struct {
        const char* item;
        const char* inManager; // the manager's command the item's window is answered with
    } cases[] = {
        {"tbiContactsEditSupplierDetails", nullptr},  {"tbiContactsEmailSupplier", nullptr},
        {"tbiManageCustomers", "tbiAddCustomer"},     {"tbiManageCustomers", "tbiEditCustomer"},
        {"tbiManageCustomers", "tbiDeleteCustomers"}, {"tbiManageCustomers", "tbiImportCustomers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inManager ? c.inManager : c.item);
        // The manager needs an answer of its own, queued ahead of the one for the refusal.
        if (c.inManager)
            answerer_.AnswerWith([Command = c.inManager](QDialog& Dialog) {
                auto& manager = dynamic_cast<TfrmManageCustomers&>(Dialog);
                manager.show();
                manager.sgrdCustomers->selectRow(0);
                // The refusal appears while this answer is still running, so the next queued
                // answer is used from within it.
                manager.findChild<QAction*>(Command)->trigger();
                return int(mrOK);
            });
        // Were the command's window opened: a customer stored, a delete confirmed, a sent
        // mail logged.
        answerer_.AnswerWith([](QDialog& Dialog) {
            // The casts tell which window came up. The refusal is neither of these, so it falls
            // through to the final mrYes.
            if (auto* customer = qobject_cast<TCustomerDialog*>(&Dialog)) {
                customer->edCompany->setText("Changed Ltd");
                customer->btnFinishClick();
                return customer->result();
            }
            if (auto* mail = qobject_cast<TfrmSendMail*>(&Dialog))
                return LogAsSent("Hello", mail);
            return int(mrYes);
        });
        const qsizetype before = answerer_.Shown().size();
        Run(c.item);
        // A manager case shows two entries, the manager's title and the refusal; a direct command
        // shows the refusal alone.
        EXPECT_EQ(answerer_.Shown().mid(before),
                  c.inManager ? QStringList({"Manage Customers", refused}) : QStringList(refused));
        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_TRUE(ReadFile(archive) == stored) << "the archive file was written";
    }
    EXPECT_EQ(RowCount("EmailStore"), 0);
    EXPECT_FALSE(QFile::exists(LockFile()));
}

// Tries adding, editing and removing in ten places, 30 runs in all, each against the same open
// archive and the same baseline bytes.
TEST_F(ArchiveCommandsTest, AnOpenArchiveRefusesEveryChangeToTheCatalogueAndItsListsOnce)
{
    // A row in every list that an edit could change and a remove could delete.
    AddTestProduct("N-0", {{"Description", "Bolt"}});
    InsertRow("Carriers", {{"CompanyName", "Swift"}});
    InsertRow("DeliveryPrices", {{"DeliveryPriceDescription", "Courier"}, {"DeliveryPrice", 5}});
    InsertRow("PaymentMethod", {{"PaymentMethodDescription", "Cheque"}});
    InsertRow("Authorisers", {{"AuthoriserName", "Ann"}});
    InsertRow("DepartmentCode", {{"DepartmentCode", "D-1"}});
    InsertRow("Currencies", {{"CurrencySymbol", "kr"}});
    AddTestCategory("Bolts");
    for (const char* name : {"Rush", "Slow"})
        InsertRow("OrderTemplates", {{"OrderTemplateName", name}, {"State1Text", "Made"}});
    ConfigureAccount(); // asked for after Options otherwise
    const QString archive = OpenAnArchive();
    ASSERT_TRUE(window_->ArchivedDatabaseOpen);
    const QByteArray stored = ReadFile(archive);
    const QString refused =
        "The archived database is open for viewing only, so nothing in it can be changed.";

    enum class TChange { Add, Edit, Remove };
    // The manager's link for Change, its first row (or product) selected.
    const auto linkFor = [](QDialog& Manager, TChange Change) -> TLinkLabel* {
        // The list windows share one class with three links, and anything else must be the product
        // manager, or the reference cast throws.
        if (auto* list = qobject_cast<TReferenceListWindow*>(&Manager))
            return Change == TChange::Add    ? list->AddLink
                   : Change == TChange::Edit ? list->EditLink
                                             : list->RemoveLink;
        auto& products = dynamic_cast<TfrmManageProducts&>(Manager);
        // Products are children of the tree's top-level items, so the first child of the first
        // item is selected. The product added at the start is needed here, as an empty tree would
        // give a null item.
        products.treeProducts->setCurrentItem(products.treeProducts->topLevelItem(0)->child(0));
        return Change == TChange::Add    ? products.btnAddNewProduct
               : Change == TChange::Edit ? products.btnEdit
                                         : products.lblRemoveThisProduct;
    };
    const char* const managers[] = {
        "tbiManageProducts",
        "tbiManageCarriers",
        "tbiManageDeliveryCharges",
        "tbiManagePaymentMethods",
        "tbiManageAuthorisers",
        "tbiManageDepartmentCode",
        "tbiManageCurrencies",
        "tbiManageCategories",
        "tbiManageOrderTemplates",
        "tbiOptions", // its Manage Progress Charts button
    };
    for (const char* item : managers) {
        for (const TChange change : {TChange::Add, TChange::Edit, TChange::Remove}) {
            // The number in the trace is the change: 0 for add, 1 for edit, 2 for remove.
            SCOPED_TRACE(std::string(item) + " " + std::to_string(int(change)));
            const bool options = QString(item) == "tbiOptions";
            if (options)
                answerer_.AnswerWith([](QDialog& Dialog) {
                    // This click opens the chart manager from inside the Options window, so the
                    // manager's answer is used while this one is still running. The mrCancel then
                    // leaves Options without accepting it.
                    Dialog.findChild<QPushButton*>("elbtnModify")->click();
                    return int(mrCancel);
                });
            QString manager;
            // Captures by reference, which works because Run uses the answer within this same pass
            // of the loop, while manager and change still exist. The title is kept for the
            // expected text below.
            answerer_.AnswerWith([&](QDialog& Dialog) {
                manager = Dialog.windowTitle();
                Dialog.show(); // its list read as the user sees it
                QTest::mouseClick(linkFor(Dialog, change), Qt::LeftButton);
                return int(mrOK);
            });
            // Were the change's window opened: a product stored, a remove confirmed.
            answerer_.AnswerWith([](QDialog& Dialog) {
                if (auto* add = qobject_cast<TfrmAddAProduct*>(&Dialog)) {
                    add->show();
                    add->txtDescription->setText("Nut");
                    add->txtOrderCode->setText("N-1");
                    add->edUnitPrice->setText("2");
                    add->cboCurrencySymbol1->setCurrentText("kr");
                    add->btnFinish->click();
                    return add->result();
                }
                return int(mrYes);
            });
            // Options adds an entry of its own ahead of the manager. With 10 entries before the
            // run, before becomes 11 and the comparison starts at the manager's title.
            const qsizetype before = answerer_.Shown().size() + (options ? 1 : 0);
            Run(item);
            EXPECT_EQ(answerer_.Shown().mid(before).join('|').toStdString(),
                      (manager + '|' + refused).toStdString());
            EXPECT_EQ(answerer_.Unanswered(), 0);
            EXPECT_TRUE(ReadFile(archive) == stored) << "the archive file was written";
        }
    }
    EXPECT_FALSE(QFile::exists(LockFile()));
}

TEST_F(ArchiveCommandsTest, AnOpenArchiveRefusesTheMailsToSupportBeforeTheirWindows)
{
    // The address is put in place for the support mails and emptied again after the loop, so it
    // does not carry over to later tests.
    SetSupportAddressForTesting("support@example.com");
    ConfigureAccount();
    const QString archive = OpenAnArchive();
    ASSERT_TRUE(window_->ArchivedDatabaseOpen);
    const QByteArray stored = ReadFile(archive);

    for (const char* item : {"tbiMenuIdeas", "tbiMenuFeatureRequest", "tbiEmailOrdersDatabase"}) {
        SCOPED_TRACE(item);
        // Were the mail window opened: its mail sent and logged.
        answerer_.AnswerWith([](QDialog& Dialog) {
            if (auto* mail = dynamic_cast<TfrmSupportMail*>(&Dialog))
                return LogAsSent("To support", mail);
            return int(mrOK);
        });
        const qsizetype before = answerer_.Shown().size();
        Run(item);
        // The refusal must be the sole entry: a mail window opening first would add its own.
        EXPECT_EQ(answerer_.Shown().mid(before).join('|').toStdString(),
                  "The archived database is open for viewing only, so nothing in it can be "
                  "changed.");
        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_TRUE(ReadFile(archive) == stored) << "the archive file was written";
    }
    SetSupportAddressForTesting({});
    EXPECT_EQ(RowCount("EmailStore"), 0);
}

} // namespace
