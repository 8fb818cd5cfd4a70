/*
 * Checks IniFile from both sides: how text on disk is read through its lookups, and which exact
 * bytes a save puts back. The tests share one temporary path. Load writes raw bytes there and
 * opens them, the test then reads or edits the object in memory, and Saved writes it out and
 * returns the file for comparison byte for byte. Edits reach the disk through save, so a test that
 * looks only at the object checks its state in memory. The later tests cover the status values,
 * failed saves, permissions and text encodings.
 */
#include "IniFile.h"

#include "QuillmarkTest.h"

#include <cmath>
#include <limits>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {
class IniFileTest : public QuillmarkTest {
protected:
    // The helpers all use this one path, so a second Load in a test replaces the file of the
    // first. An IniFile must therefore be saved and compared before the next one is loaded.
    QString Path() const { return TempPath("test.ini"); }

    // A file holding contents, read afresh.
    IniFile Load(const QByteArray& contents) const
    {
        WriteFile(Path(), contents);
        return IniFile(Path());
    }

    // The file as saved.
    QByteArray Saved(IniFile& ini) const
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. After a failed save the comparison still runs, on whatever
        // the file holds.
        QString error;
        EXPECT_TRUE(ini.save(&error)) << error.toStdString();
        return ReadFile(Path());
    }

    // A file with one key holding value.
    IniFile WithValue(const QString& value) const
    {
        // The value goes in raw instead of through writeString, so reading is tested on text that
        // IniFile did not write, outer spaces included. It must hold no line break, which would
        // end the key's line early.
        return Load("[S]\r\nk=" + value.toUtf8() + "\r\n");
    }
};

// The order of the lines matters: the second NAME and the second [general] come after the entries
// they repeat, so that a lookup which let the last one win would show up in the expected values.
const char kLookupFile[] = "; settings of the shop\r\n"
                           "Loose=before any section\r\n"
                           "[General]\r\n"
                           "Name = Smith & Sons  \r\n"
                           "Count=12\r\n"
                           "Empty=\r\n"
                           ";Hidden=1\r\n"
                           "Quoted=\"  padded  \"\r\n"
                           "Single='x'\r\n"
                           "Lopsided=\"x\r\n"
                           "  Spaced Key   =   value with = sign  \r\n"
                           "no equals sign\r\n"
                           "NAME=Second\r\n"
                           "[ Other ]\r\n"
                           "Count=7\r\n"
                           "[general]\r\n"
                           "Late=in a duplicate section\r\n";
} // namespace

TEST_F(IniFileTest, FindsNamesWithoutRegardToCaseAndTheFirstDuplicateWins)
{
    const IniFile ini = Load(kLookupFile);
    ASSERT_EQ(ini.status(), IniFile::Status::Loaded);
    // Lookups trim and ignore case on both sides: " COUNT " in " general " finds Count in the
    // first [General] and gives 12. One matching pair of quotes is taken off a value, which keeps
    // the spaces inside, but the single quote mark of Lopsided stays. The default text tells a
    // missing key from Empty, which is found and gives an empty string.
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"General", "Name", "Smith & Sons"},
        {"GENERAL", "name", "Smith & Sons"},
        {" general ", " COUNT ", "12"},
        {"General", "Empty", ""},
        {"General", "Quoted", "  padded  "},
        {"General", "Single", "x"},
        {"General", "Lopsided", "\"x"},
        {"General", "spaced key", "value with = sign"},
        {"General", ";Hidden", "<default>"},
        {"General", "Hidden", "<default>"},
        {"General", "no equals sign", "<default>"},
        {"General", "Late", "<default>"},
        {"other", "count", "7"},
        {"", "Loose", "<default>"},
        {"Missing", "Count", "<default>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.readString(c.section, c.key, "<default>"), c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_TRUE(ini.valueExists("general", "EMPTY"));
    EXPECT_FALSE(ini.valueExists("General", "Late"));
    EXPECT_TRUE(ini.sectionExists("OTHER"));
    EXPECT_FALSE(ini.sectionExists("Missing"));
    // Each name is listed once, trimmed and in its first spelling, so [general] adds no section.
    // The key list likewise leaves out NAME, the comment line, the line without an equals sign and
    // Late from the duplicate section.
    EXPECT_EQ(ini.sections(), QStringList({"General", "Other"}));
    EXPECT_EQ(ini.keys("general"), QStringList({"Name", "Count", "Empty", "Quoted", "Single",
                                                "Lopsided", "Spaced Key"}));
    EXPECT_TRUE(ini.keys("Missing").isEmpty());
}

