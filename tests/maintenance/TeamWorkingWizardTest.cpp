/*
 * Clicks through the team working wizard as a user would and checks what it leaves behind: the
 * page shown, the status labels, the settings, the connection and the files in a shared folder.
 * The base fixture builds the wizard with hooks that count saves and restarts, and its helpers
 * lead from the first page through the folder dialog to the end of the database tests. Answers to
 * dialogs are queued before the click that opens them, in the order the dialogs appear. Two
 * derived fixtures prepare the PDF page and the numbering page. Cases in a loop share one wizard
 * and one shared folder, so each loop puts back the state that the case before has changed.
 */
#include "core/uFileLock.h"
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "DatabaseTest.h"
#include "IniFile.h"
#include "maintenance/uSharedPdfFolder.h"
#include "maintenance/uTeamWorkingWizard.h"
#include "StepSizes.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

// None leaves both radio buttons alone, to provoke the wizard's request for a selection.
enum class TChoice { None, Server, Client };

class TeamWorkingWizardTest : public DatabaseTest {
protected:
    // The base class goes first because the folders and the numbering file written here lie in the
    // environment it prepares.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be looked up here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir().mkpath(Shared()));
        ASSERT_TRUE(QDir().mkpath(PdfFolder));
        // With no PDF saving and no generated numbers, passing the database tests leads straight
        // to the last page. Tests that want the PDF or numbering page change these values before
        // running the database tests.
        settings_.AutoSaveOrderPDF = false;
        // The tests reload the numbering, which says whether numbers are generated.
        WriteNumbering(false, false, 12);
        // The hooks capture the fixture, which outlives the wizard. Saving reports success here,
        // so the tests see how often it was asked for and not how a failed save is handled.
        wizard_ = std::make_unique<TfrmTeamWorkingWizard>(settings_, link_,
                                                          TTeamWorkingHooks{.SaveSettings =
                                                                                [this] {
                                                                                    ++saves_;
                                                                                    return true;
                                                                                },
                                                                            .RestartDeferredStart =
                                                                                [this] {
                                                                                    ++restarts_;
                                                                                }});
        wizard_->show();
    }
    void TearDown() override
    {
        // The wizard goes before the base class takes down the environment that the wizard works
        // on.
        wizard_.reset();
        DatabaseTest::TearDown();
    }

    QString Shared() const { return TempPath("share/"); }
    // The data folder's numbering file.
    static void WriteNumbering(bool OrderNumbers, bool QuoteNumbers, int Next)
    {
        // Default settings are enough to name the file, which lets this helper be static.
        // WriteNumbering(true, false, 42) writes 1, 0 and 42 for the three keys, and replaces what
        // an earlier call wrote.
        WriteFile(OrderNumberingFileName(TSettings()),
                  QString("[Order Settings]\r\nGenerateInternalOrderNo=%1\r\n"
                          "GenerateQuoteNo=%2\r\nNextInternalOrderNo=%3\r\n")
                      .arg(int(OrderNumbers))
                      .arg(int(QuoteNumbers))
                      .arg(Next)
                      .toUtf8());
    }
    QString SharedDatabase() const { return Shared() + "TarnwellQuillmark.mdb"; }
    // Pages are compared by object name, so a test does not depend on their index in the stack.
    QString Page() const { return wizard_->pgcWizard->currentWidget()->objectName(); }
    QString Step() const { return wizard_->lblPageNo->text(); }

    // From the first page to the folder selection with that choice.
    void Start(TChoice Choice)
    {
        // The wizard must be on its first page, so tests that come here more than once call
        // FormShow before.
        wizard_->btnIntroductionNext->click();
        // For None to count as no choice, neither button may still be checked from an earlier run;
        // the loops rely on FormShow for that.
        if (Choice != TChoice::None)
            (Choice == TChoice::Server ? wizard_->optServer : wizard_->optClient)->setChecked(true);
        wizard_->btnServerClientNext->click();
    }
    // The folder dialog answered with Folder, then the windows that follow with Then.
    void Choose(const QString& Folder, std::initializer_list<int> Then = {})
    {
        // This handler is queued before the answers in Then, because the folder dialog opens
        // before any message about the folder.
        answerer_.AnswerWith([Folder](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            EXPECT_NE(files, nullptr);
            // Another kind of dialog is rejected after the failure is noted, so that the click
            // below can still return.
            if (!files)
                return int(QDialog::Rejected);
            EXPECT_EQ(files->windowTitle(), "Select Database Shared Folder");
            // As the dialog gives it: without the trailing "/".
            files->selectFile(Folder.endsWith('/') ? Folder.chopped(1) : Folder);
            return int(QDialog::Accepted);
        });
        // One answer is needed for each window that follows. {mrOK} closes a single message about
        // the chosen folder, and the empty default expects no message.
        for (const int answer : Then)
            answerer_.Answer(answer);
        wizard_->btnDatabaseFolderName->click();
    }
    // The labels come in the order in which the tests run, so a list shows where a run stopped.
    // Index 3 belongs to copying the database into the folder, which reads "N/A" for a client.
    QStringList DatabaseStatuses() const
    {
        QStringList statuses;
        for (QLabel* status : wizard_->lblDatabaseTestStatus)
            statuses << status->text();
        return statuses;
    }
    // Three entries: making the folder, saving a test PDF in it and transferring the existing
    // PDFs.
    QStringList PdfStatuses() const
    {
        QStringList statuses;
        for (QLabel* status : wizard_->lblPDFTestStatus)
            statuses << status->text();
        return statuses;
    }
    // The database tests of Choice into the shared folder, all passing; Replace answers the
    // question about a database already there.
    void PassDatabaseTests(TChoice Choice = TChoice::Server, bool Replace = false)
    {
        Start(Choice);
        Choose(Shared());
        // The question about replacing comes before the closing message, so its answer has to be
        // queued first. Replace must be true exactly when the folder already holds a database, or
        // the answers no longer match the windows.
        if (Replace)
            answerer_.Answer(mrYes);
        answerer_.Answer(mrOK);
        wizard_->btnDatabaseSelectionNext->click();
        // On a string list contains compares whole entries, so the full message must match. A
        // failure here returns only from this helper, and the calling test goes on.
        ASSERT_TRUE(answerer_.Shown().contains("The Database Access Tests have completed "
                                               "successfully!"))
            << answerer_.Shown().join('|').toStdString();
    }
    // A database of a colleague's in the shared folder, with a category of theirs.
    void ColleaguesDatabase()
    {
        // The starter database has no category called Colleague, so finding that name later shows
        // that this file was kept and not replaced.
        ASSERT_TRUE(CreateStarterDatabase(SharedDatabase()));
        // A named connection of its own leaves the application's default connection untouched.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "colleague");
        {
            db.setDatabaseName(SharedDatabase());
            ASSERT_TRUE(db.open());
            QSqlQuery(db).exec("INSERT INTO Categories (CategoryName) VALUES ('Colleague')");
            db.close();
        }
        // Qt wants no handle left on a connection when it is removed, so the variable is emptied
        // first. The query was a temporary and is already gone.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("colleague");
    }

    // The order of these members matters: link_ is built from settings_, and the wizard is given
    // both, so they must be created before it and destroyed after it.
    TSettings settings_;
    TDatabaseLink link_{settings_};
    std::unique_ptr<TfrmTeamWorkingWizard> wizard_;
    // Both counters run on through all cases of a test unless the test sets them back itself.
    int saves_ = 0;
    // Counts how often the wizard asked for the deferred start, which it does on finishing or when
    // it is left after the database has moved.
    int restarts_ = 0;
};

