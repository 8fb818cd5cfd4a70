/*
 * These tests cover how order and quote numbers are formed, and how their prefixes and next values
 * are loaded from and saved to an INI file. That file lies in the data folder or, when the
 * settings say so, in a shared folder named by a global variable. The central rule is that a
 * running series must not restart by accident: an absent file gives the defaults, but a damaged
 * one is refused and left as it is. Tests queue the answer to a message before the call that shows
 * it.
 */
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "QuillmarkTest.h"

#include <QDir>
#include <QFile>

namespace {
class OrderNumberingTest : public QuillmarkTest {
protected:
    QString DataFile() const { return DataFolder + "TarnwellQuillmarkNo.ini"; }
    QString SharedFolder() const { return TempPath("shared/"); }
    // The file name is the same in both folders, so the folder alone decides which series is used.
    QString SharedFile() const { return SharedFolder() + "TarnwellQuillmarkNo.ini"; }

    // The folder is created first because a missing one makes loading fall back to the data
    // folder. The global is set without its closing slash, which loading has to add.
    void UseSharedFolder()
    {
        QDir().mkpath(SharedFolder());
        settings_.UseSharedPONumbers = true;
        SharedNumbersFolder = TempPath("shared");
    }

    TSettings settings_;
};

// The prefixes and the next order number differ from the defaults W-, Q- and 1, so a load that
// missed this file would show.
const QByteArray SharedSeries = "[Order Settings]\r\nGenerateInternalOrderNo=1\r\n"
                                "NextInternalOrderNo=41\r\nInternalOrderPrefix=SH-\r\n"
                                "GenerateQuoteNo=0\r\nNextQuoteNo=7\r\nQuotePrefix=SQ-\r\n";
} // namespace

// Five digits are a minimum, not a limit: 12 is padded to 00012, while 123456 keeps all six
// digits.
TEST(GeneratedNumberTest, PrefixAndAtLeastFiveDigits)
{
    EXPECT_EQ(GeneratedNumber("W-", 1), "W-00001");
    EXPECT_EQ(GeneratedNumber("Q-", 12), "Q-00012");
    EXPECT_EQ(GeneratedNumber("W-", 123456), "W-123456");
    EXPECT_EQ(GeneratedNumber("", 99999), "99999");
    // A hand-edited file may hold a negative number: its sign goes before the zeros.
    EXPECT_EQ(GeneratedNumber("W-", -5), "W--00005");
    EXPECT_EQ(GeneratedNumber("W-", 0), "W-00000");
}

TEST_F(OrderNumberingTest, AbsentFileGivesTheDefaultsAndSaveCreatesIt)
{
    // The 500 must not survive: with no file, loading replaces the values in memory with the
    // defaults.
    settings_.NextInternalOrderNo = 500;
    ASSERT_TRUE(LoadOrderNumbering(settings_));
    EXPECT_EQ(GeneratedNumber(settings_.InternalOrderPrefix, settings_.NextInternalOrderNo),
              "W-00001");
    EXPECT_EQ(GeneratedNumber(settings_.QuotePrefix, settings_.NextQuoteNo), "Q-00001");
    EXPECT_TRUE(settings_.GenerateInternalOrderNo);

    settings_.NextInternalOrderNo = 2;
    settings_.QuotePrefix = "Quote-";
    ASSERT_TRUE(SaveOrderNumbering(settings_, false));
    TSettings reloaded;
    ASSERT_TRUE(LoadOrderNumbering(reloaded));
    EXPECT_EQ(reloaded.NextInternalOrderNo, 2);
    EXPECT_EQ(reloaded.QuotePrefix, "Quote-");
    EXPECT_TRUE(QFile::exists(DataFile()));
}

TEST_F(OrderNumberingTest, SaveKeepsTheFilesOtherLines)
{
    WriteFile(DataFile(), "; shared by the office\r\n[Order Settings]\r\nNextInternalOrderNo=9\r\n"
                          "Custom=kept\r\n[Other]\r\nA=1\r\n");
    ASSERT_TRUE(LoadOrderNumbering(settings_));
    settings_.NextInternalOrderNo = 10;
    // The file exists and no answer is queued, so with false the save has to go through without
    // asking.
    ASSERT_TRUE(SaveOrderNumbering(settings_, false));
    const QByteArray saved = ReadFile(DataFile());
    // The number changes in its own line, and comment, unknown key and line ends stay. Only the
    // start is compared, which leaves room for further keys after Custom.
    EXPECT_TRUE(saved.startsWith("; shared by the office\r\n[Order Settings]\r\n"
                                 "NextInternalOrderNo=10\r\nCustom=kept\r\n"));
    EXPECT_TRUE(saved.contains("[Other]\r\nA=1\r\n"));
}

