/*
 * Loads a small test dictionary into the shared dictionary object and checks how texts come out
 * under languages 1 and 2. A text is first looked up in the chosen language, then its product
 * placeholders are replaced, and form translation applies the same steps to each widget's texts.
 * The dictionary and the language outlive a test, so the fixture puts both back. The last test
 * uses a dictionary of its own.
 */
#include "core/uTranslate.h"
#include "QuillmarkTest.h"
#include "TranslationDictionary.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {
class TranslateTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // A full copy, because Load on the next line changes the object that other tests share.
        saved_ = TranslationDictionaryInUse();
        ASSERT_TRUE(TranslationDictionaryInUse().Load(TestDataPath("lang/test-dictionary.tsv")));
    }
    void TearDown() override
    {
        TranslationDictionaryInUse() = saved_;
        SetTranslationLanguage(1);
        QuillmarkTest::TearDown();
    }

    TranslationDictionary saved_;
};
} // namespace

TEST_F(TranslateTest, EnglishIsTheIdentityWithPlaceholdersReplaced)
{
    ASSERT_TRUE(SetTranslationLanguage(1));
    // Matching is by letter case, so "program_name" stays, and each occurrence in a text is
    // replaced, not just the first.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Cannot find PROGRAM_NAME Help File", "Cannot find Quillmark Help File"},
        {"PROGRAM_NAME and PROGRAM_NAME", "Quillmark and Quillmark"},
        {"program_name stays", "program_name stays"},
        {"No placeholder here", "No placeholder here"},
        {"Open ACT_LINK_NAME_2", "Open Enter Contact in Quillmark"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateText(c.text), c.expected) << c.text;
}

TEST_F(TranslateTest, SecondLanguageTranslatesThenReplacesInOrder)
{
    ASSERT_TRUE(SetTranslationLanguage(2));
    EXPECT_EQ(TranslateText("Cannot find PROGRAM_NAME Help File"),
              "Quillmark-Hilfedatei nicht gefunden");
    // The link name is replaced after the product name, so its own placeholder stays.
    EXPECT_EQ(TranslateText("Open ACT_LINK_NAME_2"), "Öffnen: Kontakt in PROGRAM_NAME eintragen");
    // The key holds one backslash character, and the translation comes out with a real line break.
    EXPECT_EQ(TranslateText("Line\\one"), "Zeile\none");
    EXPECT_EQ(TranslateText("Not in the dictionary"), "Not in the dictionary");
    // No lookup happens here: under language 2 the wording stays English and just the placeholder
    // changes.
    EXPECT_EQ(ReplaceProductTerms("Cannot find PROGRAM_NAME Help File"),
              "Cannot find Quillmark Help File");
}

TEST_F(TranslateTest, TextsStayUnicode)
{
    ASSERT_TRUE(SetTranslationLanguage(2));
    EXPECT_EQ(TranslateText(QString::fromUtf8("Grüßé €")), QString::fromUtf8("€ 日本語"));
    QLabel label(QString::fromUtf8("Grüßé €"));
    TranslateComponent(&label);
    EXPECT_EQ(label.text(), QString::fromUtf8("€ 日本語"));
}

TEST_F(TranslateTest, UnknownLanguageKeepsTheCurrentOne)
{
    ASSERT_TRUE(SetTranslationLanguage(2));
    // 3 and 0 lie on either side of the accepted 1 and 2, and refusing them must leave 2 in force.
    EXPECT_FALSE(SetTranslationLanguage(3));
    EXPECT_FALSE(SetTranslationLanguage(0));
    EXPECT_EQ(TranslationLanguage(), 2);
}

TEST_F(TranslateTest, FormTranslationCoversCaptionsTitlesAndHints)
{
    ASSERT_TRUE(SetTranslationLanguage(2));
    QDialog form;
    form.setWindowTitle("PROGRAM_NAME");
    auto* button = new QPushButton("&Help", &form);
    button->setToolTip("Cannot find PROGRAM_NAME Help File");
    auto* check = new QCheckBox("PROGRAM_NAME", &form);
    TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), "Quillmark");
    EXPECT_EQ(button->text(), "&Hilfe");
    EXPECT_EQ(button->toolTip(), "Quillmark-Hilfedatei nicht gefunden");
    EXPECT_EQ(check->text(), "Quillmark");
}

TEST(TranslationDictionaryTest, RejectsAFileWithoutLanguages)
{
    TranslationDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadFromText("source\tEnglish\nA\ta\n"));
    QString error;
    EXPECT_FALSE(dictionary.LoadFromText("# only a comment\n", &error));
    EXPECT_FALSE(error.isEmpty());
    // The refused text did not clear the entries loaded before it.
    EXPECT_EQ(dictionary.Lookup("A", 1), "a");
    EXPECT_FALSE(dictionary.Load("/nonexistent/dictionary.tsv"));
}