TEST_F(TeamWorkingWizardTest, ServerAndClientChoicesLeadToTheFolderSelection)
{
    struct TCase {
        TChoice Choice;
        const char* Page;
        const char* Shown; // the message, or the selection page's opening words
    };
    const TCase cases[] = {
        {TChoice::Server, "tabDatabaseSelection", "Please select the Shared Folder you wish to"},
        {TChoice::Client, "tabDatabaseSelection", "Please select the Shared Folder that the"},
        {TChoice::None, "tabServerClient",
         "Please make a selection before preceeding with the Wizard."},
    };
    for (const TCase& c : cases) {
        // Takes the wizard back to step 1 and clears the choice. The case without a choice comes
        // last, so it also shows that the Client button of the case before is no longer checked.
        wizard_->FormShow();
        EXPECT_EQ(Step(), "Step 1 of 6");
        // The message opens inside the click made by Start, so its answer must already be waiting.
        if (c.Choice == TChoice::None)
            answerer_.Answer(mrOK);
        Start(c.Choice);
        EXPECT_EQ(Page(), c.Page);
        if (c.Choice == TChoice::None) {
            EXPECT_EQ(answerer_.Shown().constLast(), c.Shown);
            EXPECT_EQ(Step(), "Step 2 of 6");
            continue;
        }
        // Arriving on the page shows where the database is now, but Next stays disabled until a
        // folder has been chosen, and the test panel stays hidden until the tests run.
        EXPECT_EQ(Step(), "Step 3 of 6");
        EXPECT_TRUE(wizard_->lblDatabaseSelectionText->text().startsWith(c.Shown));
        EXPECT_EQ(wizard_->txtCurrentDatabaseFolder->text(), DatabasePath());
        EXPECT_FALSE(wizard_->btnDatabaseSelectionNext->isEnabled());
        EXPECT_FALSE(wizard_->panDatabaseTest->isVisible());
    }
}

TEST_F(TeamWorkingWizardTest, TellMeMorePagesLeadBackToTheChoice)
{
    wizard_->btnIntroductionNext->click();
    // The first entry fixes the element type, so the second can be a plain braced list.
    for (auto [link, back, page] :
         {std::tuple{wizard_->lnkServerInfo, wizard_->btnServerInfoBack, "tabServerInfo"},
          {wizard_->lnkClientInfo, wizard_->btnClientInfoBack, "tabClientInfo"}}) {
        link->click();
        EXPECT_EQ(Page(), page);
        back->click();
        EXPECT_EQ(Page(), "tabServerClient");
    }
    wizard_->btnServerClientBack->click();
    EXPECT_EQ(Page(), "tabIntroduction");
}

