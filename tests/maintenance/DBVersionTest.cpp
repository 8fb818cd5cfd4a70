/*
 * These tests pin down how the stored database version decides between accepting, upgrading and
 * refusing a database. One group calls CheckDatabaseVersion alone. The rest go through
 * ApplyDatabaseVersionRule, mostly with recording steps in place of the real upgrade windows. A
 * step works on the closed file through a second connection, after which the rule has to reconnect
 * and read the version again. Answers to message boxes are queued before the call that shows them,
 * and the texts shown are compared afterwards.
 */
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "maintenance/uDBVersion.h"

#include <functional>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <vector>

namespace {

const QString VersionReadError = "An error occurred while checking the Quillmark Database Version.";

class DBVersionTest : public DatabaseTest {
protected:
    // An update changes only rows that exist, so this does nothing on an empty Version table. A
    // test that has deleted the row must insert one before it can set a version again.
    static void SetVersion(const QString& Version)
    {
        Exec("update Version set VersionStr=:v", {{"v", Version}});
    }

    // What an upgrade window does to the file: writes the version through a connection of
    // its own, the shared one being closed meanwhile.
    static void WriteVersionInFile(const QString& File, const QString& Version)
    {
        {
            // The connection needs a name of its own: adding one under the default name would
            // replace the connection the fixture uses.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "upgrade");
            db.setDatabaseName(File);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            query.prepare("update Version set VersionStr=:v");
            query.bindValue(":v", Version);
            EXPECT_TRUE(query.exec());
        }
        // The inner block has ended by now, so the query and the database handle are gone. Qt
        // warns that a connection is still in use if it is removed while such objects live.
        QSqlDatabase::removeDatabase("upgrade");
    }

    // Steps that record their calls and, when given a version, convert the file to it.
    TVersionRuleSteps RecordingSteps(const QString& From210To, const QString& From211To)
    {
        TVersionRuleSteps steps;
        // Builds one step from a name and a target version. The inner lambda copies both because
        // it runs after this function has returned; it also holds the fixture pointer, so the
        // steps must not outlive the test.
        const auto step = [this](const char* Name, const QString& To) {
            return [this, Name, To](const QString& Path, bool ArchiveDatabase) {
                calls_ << Name;
                EXPECT_EQ(Path, DatabasePath());
                EXPECT_FALSE(ArchiveDatabase);
                EXPECT_FALSE(dmOrders->Connected()) << "the upgrade needs the file to itself";
                // An empty target leaves the version in the file untouched, which is how a failed
                // upgrade looks to the rule.
                if (!To.isEmpty())
                    WriteVersionInFile(Path, To);
            };
        };
        steps.Upgrade210to211 = step("210", From210To);
        steps.Upgrade211to300 = step("211", From211To);
        return steps;
    }

