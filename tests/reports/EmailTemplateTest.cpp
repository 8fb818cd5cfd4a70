/*
 * Runs the order e-mail's template functions on sample templates and compares the text they return
 * with what is expected. A template is read whole, split into lines and merged with a
 * TEmailTemplateInputs into the preview's HTML, the mail's HTML and the plain text. The golden
 * cases check these three results together, while the table tests take the single steps apart:
 * tokens, tagged blocks, the plain part and line splitting. The last test does the same with the
 * templates the program ships.
 */
#include "IniFile.h"
#include "QuillmarkTest.h"
#include "reports/uEmailTemplate.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

// The order e-mail's templates merged with an order: golden cases under
// tests/data/emailmerge/<case>/ (template.html and inputs.ini give preview.html, mail.html
// and plain.txt), and tables of the blocks and tokens.
namespace {

class EmailTemplateTest : public QuillmarkTest {};

// The initializer list goes by position, so its order must follow the members of
// TEmailMergeFields; every value is a QString, and two swapped keys would still compile. A missing
// key gives an empty field. Escaped line breaks are not converted here, unlike in ReadInputs.
TEmailMergeFields ReadFields(const IniFile& Ini)
{
    const auto read = [&Ini](const char* Key) {
        return Ini.readString("Order", Key, QString());
    };
    return {read("Title"),           read("FirstName"),    read("LastName"),
            read("FullName"),        read("OrderDueDate"), read("CustomerOrderNo"),
            read("InternalOrderNo"), read("QuoteNumber"),  read("AccountNumber"),
            read("Salutation")};
}

// inputs.ini: [Order] the merge fields, [Settings] the firm's texts, [Mail] the window's;
// "\r" and "\n" in a value stand for the line breaks.
TEmailTemplateInputs ReadInputs(const QString& Path)
{
    const IniFile ini(Path);
    // Turns a written backslash and r into a real carriage return, and a backslash and n into a
    // line feed, so a value written as a\r\nb reaches the merge as two lines.
    const auto read = [&ini](const char* Section, const char* Key) {
        return ini.readString(Section, Key, QString())
            .replace(QLatin1String("\\r"), QLatin1String("\r"))
            .replace(QLatin1String("\\n"), QLatin1String("\n"));
    };
    TEmailTemplateInputs in;
    in.Order = ReadFields(ini);
    in.StageEmailText = read("Mail", "StageEmailText");
    in.AdditionalText = read("Mail", "AdditionalText");
    in.IncludeProcessChart = ini.readBool("Mail", "IncludeProcessChart", false);
    in.PreviewLogoPath = read("Mail", "PreviewLogoPath");
    in.PreviewChartPath = read("Mail", "PreviewChartPath");
    in.YourCompany = read("Settings", "YourCompany");
    in.YourName = read("Settings", "YourName");
    in.QuotationLabel = read("Settings", "QuotationLabel");
    in.InternalOrderLabel = read("Settings", "InternalOrderLabel");
    in.CompanyAddress1 = read("Settings", "CompanyAddress1");
    in.CompanyAddress2 = read("Settings", "CompanyAddress2");
    in.CompanyAddress3 = read("Settings", "CompanyAddress3");
    in.CompanyCity = read("Settings", "CompanyCity");
    in.CompanyRegion = read("Settings", "CompanyRegion");
    in.CompanyPostcode = read("Settings", "CompanyPostcode");
    in.CompanyCountry = read("Settings", "CompanyCountry");
    in.CompanyTel = read("Settings", "CompanyTel");
    in.CompanyFax = read("Settings", "CompanyFax");
    in.CompanyEmail = read("Settings", "CompanyEmail");
    in.CompanyWeb = read("Settings", "CompanyWeb");
    return in;
}

QStringList TemplateLinesOf(const QString& Path)
{
    QString text;
    // ASSERT_TRUE would need a function returning void, so an unreadable file is recorded as a
    // failure here and the caller carries on with the text as it is.
    EXPECT_TRUE(ReadTextFile(Path, &text)) << Path.toStdString();
    return SplitTemplateLines(text);
}

TEST_F(EmailTemplateTest, GoldenCasesMergeAsExpected)
{
    const QDir root(TestDataPath("emailmerge"));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without a case folder the loop would pass with nothing checked. A new subfolder becomes a
    // new case without a change here.
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = root.filePath(name) + "/";
        const QStringList lines = TemplateLinesOf(folder + "template.html");
        const TEmailTemplateInputs inputs = ReadInputs(folder + "inputs.ini");
        EXPECT_EQ(BuildPreviewHtml(lines, inputs).toUtf8(), ReadFile(folder + "preview.html"));
        EXPECT_EQ(BuildMailHtml(lines, inputs).toUtf8(), ReadFile(folder + "mail.html"));
        EXPECT_EQ(ExtractPlainText(lines, inputs.Order).toUtf8(), ReadFile(folder + "plain.txt"));
    }
}