TEST_F(TeamWorkingWizardTest, FolderChoicesAreCheckedAgainstTheChoice)
{
    // The database's own folder under another spelling and through a link.
    const QString otherSpelling = DataFolder + "../data/";
    // Comparing the paths as text would miss both this link and the "../data/" spelling, so these
    // cases pass only if the wizard recognises the folder itself.
    ASSERT_TRUE(QFile::link(QDir(DataFolder).absolutePath(), TempPath("linked")));
    struct TCase {
        TChoice Choice;
        QString Folder;
        const char* Message; // nullptr: none
        bool NextEnabled;
    };
    // The same folder is treated differently by choice: a server must pick another one, while a
    // client may go on with its present database. The shared folder is still empty here, which
    // refuses a client but suits a server.
    const TCase cases[] = {
        {TChoice::Server, otherSpelling,
         "You have selected the same Folder that your PROGRAM_NAME Database is currently "
         "located in.  Please choose a different Folder for the Shared Folder.",
         false},
        {TChoice::Client, TempPath("linked"),
         "You have selected the same Folder that your PROGRAM_NAME Database is currently "
         "located in.  Your Shared Folder will not be changed.",
         true},
        {TChoice::Client, Shared(),
         "PROGRAM_NAME was unable to find an Orders Database in the Folder you have selected.  "
         "Please check the Shared Folder location of the Database you wish to use.",
         false},
        {TChoice::Server, Shared(), nullptr, true},
        {TChoice::Server, TempPath("missing"), nullptr, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Folder.toStdString());
        wizard_->FormShow();
        Start(c.Choice);
        // The list of shown windows grows over all cases, so each case counts from where it began.
        const int shownBefore = int(answerer_.Shown().size());
        Choose(c.Folder,
               c.Message ? std::initializer_list<int>{mrOK} : std::initializer_list<int>{});
        // The folder dialog, and the message when there is one.
        ASSERT_EQ(int(answerer_.Shown().size()), shownBefore + (c.Message ? 2 : 1));
        if (c.Message) {
            // The expected texts carry PROGRAM_NAME as a placeholder, and the wizard shows the
            // program's name in its place.
            EXPECT_EQ(answerer_.Shown().constLast().toStdString(),
                      QString(c.Message).replace("PROGRAM_NAME", "Quillmark").toStdString());
        }
        EXPECT_EQ(wizard_->btnDatabaseSelectionNext->isEnabled(), c.NextEnabled);
        // Only a folder refused with a message is cleared from the box. The missing folder gives
        // no message, so its name stays visible although Next is disabled.
        const bool refused = c.Message && !c.NextEnabled;
        EXPECT_EQ(wizard_->txtDatabaseFolderName->text().isEmpty(), refused);
    }
}

TEST_F(TeamWorkingWizardTest, PassingTestsMoveTheDatabaseAndChooseTheNextPage)
{
    struct TCase {
        bool AutoSavePdf;
        bool OrderNumbers;
        bool QuoteNumbers;
        const char* Page;
        const char* Step;
    };
    // The wizard goes to the first page that applies. The first case has numbers to share as well
    // but stops at the PDF page; without PDF saving, either kind of generated number is enough for
    // step 5, and with neither it goes on to step 6.
    const TCase cases[] = {
        {true, true, true, "tabPDFFolder", "Step 4 of 6"},
        {false, true, false, "tabAutonumber", "Step 5 of 6"},
        {false, false, true, "tabAutonumber", "Step 5 of 6"},
        {false, false, false, "tabComplete", "Step 6 of 6"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page);
        // The case before left the program on the shared copy. Without going back to the local
        // database, the next case would have nothing left to move.
        DatabaseLocation = DatabasePath();
        ASSERT_TRUE(dmOrders->Connect(DatabasePath()));
        settings_.SharedDatabase = false;
        settings_.AutoSaveOrderPDF = c.AutoSavePdf;
        WriteNumbering(c.OrderNumbers, c.QuoteNumbers, 42);
        // A stale value that differs from the 42 in the file, so finding 42 afterwards proves that
        // the numbering was read again.
        settings_.NextInternalOrderNo = 999;
        wizard_->FormShow();
        // The shared copy of the case before is replaced.
        PassDatabaseTests(TChoice::Server, QFile::exists(SharedDatabase()));
        EXPECT_EQ(DatabaseStatuses(), QStringList(7, "Passed"));
        EXPECT_EQ(Page(), c.Page);
        EXPECT_EQ(Step(), c.Step);
        EXPECT_FALSE(wizard_->panDatabaseTest->isVisible());
        EXPECT_FALSE(wizard_->TestsRunning);
        EXPECT_EQ(settings_.NextInternalOrderNo, 42);
    }
    // Once the database has moved there is no way back.
    for (QPushButton* back :
         {wizard_->btnPDFFolderBack, wizard_->btnAutonumberBack, wizard_->btnCompleteBack})
        EXPECT_FALSE(back->isEnabled());
    // From here on the state after the last case is checked. The save counter was never set back,
    // so 4 means one save for each of the four cases.
    EXPECT_TRUE(settings_.SharedDatabase);
    EXPECT_EQ(saves_, 4);
    EXPECT_EQ(DatabaseLocation, SharedDatabase());
    EXPECT_EQ(wizard_->SharedDatabasePath, SharedDatabase());
    EXPECT_EQ(link_.ConnectionPath, SharedDatabase());
    EXPECT_EQ(DatabaseBackupLocation, Shared() + "BackupDatabases");
    EXPECT_TRUE(settings_.SharedDatabaseBackup);
    EXPECT_TRUE(QFileInfo(Shared() + "BackupDatabases").isDir());
    // The file written to try out the folder has to be removed again.
    EXPECT_FALSE(QFile::exists(Shared() + "test.txt"));
    // The connection is on the shared copy, which holds no test table.
    EXPECT_EQ(Db().databaseName().contains("share/TarnwellQuillmark.mdb"), true);
    EXPECT_FALSE(Db().tables().contains("TestTable"));
}

