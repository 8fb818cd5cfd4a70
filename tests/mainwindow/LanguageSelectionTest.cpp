/*
 * Triggers the language item of the main window and follows its chain of dialogs: a note, the
 * selection, and a closing message. Answers are queued in the order the dialogs will appear,
 * before Run triggers the item, and AnswerDialog supplies the one that acts on the selection form.
 * The tests then compare the window's language code, the translator's current language and the
 * saved setting, which have to agree. The dictionary is replaced for each test and put back
 * afterwards.
 */
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "IniFile.h"
#include "mainwindow/uLanguageSelection.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "TranslationDictionary.h"

#include <QFile>
#include <QListWidget>

// Choosing the language from the Tools menu, on a dictionary of two languages.
namespace {

const char Incomplete[] = "Please note that languages other than English may be incomplete at "
                          "present.\r\n\r\nWe are working to include all Western European "
                          "languages in Quillmark in the future.";
const char Restart[] = "Please restart Quillmark for your Language selection to fully take "
                       "effect.";
const char Reset[] = "The Quillmark language will be reset to English.";

class LanguageSelectionTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A heading line and one text, split by tabs. The language columns count from 1, so
        // English is 1 and Deutsch is 2.
        ASSERT_TRUE(TranslationDictionaryInUse().LoadFromText(
            "source\tEnglish\tDeutsch\nCancel\tCancel\tAbbrechen\n"));
    }
    void TearDown() override
    {
        // Language and dictionary are reached through free functions and not through the window,
        // so they would carry over into later tests if left changed.
        SetTranslationLanguage(1);
        TranslationDictionaryInUse().Load(":/lang/dictionary.tsv");
        MainWindowFixture::TearDown();
    }

    int StoredLanguage() const
    {
        // The default of 0 is no language's code here, so a setting that was not written cannot
        // pass for English (1).
        return IniFile(SettingsPath()).readInteger("Language", "LanguageCode", 0);
    }

    void Run() const { window_->MenuItem("tbiSelectLanguage")->trigger(); }

    // The selection dialog offers its languages and closes with Result after Choose has
    // picked a row (-1: none).
    void AnswerDialog(int Result, int Row, std::function<void()> Meanwhile = {})
    {
        // Captures the arguments by value because the answer runs later, inside Run, when this
        // call has long returned.
        answerer_.AnswerWith([this, Result, Row, Meanwhile](QDialog& Dialog) {
            auto* form = qobject_cast<TfrmSelectLanguage*>(&Dialog);
            EXPECT_NE(form, nullptr);
            // EXPECT_NE only records the failure, so this return keeps the null form from being
            // used below.
            if (!form)
                return mrCancel;
            offered_.clear();
            for (int row = 0; row < form->lstLanguages->count(); ++row)
                offered_ << form->lstLanguages->item(row)->text();
            form->lstLanguages->setCurrentRow(Row);
            // Runs with the row already picked and the dialog still open, so it can change things
            // between choice and acceptance.
            if (Meanwhile)
                Meanwhile();
            return Result;
        });
    }

    QStringList offered_;
};

TEST_F(LanguageSelectionTest, TheChosenLanguageIsUsedAndSaved)
{
    answerer_.Answer(mrOK);
    AnswerDialog(mrOK, 1);
    answerer_.Answer(mrOK);

    Run();

    EXPECT_EQ(offered_, QStringList({"English", "Deutsch"}));
    EXPECT_EQ(answerer_.Shown(), QStringList({Incomplete, "Select Language", Restart}));
    // List rows count from 0 and language codes from 1, so row 1 becomes code 2.
    EXPECT_EQ(window_->LanguageCode, 2);
    EXPECT_EQ(TranslationLanguage(), 2);
    EXPECT_EQ(TranslateText("Cancel"), "Abbrechen");
    EXPECT_EQ(StoredLanguage(), 2);
}

TEST_F(LanguageSelectionTest, CancelKeepsTheLanguageAndStillSaves)
{
    window_->LanguageCode = 1;
    // With the file gone, the 1 read back in the first pass must have been written by that pass,
    // even though it was cancelled.
    QFile::remove(SettingsPath());
    for (const int result : {mrCancel, mrOK}) {
        SCOPED_TRACE(result);
        answerer_.Answer(mrOK);
        // On Cancel the Deutsch row is picked all the same, which shows that the result decides
        // and not the row.
        AnswerDialog(result, result == mrOK ? -1 : 1); // OK with nothing selected
        answerer_.Answer(mrOK);
        Run();
        EXPECT_EQ(window_->LanguageCode, 1);
        EXPECT_EQ(TranslationLanguage(), 1);
        EXPECT_EQ(StoredLanguage(), 1);
        EXPECT_EQ(answerer_.Shown().last(), Restart);
    }
}

TEST_F(LanguageSelectionTest, ALanguageTheDictionaryLostGivesEnglishBack)
{
    // The dictionary loses its second language while the choice is open.
    answerer_.Answer(mrOK);
    AnswerDialog(mrOK, 1, [] {
        TranslationDictionaryInUse().LoadFromText("source\tEnglish\nCancel\tCancel\n");
    });
    // Two answers are needed after the selection here, one for the reset message and one for the
    // restart message.
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);

    Run();

    // Skips the note and the selection dialog, the first two shown.
    EXPECT_EQ(answerer_.Shown().mid(2), QStringList({Reset, Restart}));
    EXPECT_EQ(window_->LanguageCode, 1);
    EXPECT_EQ(TranslationLanguage(), 1);
    EXPECT_EQ(StoredLanguage(), 1);
}

} // namespace
