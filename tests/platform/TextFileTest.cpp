/*
 * Runs small tables of literals through the text functions and compares whole results, with a
 * label or the value itself naming the row that fails. Decoding and encoding are checked apart and
 * then against each other, so both must follow the same Windows-1252 table. The last test goes
 * through real files in a temporary folder and covers both outcomes of a read.
 */
#include "TextFile.h"

#include "QuillmarkTest.h"

#include <QDir>

using namespace Qt::StringLiterals;

TEST(DecodeTextTest, ReadsUtf8AndFallsBackToWindows1252)
{
    // The byte-order mark stands in a literal of its own before "caf" because a hex escape takes
    // in the hex digits that follow it, and c is one.
    const struct {
        QByteArray bytes;
        QString expected;
        const char* what;
    } cases[] = {
        {"", "", "empty"},
        {"plain ASCII\r\n", "plain ASCII\r\n", "ASCII"},
        {"caf\xC3\xA9 \xE2\x82\xAC 5", u"café € 5"_s, "UTF-8"},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         u"café"_s, "byte-order mark dropped"},
        {"\xEF\xBB\xBF", "", "byte-order mark only"},
        {"\xEF\xBB\xBF"
         "[S]caf\xE9",
         u"[S]café"_s, "byte-order mark before Windows-1252"},
        {"caf\xE9", u"café"_s, "Latin-1 range"},
        {"\x80 \x93quoted\x94 \x85 \x96", u"€ “quoted” … –"_s, "0x80-0x9F table"},
        {"\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x99\x83", u"ŠŒŽšœžŸ™ƒ"_s, "letters of the table"},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"_s, "undefined bytes"},
        {"caf\xC3", u"cafÃ"_s, "UTF-8 sequence cut short at the end"},
        {"\xC0\xAF", u"À¯"_s, "overlong UTF-8"},
        {"\xED\xA0\x80", u"í\u00A0€"_s, "encoded surrogate"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.expected) << c.what;
}

TEST(EncodeWindows1252Test, WritesTheCodePageAndMarksWhatItCannotHold)
{
    // U+0080 becomes a question mark because byte 0x80 is taken by the euro sign, while U+0081
    // goes out as byte 0x81, which has no character of its own.
    const struct {
        QString text;
        QByteArray expected;
        const char* what;
    } cases[] = {
        {"", "", "empty"},
        {"plain\tASCII\r\n", "plain\tASCII\r\n", "ASCII"},
        {u"café ÿ ¡"_s, "caf\xE9 \xFF \xA1", "Latin-1 range"},
        {u"€ “quoted” … – ŠŸ™ƒ"_s, "\x80 \x93quoted\x94 \x85 \x96 \x8A\x9F\x99\x83",
         "0x80-0x9F table"},
        {u"\u0081\u009D"_s, "\x81\x9D", "undefined bytes as they are read"},
        {u"Ω 中 \u0080"_s, "? ? ?", "outside the code page"},
        {u"a😀b"_s, "a?b", "one mark for a character outside the basic plane"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeWindows1252(c.text), c.expected) << c.what;
    // Every byte survives the way there and back.
    QByteArray all;
    // 0x80 follows 0x7F here with no lead byte, so the array is not valid UTF-8 and is decoded as
    // Windows-1252.
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    EXPECT_EQ(EncodeWindows1252(DecodeText(all)), all);
}

TEST(TabSeparatedFieldTest, QuotesOnlyAValueHoldingADoubleQuote)
{
    // A value with a double quote is wrapped in quotes and has each inner one doubled: 12" pipe
    // becomes "12"" pipe", and a lone quote becomes four.
    const struct {
        QString value;
        QString expected;
    } cases[] = {
        {"", ""},
        {"Oak Ltd", "Oak Ltd"},
        {u" it's, 'mine' “not” "_s, u" it's, 'mine' “not” "_s},
        {R"("Ann Oak)", R"("""Ann Oak")"},
        {R"(12" pipe)", R"("12"" pipe")"},
        {R"(Say ""hi"")", R"("Say """"hi""""")"},
        {R"(")", R"("""")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabSeparatedField(c.value), c.expected) << c.value.toStdString();
}

class ReadTextFileTest : public QuillmarkTest {};

TEST_F(ReadTextFileTest, ReadsAFileAndReportsWhatCannotBeRead)
{
    const QString path = TempPath("notes.txt");
    WriteFile(path, "Caf\xE9\r\n");
    QString text;
    QString error;
    ASSERT_TRUE(ReadTextFile(path, &text, &error));
    EXPECT_EQ(text, u"Café\r\n"_s);

    for (const QString& bad : {TempPath("missing.txt"), TempPath("folder")}) {
        QDir().mkpath(TempPath("folder"));
        // A failed read must leave the caller's text alone, so it starts with a value the check
        // can recognise.
        text = "unchanged";
        error.clear();
        EXPECT_FALSE(ReadTextFile(bad, &text, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty()) << bad.toStdString();
        EXPECT_EQ(text, "unchanged");
    }
}
