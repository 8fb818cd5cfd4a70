/*
 * Passes activities files through the reader and the writer and compares bytes, or a short text
 * form of the activities. Golden files check that reading and writing undo each other exactly,
 * while the table pins how odd, damaged or later files are read, through Describe and StatusName.
 * The remaining tests cover what happens around the file: missing or locked places, failed writes
 * that must leave the old content, and copies kept aside. Files are written in a temporary folder,
 * never in the test data.
 */
#include "DateTimeUtils.h"
#include "IniFile.h"
#include "QuillmarkTest.h"
#include "reports/uActivitiesFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

// The activities file: golden cases under tests/data/activities/<case>/ (ActivitiesList.tal
// read and written again gives its own bytes; case.ini gives the decimal separator it is
// written with and, in [Starter], the name of a new user whose starter activity writes it),
// and a table of files as they are read.
namespace {

class ActivitiesFileTest : public QuillmarkTest {};

// The stored members that differ from a new activity's, "Subject=a Progress=40"; activities
// separated by " | ".
QString Describe(const TActivityList& Activities)
{
    // The members come out in the fixed order of the calls below, whatever order the file has them
    // in: a block with Progress before Alarm is described as "Alarm=1 Progress=40".
    QStringList described;
    for (const auto& activity : Activities) {
        const TActivity& a = *activity;
        QStringList members;
        const auto text = [&members](const char* Name, const QString& Value) {
            if (!Value.isEmpty())
                members << QLatin1String(Name) + '=' + Value;
        };
        // Zero counts as unset and is left out. Fifteen significant digits are enough to show a
        // date with its time, such as 46096.25, without the tail of a binary fraction.
        const auto number = [&members](const char* Name, double Value) {
            if (Value != 0)
                members << QLatin1String(Name) + '=' + QString::number(Value, 'g', 15);
        };
        number("Completed", a.Completed);
        text("Subject", a.Subject);
        number("AllocatedDate", a.AllocatedDate);
        number("CompletedDate", a.CompletedDate);
        number("DueDate", a.DueDate);
        text("AllocatedBy", a.AllocatedBy);
        text("AllocatedTo", a.AllocatedTo);
        number("AlarmDate", a.AlarmDate);
        number("Alarm", a.Alarm);
        text("Status", a.Status);
        number("Progress", a.Progress);
        text("Supplier", a.Supplier);
        text("Type", a.Type);
        text("Priority", a.Priority);
        number("Duration", a.Duration);
        described << members.join(' ');
    }
    return described.join(QLatin1String(" | "));
}

// Makes a failed comparison print a name and not a bare number. The switch has no default, so a
// compiler can warn when a status is added and not named here; the return after it serves values
// outside the enumeration.
QString StatusName(TActivitiesReadStatus Status)
{
    switch (Status) {
    case TActivitiesReadStatus::Read:
        return "Read";
    case TActivitiesReadStatus::Missing:
        return "Missing";
    case TActivitiesReadStatus::LaterVersion:
        return "LaterVersion";
    case TActivitiesReadStatus::Unreadable:
        return "Unreadable";
    }
    return {};
}

TEST_F(ActivitiesFileTest, GoldenFilesReadAndWriteByteForByte)
{
    const QDir root(TestDataPath("activities"));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without this a missing or empty data folder would let the test pass with nothing compared.
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = root.filePath(name) + "/";
        const QByteArray golden = ReadFile(folder + "ActivitiesList.tal");
        const IniFile ini(folder + "case.ini");
        // A case that names no separator is written with a point. front() needs at least one
        // character, so the value in case.ini must not be empty.
        const QChar separator = ini.readString("Write", "DecimalSeparator", ".").front();

        const TActivitiesRead read = ReadActivitiesFile(folder + "ActivitiesList.tal");
        EXPECT_EQ(StatusName(read.Status), "Read") << read.Error.toStdString();
        // The reader is not told the separator, but the writer is: the file's own has to be given
        // here to get the same bytes back.
        EXPECT_EQ(ActivitiesFileText(read.Activities, separator), golden);

        if (ini.sectionExists("Starter")) {
            // Such a case checks the writer without the reader, as this activity is built in code
            // and must still give the golden bytes.
            const TActivityList starter = {std::make_shared<TActivity>(
                StarterActivity(Now(), ini.readString("Starter", "YourName")))};
            EXPECT_EQ(ActivitiesFileText(starter, separator), golden);
        }

        const QString written = TempPath(name + ".tal");
        // The writer returns the reason for a failure, so an empty string means success.
        EXPECT_EQ(WriteActivitiesFile(written, read.Activities, separator), QString());
        EXPECT_EQ(ReadFile(written), golden);
    }
}

