/*
 * Puts damaged, empty and half-saved settings files on disk and checks what loading, saving and
 * the start-up clean-up make of them. Each test writes bytes under SettingsFolder, calls the core
 * functions, then compares return values, file contents and the messages answerer_ has recorded.
 * An answer is queued before a call that should show a message, and the count of shown messages
 * proves that the user is told once or not at all. The rule throughout is that bytes the program
 * did not understand are kept, either under another name or where they are.
 */
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "QuillmarkTest.h"

#include <memory>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <unistd.h>

namespace {

class SettingsRecoveryTest : public QuillmarkTest {
protected:
    static QString SettingsFile() { return SettingsFolder + "TarnwellQuillmark.ini"; }

    // The seed is fixed, so every run gets the same bytes and a failure can be repeated.
    static QByteArray RandomBytes(int Size)
    {
        QRandomGenerator random(20260315);
        QByteArray bytes(Size, '\0');
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        return bytes;
    }

    // Every line of a settings file we wrote is a section or a key: none is carried over.
    static bool OnlySectionsAndKeys(const QString& File)
    {
        for (const QByteArray& line : ReadFile(File).split('\n')) {
            const QByteArray text = line.trimmed();
            if (!text.isEmpty() && !text.startsWith('[') && !text.contains('='))
                return false;
        }
        return true;
    }

    // setFileTime works only on an open file, hence the open first. A failing ASSERT here leaves
    // this helper but not the test that called it.
    static void Age(const QString& File, int Seconds)
    {
        QFile file(File);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-Seconds),
                                     QFileDevice::FileModificationTime));
    }
};