TEST_F(IniFileTest, IntegersAndBoolsMustBeWholeNumbers)
{
    // No valid case below expects 99, so this result can only mean that the text was refused.
    constexpr int kDefault = 99;
    // Hexadecimal takes the prefix 0x or $: $ff is 15 * 16 + 15 = 255. It may fill all 32 bits, so
    // 0xFFFFFFFF comes back as -1, while nine digits are too many. Decimal must fit a signed int:
    // 2147483648 is one too large and gives the default instead of wrapping. Spaces around the
    // number are ignored, but one inside it is not.
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+5", 5},
        {"0042", 42},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$ff", 255},
        {"0xFFFFFFFF", -1},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", kDefault},
        {"99999999999999999999", kDefault},
        {"0x123456789", kDefault},
        {"0x", kDefault},
        {"-", kDefault},
        {"12abc", kDefault},
        {"1.5", kDefault},
        {"1 000", kDefault},
        {"", kDefault},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithValue(c.value).readInteger("S", "k", kDefault), c.expected) << c.value;

    // Each text is read with both defaults, since one alone could not tell a parsed value from a
    // fallback. "yes" gives false and then true, so it was not understood. "2" gives true both
    // times, so any whole number but 0 counts as true.
    const struct {
        const char* value;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    } bools[] = {
        {"1", true, true},    {"0", false, false},   {"-1", true, true}, {"2", true, true},
        {"yes", false, true}, {"true", false, true}, {"", false, true},
    };
    for (const auto& c : bools) {
        const IniFile ini = WithValue(c.value);
        EXPECT_EQ(ini.readBool("S", "k", false), c.whenDefaultFalse) << c.value;
        EXPECT_EQ(ini.readBool("S", "k", true), c.whenDefaultTrue) << c.value;
    }
}

TEST_F(IniFileTest, FloatsMustBeCompleteNumbers)
{
    // Again a value that no valid case expects, so it marks a refused text.
    constexpr double kDefault = -99;
    // The outcome for "12,5" depends on the machine, because a decimal comma is accepted where the
    // system's locale uses one. Asking the locale here lets the test pass on both kinds of
    // machine. Texts with a group separator are refused in either case.
    const bool commaLocale = QLocale::system().decimalPoint() == ","_L1;
    const struct {
        const char* value;
        double expected;
    } cases[] = {
        {"12.5", 12.5},
        {" -0.25 ", -0.25},
        {"17", 17},
        {".5", 0.5},
        {"1.", 1},
        {"1.5e3", 1500},
        {"2E-2", 0.02},
        // The separator of a "." locale is never ",".
        {"12,5", commaLocale ? 12.5 : kDefault},
        {"1,234.5", kDefault},
        {"1.234,5", kDefault},
        {"1 234", kDefault},
        {"12.5kg", kDefault},
        {"1e999", kDefault},
        {"nan", kDefault},
        {"e5", kDefault},
        {"", kDefault},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithValue(c.value).readFloat("S", "k", kDefault), c.expected) << c.value;
}

