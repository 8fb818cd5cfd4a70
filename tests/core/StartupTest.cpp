/*
 * Runs the program's startup steps against real files and sockets in temporary places: reporting
 * errors thrown by event handlers, handing over to an instance already running, making the
 * per-user folders, and the first start, which either copies starter files or migrates an older
 * installation. SettingsFolder and DataFolder are shared variables: PrepareUserFolders fills them,
 * PrepareFirstStart writes into them, and some tests point them elsewhere. An expected message box
 * needs its answer queued in answerer_ before the call that shows it; its text is read from
 * Shown() afterwards. Once PrepareFirstStart has succeeded, a second call returns NotFirstStart,
 * so repeated runs need fresh folders.
 */
#include "core/uPaths.h"
#include "core/uStartup.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "QuillmarkTest.h"
#include "SingleInstance.h"
#include "StaleSocket.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <stdexcept>

namespace {
// These names are joined to a folder by plain concatenation, so the folder strings must end in a
// slash.
const QString Database = "TarnwellQuillmark.mdb";
const QString Settings = "TarnwellQuillmark.ini";

class StartupTest : public QuillmarkTest {
protected:
    // True for folders as well as files; the migration test uses it to see that a whole folder is
    // gone.
    static bool Exists(const QString& Path) { return QFileInfo::exists(Path); }
};

// An older installation that kept everything beside the program.
class StartupMigrationTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        Old = TempPath("old/");
    }

    void WriteOldSettings(const QByteArray& Lines) { WriteFile(Old + Settings, Lines); }

    // Builds a new IniFile for each call, so no object from before the migration is reused. The
    // default "(missing)" keeps an absent key apart from one that is present but empty.
    QString Setting(const QString& Section, const QString& Key) const
    {
        return IniFile(SettingsFolder + Settings).readString(Section, Key, "(missing)");
    }

    QString Old;
};

// An event handler that fails, as a command with a fault would.
class FailingReceiver : public QObject {
public:
    explicit FailingReceiver(bool Standard)
        : Standard_(Standard)
    {
    }

protected:
    bool event(QEvent* Event) override
    {
        // Only a User event fails; other events the object receives keep QObject's normal
        // handling.
        if (Event->type() != QEvent::User)
            return QObject::event(Event);
        if (Standard_)
            throw std::runtime_error("disk full");
        // An int has no std::exception base, so only a catch-all handler can stop it, and there is
        // no text to show. That is why the second pass expects the "unknown error" wording.
        throw 42;
    }

private:
    bool Standard_;
};
} // namespace

// sendEvent runs the handler before it returns, so the exception has to be caught inside that call
// or it would escape into the test. The event then counts as not handled, hence the false result.
TEST_F(StartupTest, AnErrorReachingTheEventLoopIsReportedAndTheProgramGoesOn)
{
    for (const bool standard : {true, false}) {
        SCOPED_TRACE(standard ? "standard exception" : "other exception");
        FailingReceiver receiver(standard);
        QEvent event(QEvent::User);
        // The message box opens inside sendEvent, so its answer has to be waiting beforehand.
        answerer_.Answer(mrOK);
        EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
        EXPECT_EQ(answerer_.Shown().back(),
                  QString("Quillmark has encountered a problem:\r\n\r\n") +
                      (standard ? "disk full" : "An unknown error occurred."));
    }
}