TEST_F(ActivitiesFileTest, FilesAsTheyAreRead)
{
    // The version is found by position and not by the word: counted from one, the digits 1 and 0
    // stand in places 9 and 11. "Activities list" has an e and a space there, so it is read as a
    // file without a version.
    const QByteArray v = "Version 1.0\r\n";
    const QByteArray start = "[StartActivity]\r\n";
    const QByteArray end = "[EndActivity]\r\n";
    const auto block = [&](const QByteArray& Lines) {
        return start + Lines + end;
    };
    // Whole numbers are rounded, so 12,6 gives 13 and 0.4 gives 0, which Describe leaves out, as
    // it does the empty Duration. A value that cannot be read ends the reading: with the bad date
    // in c, a and b are kept, and neither c nor d is. The same kind of bad value outside a block
    // does no harm, because lines there are not looked at.
    const struct {
        const char* Case;
        QByteArray File;
        const char* Status;
        const char* Activities;
    } cases[] = {
        {"an empty file", "", "Read", ""},
        {"only the version line", v, "Read", ""},
        {"a later major version", "Version 2.0\r\n" + block("ActivitySubject=a\r\n"),
         "LaterVersion", ""},
        {"a later minor version", "Version 1.5\r\n" + block("ActivitySubject=a\r\n"),
         "LaterVersion", ""},
        {"no digits in places 9 and 11", "Activities list\r\n" + block("ActivitySubject=a\r\n"),
         "Read", "Subject=a"},
        {"a first line too short for a version", "Version\r\n" + block("ActivitySubject=a\r\n"),
         "Read", "Subject=a"},
        {"missing keys leave a block's members unset, whatever the block before held",
         v + block("ActivitySubject=a\r\nActivityProgress=40\r\nActivityAlarm=1\r\n") +
             block("ActivitySubject=b\r\n"),
         "Read", "Subject=a Alarm=1 Progress=40 | Subject=b"},
        {"both decimal separators",
         v + block("ActivityDueDate=46096.5\r\nActivityAlarmDate=46096,25\r\n"
                   "ActivityProgress=12,6\r\nActivityCompleted=0.4\r\nActivityAlarm=1,0\r\n"
                   "ActivityDuration=\r\n"),
         "Read", "DueDate=46096.5 AlarmDate=46096.25 Alarm=1 Progress=13"},
        {"an unreadable value keeps the activities before it",
         v + block("ActivitySubject=a\r\n") + block("ActivitySubject=b\r\n") +
             block("ActivitySubject=c\r\nActivityDueDate=next week\r\n") +
             block("ActivitySubject=d\r\n"),
         "Unreadable", "Subject=a | Subject=b"},
        {"a whole number too large", v + block("ActivityProgress=1e12\r\n"), "Unreadable", ""},
        {"a key only at the start of a line",
         v + block("ActivitySubject=Set ActivityAlarm=1\r\nNote: ActivityProgress=5\r\n"), "Read",
         "Subject=Set ActivityAlarm=1"},
        {"lines outside a block",
         v + "ActivitySubject=before\r\n" + block("ActivitySubject=a\r\n") +
             "ActivitySubject=after\r\nActivityProgress=x\r\n",
         "Read", "Subject=a"},
        {"an end without a start and a second end", v + end + block("ActivitySubject=a\r\n") + end,
         "Read", "Subject=a"},
        {"a start inside an open block starts afresh",
         v + start + "ActivitySubject=a\r\nActivityProgress=40\r\n" +
             block("ActivitySubject=b\r\n"),
         "Read", "Subject=b"},
        {"a block never closed", v + block("ActivitySubject=a\r\n") + start + "ActivitySubject=b",
         "Read", "Subject=a"},
        {"Windows-1252 text and bare line feeds",
         "Version 1.0\n[StartActivity]\nActivitySubject=Caf\xe9 = 2\n[EndActivity]\n", "Read",
         "Subject=Caf\u00e9 = 2"},
    };
    // One path serves all the cases; each overwrites the file of the one before.
    const QString path = TempPath(ActivitiesFileName);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        WriteFile(path, c.File);
        const TActivitiesRead read = ReadActivitiesFile(path);
        EXPECT_EQ(StatusName(read.Status), c.Status);
        // The expected texts are narrow literals in UTF-8, so the é has to be decoded before it
        // can be compared.
        EXPECT_EQ(Describe(read.Activities), QString::fromUtf8(c.Activities));
        // An error text comes with Unreadable and with no other status; a later version is
        // reported by its status alone.
        EXPECT_EQ(read.Error.isEmpty(), read.Status != TActivitiesReadStatus::Unreadable);
    }
}