TEST_F(IniFileTest, FloatsAreWrittenShortestWithAPointAndReadBackExactly)
{
    // The texts pin down the format as well as the value. 0.000025 stays in plain decimals while
    // 1e20 and 1.5e-9 take an exponent, and a third needs sixteen digits to come back as the same
    // double. Negative zero is written without its sign, and the exact comparison below still
    // holds because 0 and -0.0 compare equal.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {17.5, "17.5"},
        {0.1, "0.1"},
        {-17.675, "-17.675"},
        {1234567.89, "1234567.89"},
        {123456789012.5, "123456789012.5"},
        {0.000025, "0.000025"},
        {1.0 / 3, "0.3333333333333333"},
        {-0.0, "0"},
        {1e20, "1e+20"},
        {1.5e-9, "1.5e-09"},
    };
    // No save is called here: each write replaces the previous value in memory, and the two reads
    // see it at once.
    IniFile ini(Path());
    for (const auto& c : cases) {
        ini.writeFloat("S", "k", c.value);
        EXPECT_EQ(ini.readString("S", "k"), c.text) << c.text;
        EXPECT_EQ(ini.readFloat("S", "k", -99), c.value) << c.text;
    }
}

TEST_F(IniFileTest, AnUpdateRewritesOnlyTheValue)
{
    // The last line has no line end, and the expected text has none either, so an update must not
    // complete it. Lines that no write below touches must come back byte for byte.
    IniFile ini = Load("; Quillmark settings\r\n"
                       "[General]\r\n"
                       "Name = Old name  \r\n"
                       "Unknown=keep me\r\n"
                       "Flag=\r\n"
                       "\r\n"
                       "; about mail\r\n"
                       "[Mail]\r\n"
                       "Server=smtp.example.com\r\n"
                       "[Extra Things]\r\n"
                       "x = 1");
    // The key keeps its spelling and the spaces around its equals sign, though the call writes it
    // in capitals. Only the text after them is replaced, so the two spaces trailing the old value
    // go.
    ini.writeString("general", "NAME", "New name");
    ini.writeBool("General", "flag", true);
    ini.writeInteger("MAIL", "server", -3);
    // A line break inside a value would split it into two lines of the file, the second of which
    // would be lost on the next read. The pair of CR and LF becomes a single space.
    ini.writeString("Extra Things", "X", "two\r\nlines");
    EXPECT_EQ(Saved(ini), "; Quillmark settings\r\n"
                          "[General]\r\n"
                          "Name = New name\r\n"
                          "Unknown=keep me\r\n"
                          "Flag=1\r\n"
                          "\r\n"
                          "; about mail\r\n"
                          "[Mail]\r\n"
                          "Server=-3\r\n"
                          "[Extra Things]\r\n"
                          "x = two lines");
}

TEST_F(IniFileTest, NewKeysAndSectionsLandAfterTheirNeighbours)
{
    // Comments and blank lines at the end of a section usually belong to the next one, so a new
    // key goes right after the last key, or right after the header if there is none. A new section
    // gets one blank line before it unless there is one already or the file is empty. Added lines
    // take over the file's own line ends, and CRLF is used when there are none to follow.
    const struct {
        const char* what;
        QByteArray before;
        const char* section;
        QByteArray after;
    } cases[] = {
        {"key after the last key, before comments and blank lines",
         "[A]\r\nk=1\r\n; about B\r\n\r\n[B]\r\nj=2\r\n", "A",
         "[A]\r\nk=1\r\nnew=v\r\n; about B\r\n\r\n[B]\r\nj=2\r\n"},
        {"key in the last section, before trailing blank lines", "[A]\r\nk=1\r\n\r\n\r\n", "a",
         "[A]\r\nk=1\r\nnew=v\r\n\r\n\r\n"},
        {"key in a section without keys", "[A]\r\n; nothing yet\r\n[B]\r\n", "A",
         "[A]\r\nnew=v\r\n; nothing yet\r\n[B]\r\n"},
        {"section after a blank line", "[A]\r\nk=1\r\n", "New",
         "[A]\r\nk=1\r\n\r\n[New]\r\nnew=v\r\n"},
        {"section after an existing blank line", "[A]\r\nk=1\r\n\r\n", "New",
         "[A]\r\nk=1\r\n\r\n[New]\r\nnew=v\r\n"},
        {"line feeds kept, last line completed", "[A]\nk=1", "New", "[A]\nk=1\n\n[New]\nnew=v\n"},
        {"empty file", "", "New", "[New]\r\nnew=v\r\n"},
    };
    for (const auto& c : cases) {
        IniFile ini = Load(c.before);
        ini.writeString(c.section, "new", "v");
        EXPECT_EQ(Saved(ini), c.after) << c.what;
    }
}