TEST_F(SettingsRecoveryTest, AFileWithNoSectionOfOursIsKeptAsideOnceAndTheDefaultsSaved)
{
    // The third case has the first choice of name taken already, so the file must go to
    // ".damaged.2" and the earlier one must keep its content.
    const struct {
        const char* Case;
        QByteArray Bytes;
        QStringList Taken; // names already used beside the settings file
        QString KeptAs;
    } cases[] = {
        {"random bytes", RandomBytes(4096), {}, "TarnwellQuillmark.ini.damaged"},
        {"another program's file",
         "[Desktop Entry]\nName=Other\nExec=other\n",
         {},
         "TarnwellQuillmark.ini.damaged"},
        {"an earlier damaged file kept",
         "\x01\x02garbage\x7f",
         {"TarnwellQuillmark.ini.damaged"},
         "TarnwellQuillmark.ini.damaged.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Without a fresh folder, the ".damaged" file of one case would push the next case's file
        // to ".damaged.2".
        ASSERT_TRUE(QDir(SettingsFolder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(SettingsFolder));
        for (const QString& taken : c.Taken)
            WriteFile(SettingsFolder + taken, "earlier");
        WriteFile(SettingsFile(), c.Bytes);
        // Messages add up over the cases, so each round compares with the count it started from.
        const qsizetype shown = answerer_.Shown().size();
        answerer_.Answer(mrOK);

        TSettings settings;
        // 99 is not the default, so finding 25 afterwards shows that the load replaced the value.
        settings.SMTPPort1 = 99;
        EXPECT_TRUE(LoadSettings(settings));

        ASSERT_EQ(answerer_.Shown().size(), shown + 1);
        EXPECT_EQ(answerer_.Shown().last(),
                  "Quillmark could not understand its settings file, so it has started with its "
                  "default settings.\r\n\r\nThe file has been kept as:\r\n" +
                      SettingsFolder + c.KeptAs +
                      "\r\n\r\nPlease check your details and choices in Options on the Tools "
                      "menu.");
        EXPECT_EQ(ReadFile(SettingsFolder + c.KeptAs), c.Bytes);
        for (const QString& taken : c.Taken)
            EXPECT_EQ(ReadFile(SettingsFolder + taken), "earlier");
        EXPECT_EQ(settings.SMTPPort1, 25);
        // With the old bytes out of the way, saving is allowed again, and the SaveSettings further
        // down relies on it. The read below falls back to 0, so 25 can only come from the new
        // file.
        EXPECT_FALSE(settings.SettingsFileUnreadable);
        // A fresh file of the defaults, with nothing of the old one.
        EXPECT_EQ(IniFile(SettingsFile()).readInteger("E-mail", "SMTPPort1", 0), 25);
        EXPECT_TRUE(OnlySectionsAndKeys(SettingsFile()));

        // The next load finds a settings file of ours: no second word.
        settings.SMTPPort1 = 587;
        ASSERT_TRUE(SaveSettings(settings));
        TSettings next;
        EXPECT_TRUE(LoadSettings(next));
        EXPECT_EQ(next.SMTPPort1, 587);
        EXPECT_EQ(answerer_.Shown().size(), shown + 1);
    }
}

// As an ordinary user only: root renames in read-only folders (scripts/test runs it so when
// the suite runs as root).
TEST_F(SettingsRecoveryTest, AFileThatCannotBeKeptAsideIsNeverSavedOverAndToldOnce)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only folders";
    const QByteArray bytes = RandomBytes(512);
    WriteFile(SettingsFile(), bytes);
    const QFileDevice::Permissions was = QFile::permissions(SettingsFolder);
    // Read and search rights without write: the settings file can still be read, but nothing in
    // its folder can be renamed or created.
    ASSERT_TRUE(
        QFile::setPermissions(SettingsFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // A shared_ptr runs its deleter even for a null pointer, which a unique_ptr would not do. The
    // rights therefore come back however the test ends, a failing ASSERT included.
    const std::shared_ptr<void> restore(nullptr,
                                        [&](void*) { QFile::setPermissions(SettingsFolder, was); });
    answerer_.Answer(mrOK);

    TSettings settings;
    EXPECT_FALSE(LoadSettings(settings));
    EXPECT_FALSE(LoadSettings(settings)); // the window loads again after the first-run wizard
    // The settings in memory are only defaults by now, so saving them would destroy the bytes that
    // could not be set aside.
    EXPECT_FALSE(SaveSettings(settings));

    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(answerer_.Shown()[0],
              "Quillmark could not understand its settings file, so it has started with its "
              "default settings.\r\n\r\nThe file below could not be renamed, so it has been left "
              "as it is, and your settings will not be saved until it is moved or deleted:\r\n" +
                  SettingsFile());
    EXPECT_EQ(settings.SMTPPort1, 25);
    EXPECT_EQ(ReadFile(SettingsFile()), bytes);
}

TEST_F(SettingsRecoveryTest, AnEmptyOrSparseFileOfOursIsNoDamage)
{
    // Having nothing but blank lines or comments is not damage. One known section is enough to
    // make a file ours, in whatever case it is written, and even when it is [Position], which
    // holds none of the values in the settings.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("\r\n  \r\n"), QByteArray("; a new user's file\n\n  # notes\n"),
          QByteArray("[e-mail]\r\nSMTPPort1=587\r\n"), QByteArray("[Position]\r\nLeft=10\r\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        WriteFile(SettingsFile(), bytes);
        TSettings settings;
        EXPECT_TRUE(LoadSettings(settings));
        EXPECT_TRUE(answerer_.Shown().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(SettingsFile() + ".damaged"));
    }
}

// A leftover is told by its name and its age. The ending must be six letters of mixed case:
// "AbCdEf" goes, while "AbC1Ef" with a digit, "AbCdE" with five letters and "Backup", written like
// an ordinary word, stay.
TEST_F(SettingsRecoveryTest, TheStartRemovesTheTemporaryFilesOfAnInterruptedSaveOnly)
{
    // QSaveFile's names for the settings file, left by a crash an hour ago.
    const QStringList leftovers = {"TarnwellQuillmark.ini.AbCdEf", "TarnwellQuillmark.ini.qWErty",
                                   "TarnwellQuillmark.ini.xyzabC"};
    // The user's own files, a save still in progress, and other programs' files.
    const QStringList kept = {
        "TarnwellQuillmark.ini",
        "TarnwellQuillmark.ini.backup",
        "TarnwellQuillmark.ini.Backup",
        "TarnwellQuillmark.ini.BACKUP",
        "TarnwellQuillmark.ini.bak",
        "TarnwellQuillmark.ini.damaged",
        "TarnwellQuillmark.ini.AbC1Ef",
        "TarnwellQuillmark.ini.AbCdEfG",
        "TarnwellQuillmark.ini.AbCdE",
        "Copy of TarnwellQuillmark.ini.AbCdEf",
        "TarnwellQuillmarkLite.ini.AbCdEf",
        "test.ini.AbCdEf",
    };
    // Both lists get the same content and the same age of an hour, so the name alone decides which
    // files go.
    for (const QString& name : leftovers + kept) {
        WriteFile(SettingsFolder + name, "[Preferences]\r\n");
        Age(SettingsFolder + name, 3600);
    }
    // The name fits the pattern, but the file is new and may belong to a save that is still
    // running, so it has to survive.
    WriteFile(SettingsFolder + "TarnwellQuillmark.ini.GhIjKl", "[Preferences]\r\n"); // just now
    ASSERT_TRUE(QDir().mkpath(SettingsFolder + "TarnwellQuillmark.ini.MnOpQr"));

    RemoveUnfinishedSettingsSaves();

    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(SettingsFolder + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(SettingsFolder + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(SettingsFolder + "TarnwellQuillmark.ini.GhIjKl"));
    EXPECT_TRUE(QFileInfo(SettingsFolder + "TarnwellQuillmark.ini.MnOpQr").isDir());
}

} // namespace