// Each row starts a second instance beside nothing, a running one or a crashed one. The two
// hand-over words match only in lower case, while "ignore" matches in any case and lets the second
// instance run.
TEST_F(StartupTest, SingleInstanceHandOverTable)
{
    const QString told = "There is another instance of Quillmark already running.\r\n\r\n"
                         "This instance will now exit.";
    // The values index the array of names in the loop below, so both must keep the same order.
    enum Other { None, Running, Crashed }; // Crashed: its socket was left behind
    const struct {
        const char* parameter;
        Other other;
        bool runs;
        // Null means that the parameter itself is not passed on; the running instance may still be
        // sent "showtarnwell".
        const char* handedOver;
    } cases[] = {
        {"", Running, false, nullptr},
        {"actorder", Running, false, "actorder"},
        {"showtarnwell", Running, false, "showtarnwell"},
        {"ACTORDER", Running, false, nullptr},
        {"ShowTarnwell", Running, false, nullptr},
        {"neworder", Running, false, nullptr},
        {"IGNORE", Running, true, nullptr},
        {"ignore", Running, true, nullptr},
        {"IgNoRe", Running, true, nullptr},
        {"", None, true, nullptr},
        {"actorder", None, true, nullptr},
        {"Ignore", None, true, nullptr},
        {"", Crashed, true, nullptr},
        {"showtarnwell", Crashed, true, nullptr},
    };
    int index = 0;
    for (const auto& c : cases) {
        const char* const others[] = {"nothing", "a running one", "a crashed one"};
        SCOPED_TRACE(std::string(c.parameter) + " beside " + others[c.other]);
        // A name of its own for each row keeps the socket of one row from being found by the next.
        const QString name = TempPath(QString("instance%1").arg(index++));
        // Constructed in every row, but it holds the name only in the Running rows, where Listen
        // is called.
        SingleInstance running(name);
        if (c.other == Running) {
            ASSERT_TRUE(running.Listen());
        } else if (c.other == Crashed) {
            LeaveStaleSocket(name);
        }
        QStringList received;
        QObject::connect(&running, &SingleInstance::MessageReceived, &running,
                         [&](const QString& Text) { received << Text; });
        // The user is told when the start gives way without handing its parameter over. "neworder"
        // beside a running instance has runs false and handedOver null, so one message is due;
        // "actorder" is passed on silently.
        const bool tellsUser = !c.runs && !c.handedOver;
        if (tellsUser)
            answerer_.Answer(mrOK);
        // Messages of earlier rows stay in the list, so the row is judged by the growth in its
        // size.
        const qsizetype shown = answerer_.Shown().size();

        SingleInstance start(name);
        EXPECT_EQ(StartAsSingleInstance(c.parameter, start), c.runs);
        // Telling the user first brings the running window forward.
        const char* const forward = tellsUser ? "showtarnwell" : c.handedOver;
        EXPECT_EQ(received, forward ? QStringList{forward} : QStringList{});
        ASSERT_EQ(answerer_.Shown().size() - shown, tellsUser ? 1 : 0);
        if (tellsUser) {
            EXPECT_EQ(answerer_.Shown().back(), told);
        }
        // A lone start takes the name, also from a crashed one; one beside a running
        // instance leaves it to that one.
        EXPECT_EQ(start.IsListening(), c.other != Running);
        // By now someone listens in every row: the running instance in the Running rows, the new
        // one in the others. Sending comes last so that it cannot disturb the check of what was
        // received.
        EXPECT_EQ(SingleInstance::Send(name, "showtarnwell"), 22);
    }
}

TEST_F(StartupTest, PerUserFoldersAreMadeWholeOrTheUserIsTold)
{
    // No folder can be made below a plain file, which makes creation fail without touching
    // permissions. The second row blocks the settings folder this way and the third the data
    // folder.
    WriteFile(TempPath("plainfile"), "a file where a folder would go");
    const struct {
        const char* config;
        const char* home;
        const char* unmade; // the folder the message names, if any
    } cases[] = {
        {"deep/config", "deep/home", nullptr},
        {"plainfile/config", "home", "plainfile/config/Quillmark/"},
        {"config", "plainfile/home", "plainfile/home/Documents/Quillmark/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unmade ? c.unmade : "made");
        // Both variables are set again for each row, before the call that works out the folders
        // from them.
        qputenv("XDG_CONFIG_HOME", TempPath(c.config).toUtf8());
        qputenv("HOME", TempPath(c.home).toUtf8());
        // A marker value shows whether the variables were assigned: after a failure DataFolder
        // must still hold it, whichever of the two folders could not be made.
        SettingsFolder = DataFolder = "unchanged/";
        if (c.unmade)
            answerer_.Answer(mrOK);
        EXPECT_EQ(PrepareUserFolders(), c.unmade == nullptr);
        if (c.unmade) {
            EXPECT_TRUE(answerer_.Shown().back().contains(TempPath(c.unmade)))
                << answerer_.Shown().back().toStdString();
            EXPECT_EQ(DataFolder, "unchanged/");
        } else {
            // These paths spell out "deep/", so they fit the first row alone; another succeeding
            // row would need expected paths of its own.
            EXPECT_EQ(SettingsFolder, TempPath("deep/config/Quillmark/"));
            EXPECT_EQ(DataFolder, TempPath("deep/home/Documents/Quillmark/"));
            EXPECT_TRUE(QFileInfo(SettingsFolder).isDir());
            EXPECT_TRUE(QFileInfo(DataFolder).isDir());
        }
    }
}

// The starter files shipped beside the program are the ones a new user gets.
TEST_F(StartupTest, FirstStartOnAnEmptyAccountCopiesTheStarterFiles)
{
    ASSERT_TRUE(IsFirstStart());
    EXPECT_EQ(PrepareFirstStart(UserFolders::ProgramFolder()), TFirstStart::NewUser);

    EXPECT_TRUE(Exists(SettingsFolder + "install.tmp"));
    EXPECT_TRUE(Exists(SettingsFolder + Settings));
    // The database is an SQLite file despite its .mdb ending; this text opens every SQLite 3 file.
    EXPECT_TRUE(ReadFile(DataFolder + Database).startsWith("SQLite format 3"));
    for (const char* name : {"Templates/CODefault.html", "Templates/QDefault.html"})
        EXPECT_TRUE(ReadFile(DataFolder + name).contains("[BODY_TEXT]")) << name;

    EXPECT_FALSE(IsFirstStart());
    EXPECT_EQ(PrepareFirstStart(UserFolders::ProgramFolder()), TFirstStart::NotFirstStart);
}

TEST_F(StartupTest, FirstStartAfterASettingsResetKeepsTheUsersFiles)
{
    // Neither text is a real database or starter template, so finding it unchanged afterwards
    // proves that the file was not replaced. QDefault.html is left out to show that gaps are still
    // filled.
    WriteFile(DataFolder + Database, "the user's orders");
    WriteFile(DataFolder + "Templates/CODefault.html", "<p>edited by the user</p>");

    EXPECT_EQ(PrepareFirstStart(UserFolders::ProgramFolder()), TFirstStart::NewUser);

    EXPECT_EQ(ReadFile(DataFolder + Database), "the user's orders");
    EXPECT_EQ(ReadFile(DataFolder + "Templates/CODefault.html"), "<p>edited by the user</p>");
    EXPECT_TRUE(Exists(DataFolder + "Templates/QDefault.html"));
    EXPECT_TRUE(Exists(SettingsFolder + Settings));
    EXPECT_TRUE(Exists(SettingsFolder + "install.tmp"));
}

TEST_F(StartupTest, AStarterFileThatCannotBeCopiedIsReportedAndTheRestStillDone)
{
    // This program folder lacks install.tmp, which causes the one expected message. It has no
    // database either, yet one must exist afterwards without a second message, so the database
    // does not depend on this folder.
    const QString program = TempPath("program/");
    WriteFile(program + "Initialisation Files/" + Settings, "[Preferences]\r\n");
    WriteFile(program + "Initialisation Files/Templates/CODefault.html", "<p>order</p>");
    answerer_.Answer(mrOK);

    // A failed copy does not change the result: the start still counts as that of a new user.
    EXPECT_EQ(PrepareFirstStart(program), TFirstStart::NewUser);

    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown().front().contains("Copying file " + program +
                                                   "Initialisation Files/install.tmp to " +
                                                   SettingsFolder + "install.tmp"))
        << answerer_.Shown().front().toStdString();
    EXPECT_TRUE(Exists(SettingsFolder + Settings));
    EXPECT_TRUE(Exists(DataFolder + Database));
    EXPECT_TRUE(Exists(DataFolder + "Templates/CODefault.html"));
}