TEST_F(IniFileTest, ErasingRemovesEveryLineOfTheKeyOrSection)
{
    IniFile ini = Load("; top\r\n"
                       "[A]\r\n"
                       "k=1\r\n"
                       "other=2\r\n"
                       "K=duplicate\r\n"
                       "\r\n"
                       "[B]\r\n"
                       "j=1\r\n"
                       "\r\n"
                       "[a]\r\n"
                       "k=later\r\n"
                       "[C]\r\n"
                       "c=1\r\n");
    // Both k=1 and K=duplicate must go, or the duplicate would come to light as the new value. The
    // k in the later [a] stays in the text, but lookups do not reach it, as they stop at the first
    // section of that name.
    ini.eraseKey("a", "K");
    EXPECT_FALSE(ini.valueExists("A", "k"));
    EXPECT_EQ(ini.readString("A", "other"), "2");
    // A section runs from its header to the next one, so the blank line after j=1 goes too.
    ini.eraseSection("b");
    EXPECT_EQ(ini.text(), "; top\r\n[A]\r\nother=2\r\n\r\n[a]\r\nk=later\r\n[C]\r\nc=1\r\n");
    // Unlike eraseKey, this takes out every section of that name, here both [A] and [a]. Erasing
    // what does not exist changes nothing.
    ini.eraseSection("A");
    ini.eraseSection("Missing");
    ini.eraseKey("Missing", "k");
    EXPECT_EQ(ini.text(), "; top\r\n[C]\r\nc=1\r\n");
    // The blank line put before [D] falls within the lines of [C] and goes with it, so erasing the
    // two in this order leaves just the top comment.
    ini.writeString("D", "d", "1");
    ini.eraseSection("C");
    ini.eraseSection("D");
    EXPECT_EQ(Saved(ini), "; top\r\n");
}

TEST_F(IniFileTest, AnAbsentFileIsEmptyAndSavingCreatesIt)
{
    // A missing file is a normal start and no error: reads give their defaults, and a save is
    // allowed.
    IniFile ini(Path());
    EXPECT_EQ(ini.status(), IniFile::Status::Absent);
    EXPECT_TRUE(ini.errorString().isEmpty());
    EXPECT_EQ(ini.readInteger("S", "k", 5), 5);
    ini.writeString("S", "k", "v");
    EXPECT_EQ(Saved(ini), "[S]\r\nk=v\r\n");
    EXPECT_EQ(ini.status(), IniFile::Status::Loaded);
    // Only the file itself: the temporary file is gone.
    EXPECT_EQ(QDir(TempPath(".")).entryList(QDir::Files), QStringList({"test.ini"}));
}