TEST_F(OrderNumberingTest, SharedFolderWithoutSlashIsUsedAndGivenOne)
{
    UseSharedFolder();
    WriteFile(SharedFile(), SharedSeries);
    ASSERT_TRUE(LoadOrderNumbering(settings_));
    EXPECT_EQ(SharedNumbersFolder, SharedFolder());
    EXPECT_EQ(GeneratedNumber(settings_.InternalOrderPrefix, settings_.NextInternalOrderNo),
              "SH-00041");
    EXPECT_FALSE(settings_.GenerateQuoteNo);
}

TEST_F(OrderNumberingTest, MissingSharedFolderFallsBackToTheDataFolderWithAMessage)
{
    settings_.UseSharedPONumbers = true;
    // This folder is never created. The 3 below can come only from the file in the data folder, so
    // it tells the fallback apart from plain defaults.
    SharedNumbersFolder = TempPath("gone/");
    WriteFile(DataFile(), "[Order Settings]\nNextQuoteNo=3\n");
    answerer_.Answer(mrOK);
    ASSERT_TRUE(LoadOrderNumbering(settings_));
    EXPECT_EQ(settings_.NextQuoteNo, 3);
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(answerer_.Shown().front(),
              "Quillmark was unable to locate the Customer Order INI File at " + TempPath("gone/"));
}

TEST_F(OrderNumberingTest, ExistingSharedFileIsKeptOrOverwrittenAsTheUserAnswers)
{
    UseSharedFolder();
    WriteFile(SharedFile(), SharedSeries);
    // No, and closing the question without an answer, both keep the shared series.
    for (const int answer : {int(mrNo), int(mrCancel)}) {
        // Set again on each pass, because a declined save loads the shared values back over the
        // user's own.
        settings_.NextInternalOrderNo = 3;
        settings_.InternalOrderPrefix = "MY-";
        answerer_.Answer(answer);
        ASSERT_TRUE(SaveOrderNumbering(settings_, true)) << answer;
        EXPECT_EQ(ReadFile(SharedFile()), SharedSeries) << answer;
        EXPECT_EQ(settings_.NextInternalOrderNo, 41) << answer;
        EXPECT_EQ(settings_.InternalOrderPrefix, "SH-") << answer;
    }

    settings_.NextInternalOrderNo = 3;
    answerer_.Answer(mrYes);
    ASSERT_TRUE(SaveOrderNumbering(settings_, true));
    // Fresh settings prove that the 3 comes from the file. The folder is global and still set, so
    // only the switch has to be turned on.
    TSettings reloaded;
    reloaded.UseSharedPONumbers = true;
    ASSERT_TRUE(LoadOrderNumbering(reloaded));
    EXPECT_EQ(reloaded.NextInternalOrderNo, 3);
}

TEST_F(OrderNumberingTest, UnreadableFileProposesNothingAndIsNeverWrittenBack)
{
    // Taken for absent, any of these would restart a shared series at 1.
    const QByteArray damaged[] = {
        "[Order Settings]\nNextInternalOrderNo=4x1\n",
        "",
        "[Order Settings]\nInternalOrderPrefix=W-\n",
    };
    // The three contents are a number that does not parse, an empty file, and a section with a
    // prefix but no next number. A file holding nothing but NextQuoteNo loads in an earlier test,
    // so not every key is required.
    for (const QByteArray& contents : damaged) {
        WriteFile(DataFile(), contents);
        // Shown texts pile up over the passes, so the two new ones, from the load and the save,
        // are counted from here.
        const qsizetype shownBefore = answerer_.Shown().size();
        settings_.NextInternalOrderNo = 77;
        answerer_.Answer(mrOK);
        EXPECT_FALSE(LoadOrderNumbering(settings_)) << contents.constData();
        EXPECT_TRUE(settings_.OrderNumberingUnreadable);
        // A failed load must leave the number in memory untouched.
        EXPECT_EQ(settings_.NextInternalOrderNo, 77);

        answerer_.Answer(mrOK);
        EXPECT_FALSE(SaveOrderNumbering(settings_, false));
        EXPECT_EQ(ReadFile(DataFile()), contents);
        ASSERT_EQ(answerer_.Shown().size(), shownBefore + 2);
        EXPECT_TRUE(answerer_.Shown()
                        .at(shownBefore)
                        .startsWith("Quillmark was unable to read the Customer Order INI File at " +
                                    DataFile()));
    }
}

TEST_F(OrderNumberingTest, FileThatCannotBeOpenedIsReported)
{
    // A folder under the file's name exists but cannot be opened as a file, whatever rights the
    // user running the test has.
    QDir().mkpath(DataFile());
    answerer_.Answer(mrOK);
    EXPECT_FALSE(LoadOrderNumbering(settings_));
    answerer_.Answer(mrOK);
    EXPECT_FALSE(SaveOrderNumbering(settings_, false));
    EXPECT_TRUE(QFileInfo(DataFile()).isDir());
}