TEST_F(StartupMigrationTest, MovesTheOldFilesAndKeepsWhatTheUserHas)
{
    // DatabaseLocation and SharedPONumbersLocation point at files that will move.
    // PurchaseOrderFileDirectory is left out on purpose of the checks below, and KeepMe stands for
    // settings the migration has no interest in.
    WriteOldSettings("[Database]\r\nDatabaseLocation=" + (Old + Database).toUtf8() +
                     "\r\nDatabaseBackupLocation=" + Old.toUtf8() +
                     "\r\n[Preferences]\r\nSharedPONumbersLocation=" + Old.toUtf8() +
                     "TarnwellQuillmarkNo.ini\r\n[Other]\r\nKeepMe=1\r\n");
    WriteFile(Old + Database, "old orders");
    WriteFile(Old + "TarnwellQuillmarkNo.ini", "numbers");
    WriteFile(Old + "ActivitiesList.tal", "old activities");
    WriteFile(Old + "install.tmp", "");
    WriteFile(Old + "test.ini", "probe");
    WriteFile(Old + "Quillmark/Order 1.pdf", "pdf");
    // The pair covers both outcomes in one folder: a.mdb has a free target, while b.mdb meets a
    // file of the same name in the data folder.
    WriteFile(Old + "BackupDatabases/a.mdb", "old a");
    WriteFile(Old + "BackupDatabases/b.mdb", "old b");
    WriteFile(Old + "Templates/CODefault.html", "old template");
    WriteFile(Old + "Templates/images/logo.jpg", "logo");
    // Already in the user's folders, from before the settings were reset.
    WriteFile(DataFolder + "ActivitiesList.tal", "my activities");
    WriteFile(DataFolder + "BackupDatabases/b.mdb", "my b");
    WriteFile(DataFolder + "Templates/CODefault.html", "my template");

    EXPECT_EQ(PrepareFirstStart(Old), TFirstStart::Migrated);

    // The probe file is deleted from the old folder rather than migrated.
    EXPECT_FALSE(Exists(Old + "test.ini"));
    // Migrated files: copied, and the old ones renamed.
    const struct {
        QString name;
        QString folder;
    } migrated[] = {{Database, DataFolder},
                    {"TarnwellQuillmarkNo.ini", DataFolder},
                    {Settings, SettingsFolder},
                    {"install.tmp", SettingsFolder}};
    for (const auto& m : migrated) {
        SCOPED_TRACE(m.name.toStdString());
        EXPECT_TRUE(Exists(m.folder + m.name));
        EXPECT_FALSE(Exists(Old + m.name));
        EXPECT_TRUE(Exists(Old + m.name + ".bak"));
    }
    EXPECT_EQ(ReadFile(DataFolder + Database), "old orders");
    // A target that exists is skipped, and the old file is left as it was.
    EXPECT_EQ(ReadFile(DataFolder + "ActivitiesList.tal"), "my activities");
    EXPECT_EQ(ReadFile(Old + "ActivitiesList.tal"), "old activities");
    EXPECT_FALSE(Exists(Old + "ActivitiesList.tal.bak"));
    // Folders are moved; a file whose target exists stays behind rather than being lost.
    EXPECT_TRUE(Exists(DataFolder + "Quillmark/Order 1.pdf"));
    // Once emptied, the old folder goes too, whereas BackupDatabases has to stay because b.mdb is
    // still in it.
    EXPECT_FALSE(Exists(Old + "Quillmark"));
    EXPECT_EQ(ReadFile(DataFolder + "BackupDatabases/a.mdb"), "old a");
    EXPECT_EQ(ReadFile(DataFolder + "BackupDatabases/b.mdb"), "my b");
    EXPECT_EQ(ReadFile(Old + "BackupDatabases/b.mdb"), "old b");
    // Templates are copied, never over the user's.
    EXPECT_EQ(ReadFile(DataFolder + "Templates/CODefault.html"), "my template");
    EXPECT_EQ(ReadFile(DataFolder + "Templates/images/logo.jpg"), "logo");
    EXPECT_TRUE(Exists(Old + "Templates/CODefault.html"));

    EXPECT_EQ(Setting("Database", "DatabaseLocation"), DataFolder + Database);
    EXPECT_EQ(Setting("Preferences", "SharedPONumbersLocation"),
              DataFolder + "TarnwellQuillmarkNo.ini");
    // The old settings had no such key, so the migration must have added it.
    EXPECT_EQ(Setting("Preferences", "PurchaseOrderFileDirectory"), DataFolder + "Quillmark/");
    EXPECT_EQ(Setting("Database", "DatabaseBackupLocation"), Old + "/");
    EXPECT_EQ(Setting("Other", "KeepMe"), "1");
    EXPECT_FALSE(IsFirstStart());
}