TEST_F(IniFileTest, ASaveReplacesTheOldFileWholeNeverRewritingItInPlace)
{
    // A reader that opened the file before the save still sees the whole old file: the new
    // one was written aside and renamed over it, so a crash midway leaves either file whole.
    IniFile ini = Load("[S]\r\nk=old value\r\n");
    // Nothing is read through this handle before the save, so no buffered bytes can pass for the
    // old file in the last comparison.
    QFile reader(Path());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    ini.writeString("S", "k", "new");
    EXPECT_EQ(Saved(ini), "[S]\r\nk=new\r\n");
    EXPECT_EQ(reader.readAll(), "[S]\r\nk=old value\r\n");
    EXPECT_EQ(QDir(TempPath(".")).entryList(QDir::Files), QStringList({"test.ini"}));
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    // A folder in place of the file: unreadable even for root, which the tests run as.
    ASSERT_TRUE(QDir().mkpath(Path()));
    IniFile ini(Path());
    EXPECT_EQ(ini.status(), IniFile::Status::Unreadable);
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(ini.readString("S", "k", "default"), "default");
    // The write itself is accepted in memory, and save is what refuses. Otherwise a file that
    // merely could not be read would be replaced by one holding this single key.
    ini.writeString("S", "k", "v");
    QString error;
    EXPECT_FALSE(ini.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

TEST_F(IniFileTest, AFileWithoutReadPermissionKeepsItsContents)
{
    WriteFile(Path(), "[S]\r\nk=1\r\n");
    // The owner may still write, so it is the Unreadable status that has to stop the save, not a
    // lack of write permission.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::WriteOwner));
    if (QFile probe(Path()); probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads files regardless of their permissions";
    IniFile ini(Path());
    EXPECT_EQ(ini.status(), IniFile::Status::Unreadable);
    ini.writeString("S", "k", "2");
    EXPECT_FALSE(ini.save());
    // Read permission has to come back before the test itself can look at the contents.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(ReadFile(Path()), "[S]\r\nk=1\r\n");
}

TEST_F(IniFileTest, AFailedSaveLeavesNothingBehind)
{
    const QString folder = TempPath("missing");
    // With its folder missing the file counts as Absent, so unlike an Unreadable one it gets as
    // far as trying to save. The failure is reported through both the argument and errorString,
    // and the folder is not created along the way.
    IniFile ini(folder + "/test.ini");
    EXPECT_EQ(ini.status(), IniFile::Status::Absent);
    ini.writeString("S", "k", "v");
    QString error;
    EXPECT_FALSE(ini.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ini.errorString(), error);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(IniFileTest, SavedFileTakesTheGivenPermissions)
{
    WriteFile(Path(), "[S]\r\nk=1\r\n");
    // The old file starts out readable by everyone, so a save that carried its permissions over to
    // the new file would fail the checks below.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    IniFile ini(Path());
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.writeInteger("S", "k", 2);
    ASSERT_TRUE(ini.save());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The bits are tested in groups instead of comparing the whole value, because Qt can also
    // report the separate bits for the current user.
    const QFileDevice::Permissions permissions = QFile::permissions(Path());
    EXPECT_TRUE(permissions & QFileDevice::ReadOwner);
    EXPECT_TRUE(permissions & QFileDevice::WriteOwner);
    EXPECT_FALSE(permissions & others);
}

TEST_F(IniFileTest, OlderFilesDecodeAndSavesAreUtf8)
{
    // E9 and 80 are not valid UTF-8 here, so the text is read as Windows-1252, where they stand
    // for é and €. Saving without any edit still converts it: é becomes C3 A9 and € becomes E2 82
    // AC, and no byte order mark is added.
    IniFile ini = Load("[Shop]\r\nName=Caf\xE9 \x80\r\n");
    EXPECT_EQ(ini.readString("shop", "name"), u"Café €"_s);
    EXPECT_EQ(Saved(ini), "[Shop]\r\nName=Caf\xC3\xA9 \xE2\x82\xAC\r\n");

    // The byte order mark must not become part of the first line, or [Shop] would not be found. It
    // is kept on saving.
    IniFile marked = Load("\xEF\xBB\xBF[Shop]\r\nName=Caf\xC3\xA9\r\n");
    EXPECT_EQ(marked.readString("Shop", "Name"), u"Café"_s);
    marked.writeString("Shop", "Town", u"Zürich"_s);
    EXPECT_EQ(Saved(marked), "\xEF\xBB\xBF[Shop]\r\nName=Caf\xC3\xA9\r\nTown=Z\xC3\xBCrich\r\n");

    // A marked file that an older program has added a Windows-1252 byte to.
    IniFile mixed = Load("\xEF\xBB\xBF[Shop]\r\nName=Caf\xE9\r\n");
    // The mark alone does not settle the encoding: a lone E9 is invalid UTF-8, so the text is read
    // as Windows-1252 all the same. The save still begins with the mark.
    EXPECT_EQ(mixed.readString("Shop", "Name"), u"Café"_s);
    mixed.writeString("Shop", "Name", "Deli");
    EXPECT_EQ(Saved(mixed), "\xEF\xBB\xBF[Shop]\r\nName=Deli\r\n");
}