TEST_F(EmailTemplateTest, MergeTokensAndLineBreaks)
{
    const TEmailMergeFields fields{"Mrs",   "Ann",     "Smith",   "Ann Smith", "1 May 2026",
                                   "PO-77", "W-00012", "Q-00007", "ACC-1",     "Dear Ann"};
    // Tokens match exactly: lower case, a space for the underscore or an unknown name stay as
    // written. A carriage return becomes a break tag, and a line feed gets one put before it, but
    // a CR LF pair counts once: \r\r\n gives two break tags and one line feed.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[TITLE]|[FIRST_NAME]|[LAST_NAME]|[FULL_NAME]|[ORDER_DUE_DATE]",
         "Mrs|Ann|Smith|Ann Smith|1 May 2026"},
        {"[CUSTOMER_ORDER_NO]|[INTERNAL_ORDER_NO]|[QUOTATION_NO]|[ACCOUNT_NUMBER]|[SALUTATION]",
         "PO-77|W-00012|Q-00007|ACC-1|Dear Ann"},
        {"[FIRST_NAME][FIRST_NAME]", "AnnAnn"},
        {"[first_name] [FIRST NAME] [COMPANY_NAME]", "[first_name] [FIRST NAME] [COMPANY_NAME]"},
        {"a\rb", "a<br>b"},
        {"a\r\nb", "a<br>\nb"},
        {"a\nb", "a<br>\nb"},
        {"\n\n", "<br>\n<br>\n"},
        {"\r\r\n", "<br><br>\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReplaceMergeTokens(QString::fromUtf8(c.text), fields),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(EmailTemplateTest, TaggedBlocks)
{
    const QString start = "<s>", end = "<e>";
    // One block goes per call, the first, together with both its tags. Nothing is removed when a
    // tag is missing or the first end tag stands before the first start tag, even if a proper pair
    // follows, as in the sixth row.
    const struct {
        const char* text;
        const char* removed;
    } cases[] = {
        {"a<s>b<e>c", "ac"},
        {"a<s>b<e>c<s>d<e>f", "ac<s>d<e>f"},
        {"a<s>b", "a<s>b"},
        {"ab<e>c", "ab<e>c"},
        {"a<e>b<s>c", "a<e>b<s>c"},
        {"a<e>b<s>c<e>d", "a<e>b<s>c<e>d"},
        {"<s><e>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RemoveTaggedBlock(c.text, start, end), QString::fromUtf8(c.removed));
    }
}

TEST_F(EmailTemplateTest, PlainTextBlock)
{
    TEmailMergeFields fields;
    fields.FirstName = "Ann";
    // Both markers are needed, in the right order, or the plain part is empty. In the last row the
    // text before the start marker is dropped, the token is merged, and the join of the two lines
    // becomes a break tag and a line feed.
    const struct {
        QStringList lines;
        const char* plain;
    } cases[] = {
        {{"<p>x</p>", "text", "[PLAIN_TEXT_END]"}, ""},
        {{"[PLAIN_TEXT_START]", "text"}, ""},
        {{"[PLAIN_TEXT_START][PLAIN_TEXT_END]"}, ""},
        {{"[PLAIN_TEXT_END]", "[PLAIN_TEXT_START]", "text"}, ""},
        {{"<p/>[PLAIN_TEXT_START]Hello [FIRST_NAME]", "Thanks[PLAIN_TEXT_END]"},
         "Hello Ann<br>\nThanks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        EXPECT_EQ(ExtractPlainText(c.lines, fields), QString::fromUtf8(c.plain));
    }
}

TEST_F(EmailTemplateTest, TemplateFilesSplitIntoLinesWhateverTheirLineEnds)
{
    // A blank line between others is kept, but a line end at the close of the text adds no further
    // entry. CR LF counts as one line end, and so does a lone CR or LF.
    const QStringList expected = {"a", "", "b"};
    for (const char* text : {"a\r\n\r\nb\r\n", "a\n\nb", "a\r\rb\r"})
        EXPECT_EQ(SplitTemplateLines(text), expected) << text;
}

// The shipped templates leave no token behind: the plain part takes merge tokens only.
TEST_F(EmailTemplateTest, ShippedTemplatesLeaveNoTokenUnmerged)
{
    const QString folder =
        QCoreApplication::applicationDirPath() + "/Initialisation Files/Templates/";
    // Also matches the markers around the plain part, so a marker left in the mail counts as an
    // unmerged token.
    static const QRegularExpression token("\\[[A-Z_0-9]+\\]");
    TEmailTemplateInputs inputs;
    inputs.Order = {"Mrs",   "Ann",     "Smith",   "Ann Smith", "1 May 2026",
                    "PO-77", "W-00012", "Q-00007", "ACC-1",     "Dear Ann"};
    // The stage text carries tokens of its own, so merging the template's own tokens is not enough
    // to pass.
    inputs.StageEmailText = "Dear [SALUTATION]\r\n\r\nYour order [CUSTOMER_ORDER_NO].";
    for (const char* name : {"CODefault.html", "QDefault.html"}) {
        SCOPED_TRACE(name);
        const QStringList lines = TemplateLinesOf(folder + name);
        const QString plain = ExtractPlainText(lines, inputs.Order);
        // An empty text would pass the token check below without proving anything.
        EXPECT_FALSE(plain.isEmpty());
        EXPECT_FALSE(token.match(plain).hasMatch()) << plain.toStdString();
        for (const bool chart : {false, true}) {
            inputs.IncludeProcessChart = chart;
            const QString mail = BuildMailHtml(lines, inputs);
            EXPECT_FALSE(token.match(mail).hasMatch())
                << token.match(mail).captured().toStdString();
            EXPECT_TRUE(mail.contains("cid:companylogo"));
            EXPECT_EQ(mail.contains("cid:qkchart"), chart);
            EXPECT_FALSE(mail.contains("PLAIN_TEXT"));
        }
    }
}

} // namespace