// A path below the old program folder is rewritten to the data folder, and one elsewhere stays as
// it is. With "%O" as case0/old/, the database setting becomes case0/data/TarnwellQuillmark.mdb,
// while /srv/share/ paths survive unchanged.
TEST_F(StartupMigrationTest, OnlyPathsIntoTheProgramFolderFollowTheFiles)
{
    const struct {
        QByteArray settings;
        QString database; // the settings' path after the migration; "%D" is the data folder
        QString pdf;
    } cases[] = {
        {"[Database]\r\nDatabaseLocation=%O" + Database.toUtf8() + "\r\n", "%D" + Database,
         "%DQuillmark/"},
        {"[Database]\r\nDatabaseLocation=/srv/share/TarnwellQuillmark.mdb\r\n"
         "[Preferences]\r\nPurchaseOrderFileDirectory=/srv/share/PDF/\r\n",
         "/srv/share/TarnwellQuillmark.mdb", "/srv/share/PDF/"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        // Separate folders make each row a first start again; with shared ones the second row
        // would find the settings of the first.
        const QString root = TempPath(QString("case%1/").arg(index++));
        Old = root + "old/";
        SettingsFolder = root + "settings/";
        DataFolder = root + "data/";
        // These folders replace the ones set up by the fixture, so they have to be created here.
        ASSERT_TRUE(QDir().mkpath(SettingsFolder) && QDir().mkpath(DataFolder));
        // QByteArray::replace changes the array in place and the table is const, so the row is
        // copied first.
        QByteArray settings = c.settings;
        WriteOldSettings(settings.replace("%O", Old.toUtf8()));
        const auto expanded = [&](QString Path) {
            return Path.replace("%D", DataFolder);
        };

        EXPECT_EQ(PrepareFirstStart(Old), TFirstStart::Migrated);

        EXPECT_EQ(Setting("Database", "DatabaseLocation"), expanded(c.database));
        // The running program reads the variables, not the file, so both must carry the new path.
        EXPECT_EQ(DatabaseLocation, expanded(c.database));
        EXPECT_EQ(Setting("Preferences", "PurchaseOrderFileDirectory"), expanded(c.pdf));
        EXPECT_EQ(PdfFolder, expanded(c.pdf));
    }
}