    // Names of the steps in the order they ran, "210" before "211" for a full upgrade. It grows
    // until cleared, so a test that loops over cases clears it for each one.
    QStringList calls_;
};

TEST_F(DBVersionTest, OnlyTheExactCurrentVersionIsCurrent)
{
    struct TCase {
        QString Stored;
        bool Current;
    };
    // The comparison is exact: a trailing blank or a missing last part is enough to make the
    // version not current.
    const std::vector<TCase> cases = {
        {"3.1.0", true}, {"3.1.0 ", false}, {"3.1", false}, {"2.1.1", false}, {"", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored.toStdString());
        SetVersion(c.Stored);
        const TDatabaseVersionCheck check = CheckDatabaseVersion();
        EXPECT_EQ(check.Current, c.Current);
        EXPECT_EQ(check.FoundVersion, c.Stored);
        EXPECT_EQ(check.ExpectedVersion, "3.1.0");
    }
    // A version that is merely different is reported through the result alone; the check shows no
    // message for it.
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(DBVersionTest, AnUnreadableVersionIsUnknownAfterEachChecksMessage)
{
    // Two ways to fail: here the query finds no row, and further down there is no open connection
    // to query. Both end in the same message and in "Unknown".
    Exec("delete from Version");
    answerer_.Answer(mrOK);
    const TDatabaseVersionCheck empty = CheckDatabaseVersion();
    EXPECT_FALSE(empty.Current);
    EXPECT_EQ(empty.FoundVersion, "Unknown");
    EXPECT_EQ(empty.ExpectedVersion, "3.1.0");

    dmOrders->Disconnect();
    answerer_.Answer(mrOK);
    EXPECT_EQ(CheckDatabaseVersion().FoundVersion, "Unknown");
    EXPECT_EQ(answerer_.Shown(), (QStringList{VersionReadError, VersionReadError}));
}

TEST_F(DBVersionTest, TheCurrentVersionIsAcceptedWithoutAWord)
{
    EXPECT_EQ(ApplyDatabaseVersionRule(DatabasePath(), RecordingSteps({}, {})),
              TVersionRuleResult::Accepted);
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    EXPECT_TRUE(dmOrders->Connected());
}

TEST_F(DBVersionTest, AnyOtherVersionIsRefusedWithTheIncompatibleVersionMessage)
{
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        QStringList Messages;
    };
    const QString incompatible =
        "Quillmark has detected that it is being used with an incompatible Database version "
        "(%1 instead of 3.1.0).  This may have occurred due to a problem with an Upgrade or with "
        "your computer.\r\n\r\nTo prevent problems occurring, your Order Information will not "
        "be loaded.  Please note that Quillmark may encounter other errors if you continue to "
        "use it.\r\n\r\nTo repair your Database, please see the Quillmark Help File for "
        "information on contacting our Support team.";
    const std::vector<TCase> cases = {
        {"newer", [] { SetVersion("4.0.0"); }, {incompatible.arg("4.0.0")}},
        {"trailing blank", [] { SetVersion("3.1.0 "); }, {incompatible.arg("3.1.0 ")}},
        {"no version row",
         [] { Exec("delete from Version"); },
         {VersionReadError, incompatible.arg("Unknown")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare();
        // The list of shown messages grows over the whole test, so its size beforehand marks where
        // this case begins.
        const int before = answerer_.Shown().size();
        for (int i = 0; i < c.Messages.size(); ++i)
            answerer_.Answer(mrOK);
        EXPECT_EQ(ApplyDatabaseVersionRule(DatabasePath(), RecordingSteps({}, {})),
                  TVersionRuleResult::Incompatible);
        EXPECT_EQ(answerer_.Shown().mid(before), c.Messages);
        // Leaves exactly one row for the next case, whatever this one did. Without the insert, a
        // case following "no version row" would have nothing for SetVersion to update.
        Exec("delete from Version");
        Exec("insert into Version (VersionStr) values ('3.1.0')");
    }
    // Neither a newer nor an unknown version may start an upgrade.
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(DBVersionTest, OlderVersionsGoThroughTheUpgradesInTurn)
{
    struct TCase {
        const char* Stored;
        QString From210To;
        QString From211To;
        QStringList Calls;
        TVersionRuleResult Expected;
    };
    // In the first case 2.1.0 runs "210", which writes 2.1.1; that version then runs "211", which
    // writes 3.1.0, and the database is accepted. Starting from 2.1.1 skips the first step.
    const std::vector<TCase> cases = {
        {"2.1.0", "2.1.1", "3.1.0", {"210", "211"}, TVersionRuleResult::Accepted},
        {"2.1.1", "", "3.1.0", {"211"}, TVersionRuleResult::Accepted},
        // An upgrade that fails leaves the version: refused, and not tried again.
        {"2.1.0", "", "", {"210"}, TVersionRuleResult::Incompatible},
        {"2.1.0", "2.1.1", "", {"210", "211"}, TVersionRuleResult::Incompatible},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Stored) + " " + c.Calls.join(",").toStdString());
        calls_.clear();
        SetVersion(c.Stored);
        // Only a refusal shows a message, so only then is an answer queued.
        if (c.Expected == TVersionRuleResult::Incompatible)
            answerer_.Answer(mrOK);
        EXPECT_EQ(
            ApplyDatabaseVersionRule(DatabasePath(), RecordingSteps(c.From210To, c.From211To)),
            c.Expected);
        EXPECT_EQ(calls_, c.Calls);
        EXPECT_TRUE(dmOrders->Connected());
    }
}

TEST_F(DBVersionTest, AnUpgradeWindowClosedUnstartedLeavesTheDatabaseAsItWasAndRefused)
{
    for (const QString version : {"2.1.0", "2.1.1"}) {
        SCOPED_TRACE(version.toStdString());
        SetVersion(version);
        answerer_.Answer(mrCancel); // the upgrade window, closed from its title bar
        answerer_.Answer(mrOK);     // the incompatible version
        const int before = answerer_.Shown().size();
        // No steps are passed, so the rule's own defaults open the real window. Even 2.1.0 gives
        // just one window: the version has not moved, so the second upgrade is not offered.
        EXPECT_EQ(ApplyDatabaseVersionRule(DatabasePath()), TVersionRuleResult::Incompatible);
        const QStringList shown = answerer_.Shown().mid(before);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], "Database Upgrade");
        EXPECT_TRUE(shown[1].contains("(" + version + " instead of 3.1.0)"));
        ASSERT_TRUE(dmOrders->Connected());
        EXPECT_EQ(Scalar("select VersionStr from Version").toString(), version);
    }
}

TEST_F(DBVersionTest, AConnectionThatCannotBeMadeIsLeftToTheCaller)
{
    // After an upgrade.
    SetVersion("2.1.0");
    // The first step does convert the file to 2.1.1, but the rule cannot get back in to read that,
    // so "211" is not reached.
    TVersionRuleSteps steps = RecordingSteps("2.1.1", "3.1.0");
    steps.Reconnect = [] {
        return false;
    };
    EXPECT_EQ(ApplyDatabaseVersionRule(DatabasePath(), steps), TVersionRuleResult::LinkFailed);
    EXPECT_EQ(calls_, QStringList{"210"});

    // Before the check: a file that is not there is not made.
    const QString missing = DataFolder + "Missing.mdb";
    // SQLite normally creates a missing file when it is opened, which would leave an empty
    // database in place of an error.
    EXPECT_EQ(ApplyDatabaseVersionRule(missing), TVersionRuleResult::LinkFailed);
    EXPECT_FALSE(QFile::exists(missing));
    // LinkFailed comes without a message in both situations; telling the user is up to the caller.
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

} // namespace