TEST_F(ActivitiesFileTest, NoFileIsMissingAndAFolderIsUnreadable)
{
    EXPECT_EQ(StatusName(ReadActivitiesFile(TempPath("none.tal")).Status), "Missing");
    // A folder exists but cannot be read as a file, so it must not be taken for a file that is not
    // there yet.
    ASSERT_TRUE(QDir().mkpath(TempPath("folder.tal")));
    const TActivitiesRead read = ReadActivitiesFile(TempPath("folder.tal"));
    EXPECT_EQ(StatusName(read.Status), "Unreadable");
    EXPECT_FALSE(read.Error.isEmpty());
}

TEST_F(ActivitiesFileTest, TextsWithLineBreaksStayOnTheirLine)
{
    auto activity = std::make_shared<TActivity>();
    // Written as it stands, this subject would close its block early at the second line and lose
    // the rest. All three kinds of line break are in it, and each becomes one space, the pair \r\n
    // included.
    activity->Subject = "first\r\n[EndActivity]\nActivityProgress=99\rlast";
    const QString path = TempPath(ActivitiesFileName);
    ASSERT_EQ(WriteActivitiesFile(path, {activity}, '.'), QString());

    const TActivitiesRead read = ReadActivitiesFile(path);
    EXPECT_EQ(Describe(read.Activities), "Subject=first [EndActivity] ActivityProgress=99 last");
}

TEST_F(ActivitiesFileTest, AFailedWriteLeavesWhatWasThereAndSaysWhy)
{
    const TActivityList list = {std::make_shared<TActivity>(StarterActivity(Now(), "Ann"))};
    const QString folder = TempPath("folder.tal");
    // The folder is given content, so that a writer that cleared the way by removing the target
    // would be found out by the check on "inside".
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    for (const QString& path : {folder, TempPath("no such folder/ActivitiesList.tal")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(WriteActivitiesFile(path, list, '.').isEmpty());
    }
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
    // The writer does not create a missing parent folder; it reports the failure.
    EXPECT_FALSE(QFileInfo::exists(TempPath("no such folder")));
}

// Root writes whatever the permissions say, so this runs as an ordinary user (scripts/test
// runs it so when the suite runs as root).
TEST_F(ActivitiesFileTest, AFolderThisUserCannotWriteKeepsTheOldFile)
{
    // The effective user is the one whose rights decide about file access.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only folders";
    const QString folder = TempPath("locked");
    const QString path = folder + "/" + ActivitiesFileName;
    WriteFile(path, "Version 1.0\r\n");
    const QFileDevice::Permissions was = QFile::permissions(folder);
    // Reading and entering the folder stay allowed, but no file can be created, renamed or removed
    // in it. The old file itself remains writable, so the test also rules out a fallback that
    // writes straight into it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const TActivityList list = {std::make_shared<TActivity>(StarterActivity(Now(), "Ann"))};
    const QString reason = WriteActivitiesFile(path, list, '.');

    // Put back before the checks, so that the folder can be emptied and removed afterwards
    // whatever they find.
    QFile::setPermissions(folder, was);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(ReadFile(path), "Version 1.0\r\n");
    // The old file must be alone in the folder, with no half-written one beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{ActivitiesFileName});
}

TEST_F(ActivitiesFileTest, AFileIsKeptAsideUnderTheFirstFreeName)
{
    const QString path = TempPath(ActivitiesFileName);
    WriteFile(path, "Version 2.0\r\n");
    // Takes the first name to be tried, so the two calls below must go on to (kept 2) and (kept 3)
    // and leave this copy as it is.
    WriteFile(TempPath("ActivitiesList (kept).tal"), "older copy");

    const TKeptActivitiesFile first = KeepActivitiesFileAside(path);
    // Works a second time because the file is copied and not moved; the original is still in place
    // at the end.
    const TKeptActivitiesFile second = KeepActivitiesFileAside(path);

    EXPECT_EQ(first.Path, TempPath("ActivitiesList (kept 2).tal"));
    EXPECT_EQ(second.Path, TempPath("ActivitiesList (kept 3).tal"));
    EXPECT_EQ(ReadFile(first.Path), "Version 2.0\r\n");
    EXPECT_EQ(ReadFile(second.Path), "Version 2.0\r\n");
    EXPECT_EQ(ReadFile(TempPath("ActivitiesList (kept).tal")), "older copy");
    EXPECT_EQ(ReadFile(path), "Version 2.0\r\n");

    // With nothing to copy, the path stays empty and the reason is in Error, so a caller can tell
    // the outcome from either.
    const TKeptActivitiesFile none = KeepActivitiesFileAside(TempPath("none.tal"));
    EXPECT_TRUE(none.Path.isEmpty());
    EXPECT_FALSE(none.Error.isEmpty());
}

} // namespace