TEST_F(TeamWorkingWizardTest, TheSharedCopyAndBackupFolderAreWritableByTheGroup)
{
    // Colleagues sharing a folder give their group write access through their umask.
    const mode_t userMask = ::umask(002);
    // A shared_ptr calls its deleter even for a null pointer, so the old mask comes back however
    // the test ends, also when an ASSERT returns early. The mask belongs to the whole process and
    // would otherwise affect later tests.
    const std::shared_ptr<void> restore(nullptr, [userMask](void*) { ::umask(userMask); });
    // The source is 0644, without group write access. A copy that merely took over these
    // permissions would fail the check below.
    ASSERT_TRUE(
        QFile::setPermissions(DatabasePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    PassDatabaseTests();
    // Written by the group, never by others: what the umask gives a new file.
    const auto writers = QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Masking with both write bits and comparing with the group's bit alone checks two things at
    // once: the group may write and others may not.
    for (const QString& made : {SharedDatabase(), Shared() + "BackupDatabases"})
        EXPECT_EQ(QFile::permissions(made) & writers, QFileDevice::WriteGroup)
            << made.toStdString();
}

// Root writes whatever the permissions say, so this runs as an ordinary user (scripts/test
// runs it so when the suite runs as root).
TEST_F(TeamWorkingWizardTest, AColleaguesDatabaseThisUserCannotWriteIsNamedWhenTheTestsFail)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    ColleaguesDatabase();
    // Mode 0444 denies writing even to the owner. The test user owns this file, so this gives the
    // same refusal as a file belonging to somebody else.
    ASSERT_TRUE(QFile::setPermissions(SharedDatabase(), QFileDevice::ReadOwner |
                                                            QFileDevice::ReadGroup |
                                                            QFileDevice::ReadOther));
    Start(TChoice::Client);
    Choose(Shared());
    answerer_.Answer(mrOK);
    wizard_->btnDatabaseSelectionNext->click();
    ASSERT_FALSE(answerer_.Shown().isEmpty());
    const QString message = answerer_.Shown().constLast();
    EXPECT_TRUE(message.startsWith("A problem occurred while attempting the Database Access "
                                   "Tests.  Please check the Permissions on your Shared "
                                   "Database Folder"))
        << message.toStdString();
    // The path of the file comes last in the message, after a blank line, so the user can see
    // which file needs other permissions.
    EXPECT_TRUE(message.endsWith("reattempt the tests.\r\n\r\n" + SharedDatabase()))
        << message.toStdString();
}

TEST_F(TeamWorkingWizardTest, AFailedTestStopsTheRunAndLeavesNextForAnotherAttempt)
{
    const QString notTested = "Not Tested";
    struct TCase {
        const char* Name;
        TChoice Choice;
        // An ASSERT inside such a function leaves only that function; the loop carries on with the
        // case.
        std::function<void()> Prepare; // after the folder was chosen
        QStringList Statuses;
        // True only when the backup folder fails, as that is the last of the seven tests and the
        // connection has been moved before it.
        bool Moved; // the connection went to the shared folder
    };
    const TCase cases[] = {
        {"the folder went away",
         TChoice::Server,
         [this] { ASSERT_TRUE(QDir(Shared()).removeRecursively()); },
         {"Failed", notTested, notTested, notTested, notTested, notTested, notTested},
         false},
        {"the folder went away (client)",
         TChoice::Client,
         [this] { ASSERT_TRUE(QDir(Shared()).removeRecursively()); },
         {"Failed", notTested, notTested, "N/A", notTested, notTested, notTested},
         false},
        {"a colleague's database kept",
         TChoice::Server,
         [this] { ColleaguesDatabase(); },
         {"Passed", "Passed", "Passed", "Failed", notTested, notTested, notTested},
         false},
        {"an empty file of the database's name",
         TChoice::Client,
         [this] { WriteFile(SharedDatabase(), {}); },
         {"Passed", "Passed", "Passed", "N/A", "Failed", notTested, notTested},
         false},
        {"another file of the database's name",
         TChoice::Client,
         [this] { WriteFile(SharedDatabase(), QByteArray(4096, 'q')); },
         {"Passed", "Passed", "Passed", "N/A", "Failed", notTested, notTested},
         false},
        {"a file where the backup folder goes",
         TChoice::Server,
         [this] { WriteFile(Shared() + "BackupDatabases", "x"); },
         {"Passed", "Passed", "Passed", "Passed", "Passed", "Passed", "Failed"},
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case begins with an empty shared folder, whatever files the case before put there.
        ASSERT_TRUE(QDir(Shared()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(Shared()));
        // A client can choose only a folder in which a database file is found, so an empty file
        // stands there while the folder is chosen. It is removed again before Prepare sets up the
        // real situation.
        if (c.Choice == TChoice::Client)
            WriteFile(SharedDatabase(), {});
        DatabaseLocation = DatabasePath();
        ASSERT_TRUE(dmOrders->Connect(DatabasePath()));
        wizard_->FormShow();
        Start(c.Choice);
        Choose(Shared());
        QFile::remove(SharedDatabase());
        c.Prepare();
        // Read after Prepare, so the later comparison shows whether the run itself touched the
        // file.
        const QByteArray sharedBefore = ReadFile(SharedDatabase());
        // Only a server is asked about replacing a database. Of these cases just the colleague's
        // database brings up the question, and No makes the fourth test fail.
        if (QFile::exists(SharedDatabase()) && c.Choice == TChoice::Server)
            answerer_.Answer(mrNo);
        answerer_.Answer(mrOK);
        wizard_->btnDatabaseSelectionNext->click();

        EXPECT_EQ(DatabaseStatuses(), c.Statuses);
        EXPECT_TRUE(answerer_.Shown().constLast().startsWith(
            "A problem occurred while attempting the Database Access Tests."));
        // The user stays on the page with both buttons enabled, so the cause can be put right and
        // the tests run again.
        EXPECT_EQ(Page(), "tabDatabaseSelection");
        EXPECT_TRUE(wizard_->btnDatabaseSelectionNext->isEnabled());
        EXPECT_TRUE(wizard_->btnDatabaseSelectionBack->isEnabled());
        EXPECT_FALSE(wizard_->TestsRunning);
        // Even when the connection has already moved, a failed run neither marks the database as
        // shared nor saves the settings.
        EXPECT_FALSE(settings_.SharedDatabase);
        EXPECT_EQ(saves_, 0);
        if (!c.Moved) {
            EXPECT_EQ(ReadFile(SharedDatabase()), sharedBefore) << "the file in the folder changed";
        }
        EXPECT_EQ(DatabaseLocation, c.Moved ? SharedDatabase() : DatabasePath());
        EXPECT_TRUE(Db().isOpen());
        // Leaving the wizard now: the window must reload only when the database moved.
        answerer_.Answer(mrYes);
        wizard_->reject();
        EXPECT_EQ(restarts_, c.Moved ? 1 : 0);
        // The counter is set back and the window shown again, because leaving the wizard has
        // hidden it and the next case starts from an open one.
        restarts_ = 0;
        wizard_->show();
    }
}

TEST_F(TeamWorkingWizardTest, ADatabaseInTheFolderIsReplacedOnlyWhenTheUserSaysSo)
{
    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        // Holds when the file was removed and also when there was none, as in the first round.
        ASSERT_TRUE(QFile::remove(SharedDatabase()) || !QFile::exists(SharedDatabase()));
        ColleaguesDatabase();
        wizard_->FormShow();
        Start(TChoice::Server);
        Choose(Shared());
        answerer_.Answer(answer);
        answerer_.Answer(mrOK);
        wizard_->btnDatabaseSelectionNext->click();
        // The message about the outcome comes after the question, so the question is the last but
        // one of the windows shown.
        const QString question = answerer_.Shown().at(answerer_.Shown().size() - 2);
        EXPECT_EQ(question, "The Folder you have selected already contains a Quillmark "
                            "Database:\r\n\r\n" +
                                SharedDatabase() +
                                "\r\n\r\nDo you wish to replace it with your Database?");
        // The colleague's category survives exactly when the answer was No. After Yes the file
        // holds this user's own data, and the fourth test reads "Passed".
        EXPECT_EQ(CategoriesIn(SharedDatabase()).contains("Colleague"), answer == mrNo);
        EXPECT_EQ(wizard_->lblDatabaseTestStatus[3]->text(), answer == mrNo ? "Failed" : "Passed");
        // After Yes the connection is on the shared copy, so it is put back on the local database.
        DatabaseLocation = DatabasePath();
        ASSERT_TRUE(dmOrders->Connect(DatabasePath()));
    }
}

TEST_F(TeamWorkingWizardTest, AFailedLinkUpdatePutsTheConnectionAndTheNamesBack)
{
    Start(TChoice::Client);
    // Choosing the folder asks only for a file of the right name, so 4096 bytes that are no
    // database are accepted there and fail only when the link is updated.
    WriteFile(SharedDatabase(), QByteArray(4096, 'q'));
    Choose(Shared());
    // A recognisable value shows that the earlier path is put back, not emptied or left at the new
    // one.
    wizard_->SharedDatabasePath = "earlier";
    // Called directly, so that this one step is tried without the tests that normally run before
    // it.
    EXPECT_FALSE(wizard_->TestUpdateDatabaseLink());
    EXPECT_EQ(DatabaseLocation, DatabasePath());
    EXPECT_EQ(wizard_->SharedDatabasePath, "earlier");
    EXPECT_EQ(link_.ConnectionPath, DatabasePath());
    EXPECT_TRUE(Db().isOpen());
    // A query shows that the restored connection really reads the local database, which being open
    // alone would not prove.
    EXPECT_EQ(Scalar("select count(*) from Categories").toInt(), 1);
    // Nothing moved: leaving the wizard does not restart the start.
    answerer_.Answer(mrYes);
    wizard_->reject();
    EXPECT_EQ(restarts_, 0);
}

TEST_F(TeamWorkingWizardTest, ClosingFollowsTheRules)
{
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        std::optional<int> Answer; // the question's answer; none: no question
        bool Closes;
    };
    // While tests run, closing is refused without a question; once the wizard is completed it
    // closes without one. Otherwise the answer decides.
    const TCase cases[] = {
        {"tests running", [this] { wizard_->TestsRunning = true; }, {}, false},
        {"completed", [this] { wizard_->Completed = true; }, {}, true},
        {"answered No", [] {}, mrNo, false},
        {"answered Yes", [] {}, mrYes, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        wizard_->show();
        // Must come before Prepare: the flags set by the first two cases have to be cleared, or
        // the later cases would never get to the question.
        wizard_->FormShow();
        c.Prepare();
        if (c.Answer)
            answerer_.Answer(*c.Answer);
        const int shown = int(answerer_.Shown().size());
        wizard_->close();
        EXPECT_EQ(wizard_->isVisible(), !c.Closes);
        // The count also catches a question that appears where none is expected.
        EXPECT_EQ(int(answerer_.Shown().size()), shown + (c.Answer ? 1 : 0));
        if (c.Answer) {
            EXPECT_EQ(answerer_.Shown().constLast(),
                      "Are you sure you want to close the Networking and Sharing Wizard?");
        }
    }
    // The first page's Cancel asks the same.
    wizard_->show();
    answerer_.Answer(mrYes);
    wizard_->btnIntroductionCancel->click();
    EXPECT_FALSE(wizard_->isVisible());
    EXPECT_EQ(wizard_->result(), mrCancel);
    // None of these ways out had moved the database, so the deferred start was never asked for.
    EXPECT_EQ(restarts_, 0);
}

TEST_F(TeamWorkingWizardTest, FinishRestartsTheDeferredStart)
{
    PassDatabaseTests();
    EXPECT_EQ(Page(), "tabComplete");
    // Reaching the last page marks the wizard as completed, so Finish closes it without the
    // question about closing.
    EXPECT_TRUE(wizard_->Completed);
    wizard_->btnFinish->click();
    EXPECT_FALSE(wizard_->isVisible());
    EXPECT_EQ(wizard_->result(), mrYes);
    EXPECT_EQ(restarts_, 1);
}

// Every page, the test panels as they run and the messages at their ends among them.
TEST_F(TeamWorkingWizardTest, EveryPageShowsAtTheWizardsOneSize)
{
    // Both settings are needed to pass through every page: PDF saving brings up the PDF page, and
    // generated order numbers bring up the numbering page.
    settings_.AutoSaveOrderPDF = true;
    WriteNumbering(true, false, 12);
    TStepSizes sizes;
    const auto record = [&] {
        sizes.Record(*wizard_);
    };
    // Records while the message is open, since the test panel is visible only then and is hidden
    // again after the click. The handler has to be queued before the click that starts the tests.
    const auto recordAtMessage = [&] {
        answerer_.AnswerWith([&](QDialog&) {
            record();
            return int(mrOK);
        });
    };
    record();
    wizard_->btnIntroductionNext->click();
    record();
    for (auto [link, back] : {std::pair{wizard_->lnkServerInfo, wizard_->btnServerInfoBack},
                              {wizard_->lnkClientInfo, wizard_->btnClientInfoBack}}) {
        link->click();
        record();
        back->click();
    }
    wizard_->optServer->setChecked(true);
    wizard_->btnServerClientNext->click();
    record();
    Choose(Shared());
    record();
    recordAtMessage();
    wizard_->btnDatabaseSelectionNext->click();
    ASSERT_EQ(Page(), "tabPDFFolder");
    record();
    wizard_->optSharedPDF->setChecked(true);
    recordAtMessage();
    wizard_->btnPDFFolderNext->click();
    ASSERT_EQ(Page(), "tabAutonumber");
    record();
    wizard_->optPOServer->setChecked(true);
    wizard_->btnAutonumberNext->click();
    ASSERT_EQ(Page(), "tabComplete");
    record();
    EXPECT_TRUE(sizes.AllAlike());
    // No answer may be left over. This shows that both messages really appeared and that their
    // sizes were recorded.
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

// Starts each test on the PDF page, with the database already moved and PDFs waiting in the old
// folder.
class TeamWorkingPdfPageTest : public TeamWorkingWizardTest {
protected:
    void SetUp() override
    {
        TeamWorkingWizardTest::SetUp();
        if (HasFatalFailure())
            return;
        settings_.AutoSaveOrderPDF = true;
        WriteFile(PdfFolder + "W-00001 Order.pdf", "order");
        // A file in a subfolder, to show later that only the PDFs directly in the folder are
        // transferred.
        WriteFile(PdfFolder + "Archive/W-00001 Order 1.pdf", "archived");
        // PdfFolder is global and changes when the tests on this page pass, so the old folder is
        // remembered before that.
        oldPdfFolder_ = PdfFolder;
        PassDatabaseTests();
        ASSERT_EQ(Page(), "tabPDFFolder");
    }
    QString SharedPdfs() const { return Shared() + "Quillmark/"; }
    // Next on the PDF page, the tests' message answered.
    void Next()
    {
        // Meant for the shared option, whose tests end with one message. Keeping the local folder
        // runs no tests and would leave this answer unused.
        answerer_.Answer(mrOK);
        wizard_->btnPDFFolderNext->click();
    }

    QString oldPdfFolder_;
};

TEST_F(TeamWorkingPdfPageTest, SharedPdfsMoveThePdfFolderAndItsFiles)
{
    EXPECT_EQ(wizard_->txtCurrentPDFFolder->text(), oldPdfFolder_);
    EXPECT_EQ(Step(), "Step 4 of 6");
    // Neither option is checked yet, so Next only shows a message and stays on the page.
    answerer_.Answer(mrOK);
    wizard_->btnPDFFolderNext->click();
    EXPECT_EQ(answerer_.Shown().constLast(), "Please select an Option before continuing.");
    EXPECT_EQ(Page(), "tabPDFFolder");

    QStringList saved;
    // The test PDF is deleted before the click returns, so this hook is the only evidence that it
    // was written. It refers to the local list and must be cleared before the test ends.
    TestPdfSavedHook = [&saved](const QString& File) {
        saved << File;
    };
    wizard_->optSharedPDF->setChecked(true);
    Next();
    TestPdfSavedHook = {};
    EXPECT_EQ(answerer_.Shown().constLast(),
              "The Shared Customer Order PDF Folder Tests have completed successfully!");
    EXPECT_EQ(PdfStatuses(), QStringList(3, "Passed"));
    EXPECT_EQ(saved, QStringList{SharedPdfs() + "TestPDF.pdf"});
    EXPECT_FALSE(QFile::exists(SharedPdfs() + "TestPDF.pdf"));
    EXPECT_EQ(PdfFolder, SharedPdfs());
    EXPECT_EQ(wizard_->OldPdfFolder, oldPdfFolder_);
    EXPECT_EQ(wizard_->NewPdfFolder, SharedPdfs());
    EXPECT_EQ(ReadFile(SharedPdfs() + "W-00001 Order.pdf"), "order");
    // The Archive subfolder stays behind in the old folder.
    EXPECT_FALSE(QFile::exists(SharedPdfs() + "Archive"));
    EXPECT_FALSE(wizard_->panPDFFolderTests->isVisible());
    EXPECT_EQ(Page(), "tabComplete");
}

TEST_F(TeamWorkingPdfPageTest, UntickedTransferIsNotApplicable)
{
    wizard_->optSharedPDF->setChecked(true);
    wizard_->chkTransferOrderPDF->setChecked(false);
    Next();
    // Leaving out the transfer does not count as a failure: the PDF folder still moves, but
    // without the existing files.
    EXPECT_EQ(PdfStatuses(), (QStringList{"Passed", "Passed", "N/A"}));
    EXPECT_EQ(PdfFolder, SharedPdfs());
    EXPECT_FALSE(QFile::exists(SharedPdfs() + "W-00001 Order.pdf"));
}

TEST_F(TeamWorkingPdfPageTest, FailedTestsKeepThePdfFolder)
{
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        QStringList Statuses;
    };
    // A plain file in the way stops the folder from being made. A non-empty directory named
    // TestPDF.pdf lets the folder test pass but cannot be written as a file, so the second test
    // fails.
    const TCase cases[] = {
        {"a file where the folder goes",
         [this] { WriteFile(Shared() + "Quillmark", "x"); },
         {"Failed", "Not Tested", "Not Tested"}},
        {"the test PDF cannot be written",
         [this] { ASSERT_TRUE(QDir().mkpath(SharedPdfs() + "TestPDF.pdf/in-the-way")); },
         {"Passed", "Failed", "Not Tested"}},
    };
    wizard_->optSharedPDF->setChecked(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare();
        Next();
        EXPECT_EQ(PdfStatuses(), c.Statuses);
        EXPECT_TRUE(answerer_.Shown().constLast().startsWith(
            "A problem occurred while attempting the Shared Customer Order PDF Folder Tests."));
        EXPECT_EQ(PdfFolder, oldPdfFolder_);
        EXPECT_EQ(Page(), "tabPDFFolder");
        EXPECT_TRUE(wizard_->btnPDFFolderNext->isEnabled());
        // Back stays disabled even after a failure, because the database was moved before this
        // page was reached.
        EXPECT_FALSE(wizard_->btnPDFFolderBack->isEnabled());
        EXPECT_FALSE(wizard_->TestsRunning);
        // Clears away the plain file of the first case, so that the second can make a folder of
        // the same name.
        QFile::remove(Shared() + "Quillmark");
    }
}

TEST_F(TeamWorkingPdfPageTest, ASecondAttemptTransfersFromTheFirstFolder)
{
    wizard_->optSharedPDF->setChecked(true);
    // A first attempt that stopped after the saving test had moved the PDF folder.
    wizard_->TestCreatePdfFolder();
    ASSERT_TRUE(wizard_->TestPdfSaving());
    ASSERT_EQ(PdfFolder, SharedPdfs());
    Next();
    EXPECT_EQ(PdfStatuses(), QStringList(3, "Passed"));
    // If the second attempt took its source from PdfFolder, that would now be the shared folder
    // itself and the old PDFs would be left behind.
    EXPECT_EQ(wizard_->OldPdfFolder, oldPdfFolder_);
    EXPECT_EQ(ReadFile(SharedPdfs() + "W-00001 Order.pdf"), "order");
}

TEST_F(TeamWorkingPdfPageTest, KeepingThePdfFolderGoesOn)
{
    // Generated quote numbers make the numbering page the next one, in place of the last page.
    WriteNumbering(false, true, 12);
    wizard_->optLocalPDF->setChecked(true);
    wizard_->btnPDFFolderNext->click();
    EXPECT_EQ(PdfFolder, oldPdfFolder_);
    EXPECT_EQ(Page(), "tabAutonumber");
}

class TeamWorkingNumberingTest : public TeamWorkingWizardTest {
protected:
    void SetUp() override
    {
        TeamWorkingWizardTest::SetUp();
        if (HasFatalFailure())
            return;
        // Replaces the file of the base fixture. Order numbers are now generated, so the database
        // tests lead to the numbering page, and 12 is the number to look for in the shared file.
        WriteNumbering(true, false, 12);
    }
    // The numbering file of the shared folder: the data folder's under the same name.
    QString SharedNumbering() const
    {
        return Shared() + QFileInfo(OrderNumberingFileName(TSettings())).fileName();
    }
};

TEST_F(TeamWorkingNumberingTest, SharedOrSeparateNumbers)
{
    // Separate numbers come first: the page must still read "Not Shared" when the second round
    // begins, and the state after the loop is that of shared numbers.
    for (const bool share : {false, true}) {
        SCOPED_TRACE(share);
        wizard_->FormShow();
        PassDatabaseTests(TChoice::Server, QFile::exists(SharedDatabase()));
        ASSERT_EQ(Page(), "tabAutonumber");
        EXPECT_EQ(wizard_->txtCurrentPONumberFolder->text(), "Not Shared");
        (share ? wizard_->optPOServer : wizard_->optPOClient)->setChecked(true);
        wizard_->btnAutonumberNext->click();
        EXPECT_EQ(settings_.UseSharedPONumbers, share);
        EXPECT_EQ(Page(), "tabComplete");
        EXPECT_EQ(Step(), "Step 6 of 6");
        // Goes back to the local database, so that the second round can move it again.
        DatabaseLocation = DatabasePath();
        ASSERT_TRUE(dmOrders->Connect(DatabasePath()));
    }
    EXPECT_EQ(SharedNumbersFolder, Shared());
    // The fallback is 0, so 12 can only come from a number that was really written to the shared
    // file.
    EXPECT_EQ(IniFile(SharedNumbering()).readInteger("Order Settings", "NextInternalOrderNo", 0),
              12);
    // Shown as it is on the next visit.
    wizard_->tabAutonumberEnter();
    EXPECT_EQ(wizard_->txtCurrentPONumberFolder->text(), Shared());
}

TEST_F(TeamWorkingNumberingTest, NumbersAlreadySharedAreKeptOnNo)
{
    PassDatabaseTests();
    // Written after the database tests and before Next, so that the wizard finds numbers in the
    // folder. 77 differs from the local 12, which tells the two files apart.
    WriteFile(SharedNumbering(), "[Order Settings]\r\nNextInternalOrderNo=77\r\n");
    wizard_->optPOServer->setChecked(true);
    answerer_.Answer(mrNo);
    wizard_->btnAutonumberNext->click();
    EXPECT_TRUE(answerer_.Shown().constLast().startsWith(
        "The folder you selected already contains Quotation and Customer Order Number"));
    // No keeps the shared file as it is, and this user goes on from its number: both the setting
    // and the file hold 77, not 12.
    EXPECT_EQ(settings_.NextInternalOrderNo, 77);
    EXPECT_EQ(IniFile(SharedNumbering()).readInteger("Order Settings", "NextInternalOrderNo", 0),
              77);
    EXPECT_EQ(Page(), "tabComplete");
}

} // namespace
