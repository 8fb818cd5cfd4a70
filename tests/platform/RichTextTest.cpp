/*
 * Checks how the light HTML in list cells becomes text, colours, font sizes and positions. Tables
 * of cases feed the helper functions directly, while SetCellHtml fills a QTextDocument whose
 * formats and laid-out lines are then read back. RichTextDelegate is judged from outside, by
 * counting exact pixel colours in an image it painted and by comparing its size hints. The
 * delegate tests share one model that is refilled for each text, so an index is only good until
 * the next text is set.
 */
#include "RichText.h"

#include "QuillmarkTest.h"
#include "RichTextDelegate.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

// The ampersand has to be escaped before or together with the brackets: escaping it last would
// turn the finished &lt; into &amp;lt;. The apostrophe becomes the numeric &#39;, which
// QString::toHtmlEscaped() would leave as it is.
TEST(RichTextTest, HtmlEscapeLeavesNoMarkup)
{
    EXPECT_EQ(HtmlEscape("Smith & <Sons>"), "Smith &amp; &lt;Sons&gt;");
    EXPECT_EQ(HtmlEscape("\"O'Neil\""), "&quot;O&#39;Neil&quot;");
    EXPECT_EQ(HtmlEscape("plain"), "plain");
}

TEST(RichTextTest, EntitiesGiveTheTextTheyStandFor)
{
    // Names come without the ampersand and semicolon, and their case counts: amp is known, AMP is
    // not. Numbers may be decimal or hexadecimal, so #x41 is 65, the letter A. #X1F600 lies above
    // 0xFFFF and fills two QString units. An unknown name, zero, bad digits and 1114112 (0x110000,
    // one past the last Unicode code point) give an empty text.
    const struct {
        const char16_t* Name;
        QString Text;
    } cases[] = {
        {u"amp", "&"},     {u"lt", "<"},   {u"gt", ">"},
        {u"quot", "\""},   {u"apos", "'"}, {u"nbsp", " "},
        {u"#39", "'"},     {u"#x41", "A"}, {u"#X1F600", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {u"copy", ""},     {u"#0", ""},    {u"#xZZ", ""},
        {u"#1114112", ""}, {u"AMP", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEntityText(c.Name), c.Text) << QString::fromUtf16(c.Name).toStdString();
}

TEST(RichTextTest, ColourNamesMapToTheirValues)
{
    // The whole name must match after trimming and without regard to case: clNavyBlue is not taken
    // for clNavy, and navy without its prefix is unknown. A # value needs six digits, so #12345
    // fails.
    const struct {
        const char* name;
        const char* expected; // empty when the name is unknown
    } cases[] = {
        {"clNavy", "#000080"},
        {"CLRED", "#ff0000"},
        {"clgray", "#808080"},
        {"clMoneyGreen", "#c0dcc0"},
        {"clSkyBlue", "#a6caf0"},
        {"clCream", "#fffbf0"},
        {"clMedGray", "#a0a0a4"},
        {"clBtnFace", "#f0f0f0"},
        {"clHighlight", "#0078d7"},
        {"clGrayText", "#6d6d6d"},
        {" clTeal ", "#008080"},
        {"#12ab9F", "#12ab9f"},
        {"clNavyBlue", ""},
        {"navy", ""},
        {"#12345", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const QColor colour = ColourByName(c.name, &ok);
        EXPECT_EQ(ok, *c.expected != '\0') << c.name;
        // QColor::name() writes lower-case digits, hence the lower-case expectations here, while
        // ResolveColourNames writes upper-case ones.
        EXPECT_EQ(ok ? colour.name() : QString(), c.expected) << c.name;
    }
}

TEST(RichTextTest, ColourNamesInTagsBecomeValues)
{
    // Only a known cl name inside a tag is rewritten, and its value then always gets double
    // quotes. The attribute keeps its own case but loses the spaces around the equals sign, so
    // COLOR = clBlue becomes COLOR="#0000FF". Other values such as red stay untouched, quotes or
    // none, and html tags are dropped.
    const struct {
        const char* html;
        const char* expected;
    } cases[] = {
        {"<font color=\"clNavy\">x</font>", "<font color=\"#000080\">x</font>"},
        {"<font color=clRed>x</font>", "<font color=\"#FF0000\">x</font>"},
        {"<font color='clgray'>x</font>", "<font color=\"#808080\">x</font>"},
        {"<td bgcolor=clCream>x</td>", "<td bgcolor=\"#FFFBF0\">x</td>"},
        {"<font size=2 COLOR = clBlue>x</font>", "<font size=2 COLOR=\"#0000FF\">x</font>"},
        {"<font color=clNavy>a</font>, <font color=clRed>b</font>",
         "<font color=\"#000080\">a</font>, <font color=\"#FF0000\">b</font>"},
        {"<font color=\"#123456\">x</font>", "<font color=\"#123456\">x</font>"},
        {"<font color=red>x</font>", "<font color=red>x</font>"},
        {"color=clRed is only text<br>", "color=clRed is only text<br>"},
        {"<html>Line 1<br>Line 2", "Line 1<br>Line 2"},
        {"<HTML><b>x</b></HTML>", "<b>x</b>"},
        {"Smith &amp; Sons", "Smith &amp; Sons"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveColourNames(c.html), c.expected) << c.html;
}

namespace {
class RichTextDelegateTest : public QuillmarkTest {
protected:
    QStyleOptionViewItem Option(bool selected) const
    {
        QStyleOptionViewItem option;
        // The same size as the image in Painted, so the cell covers all of it.
        option.rect = QRect(0, 0, 240, 60);
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        if (selected)
            option.state |= QStyle::State_Selected;
        // Fixed palette colours keep the pixel counts independent of the desktop's theme.
        option.palette.setColor(QPalette::Text, Qt::black);
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
        // Large bold letters have strokes wide enough for fully covered pixels. Thin ones could
        // consist of smoothed edges alone, whose mixed colours match no exact colour.
        option.font.setPixelSize(28);
        option.font.setBold(true);
        return option;
    }

    QModelIndex Item(const QString& text)
    {
        // Clearing first keeps the new text at row 0; the model owns the appended item and deletes
        // it at the next clear.
        model_.clear();
        model_.appendRow(new QStandardItem(text));
        return model_.index(0, 0);
    }

    // How many pixels of the painted cell have exactly that colour.
    int Painted(const QString& text, bool selected, QColor colour)
    {
        QImage image(240, 60, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, which could be counted by chance.
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate_.paint(&painter, Option(selected), Item(text));
        painter.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == colour;
        }
        return count;
    }

    QSize Hint(const QString& text) { return delegate_.sizeHint(Option(false), Item(text)); }

    RichTextDelegate delegate_;
    QStandardItemModel model_;
};
} // namespace

TEST_F(RichTextDelegateTest, PaintsNamedColoursAndSelectionColours)
{
    const QString html = "<font color=clRed>XXXX</font> <font color=clNavy>XX</font>";
    // A QColor made from a plain number ignores the alpha byte and is opaque, so it can equal a
    // pixel of the RGB32 image.
    EXPECT_GT(Painted(html, false, QColor(0xFF0000)), 0);
    EXPECT_GT(Painted(html, false, QColor(0x000080)), 0);

    // Selected: the selection's background and text colour, no colour of the cell's own.
    EXPECT_EQ(Painted(html, true, QColor(0xFF0000)), 0);
    EXPECT_EQ(Painted(html, true, QColor(0x000080)), 0);
    EXPECT_GT(Painted(html, true, QColor(0x0000FF)), 0);
    EXPECT_GT(Painted(html, true, Qt::white), 0);

    EXPECT_GT(Painted("Plain & simple", false, Qt::black), 0);
}

TEST_F(RichTextDelegateTest, SizeFollowsTheDocument)
{
    // Heights and widths are compared with each other, not with fixed numbers, because font
    // metrics differ between machines.
    const QSize one = Hint("One");
    const QSize two = Hint("One<br>Two");
    const QSize three = Hint("<html>One<br>Two<br>Three");
    EXPECT_GT(two.height(), one.height());
    EXPECT_GT(three.height(), two.height());
    EXPECT_EQ(Hint("<html>One<br>Two").height(), two.height());
    EXPECT_GT(one.width(), 0);

    // Markup takes no room; a text without '<' shows its entities as they are.
    EXPECT_EQ(Hint("<b></b>One").width(), Hint("<b>One</b>").width());
    // Without a tag all ten characters of &amp;&amp; are shown; the empty bold tag makes the text
    // markup, and only two ampersands remain.
    EXPECT_GT(Hint("&amp;&amp;").width(), Hint("<b></b>&amp;&amp;").width());
}

namespace {
// The format of the text's first character in Document, found by its text.
QTextCharFormat FormatOf(const QTextDocument& Document, const QString& Text)
{
    QTextCursor cursor = Document.find(Text);
    // charFormat() describes the character before the cursor. For a match at position 0 the cursor
    // therefore goes to 1, behind the first letter; at 0 it would not report that letter's own
    // format.
    cursor.setPosition(cursor.selectionStart() + 1);
    return cursor.charFormat();
}

// Where the first character of Text starts, from the document's left.
qreal LeftOf(const QTextDocument& Document, const QString& Text)
{
    const QTextCursor found = Document.find(Text);
    const QTextBlock block = found.block();
    // Lines of a layout count from the start of their block, not of the document. The layout must
    // exist already, so a caller has to make the document lay itself out first.
    const int position = found.selectionStart() - block.position();
    return block.layout()->lineForTextPosition(position).cursorToX(position);
}
} // namespace

TEST(RichTextTest, CellFontSizesAreInPoints)
{
    const struct {
        const char* html;
        qreal points;
        const char* colour; // empty: the default
    } cases[] = {
        {"<font size=12><b>Big</b></font>", 12, ""},
        {"<FONT SIZE='10'>Big</FONT>", 10, ""},
        {"<font size=\"8\" color=clGray>Big</font>", 8, "#808080"},
        {"<font size=8><font color=\"clGray\">Big</font></font>", 8, "#808080"},
        {"<html><IND x=\"40\"><font size=9>Big</font></html>", 9, ""},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        // The trailing word stands outside the font tag and shows that the size ends with it.
        SetCellHtml(document, QString(c.html) + " small");
        const QTextCharFormat big = FormatOf(document, "Big");
        EXPECT_EQ(big.fontPointSize(), c.points) << c.html;
        EXPECT_EQ(*c.colour ? big.foreground().color().name() : QString(), c.colour) << c.html;
        // A point size of 0 means the format sets none, so the document's default font applies.
        EXPECT_EQ(FormatOf(document, "small").fontPointSize(), 0) << c.html;
    }
}

TEST(RichTextTest, CellIndentsPlaceTheTextAfterThemOnTheirOwnLine)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    // Each indent becomes a tab character, and its x is measured from the left edge, not from the
    // text before it: 3, $1 starts at 150 wherever In Progress ends. The two lines need separate
    // stops, 40 and 150 against 60 and 170. The x value may be in double quotes, single quotes or
    // none.
    SetCellHtml(document, "<html><font size=12>Head</font><br><br>"
                          "<IND x=\"40\"><font size=8>In Progress<IND x=\"150\">3, $1</font><br>"
                          "<IND x='60'>Total<IND x=170>12, $9</html>");
    document.size(); // lays it out
    EXPECT_EQ(document.toPlainText(), "Head\n\n\tIn Progress\t3, $1\n\tTotal\t12, $9");
    EXPECT_EQ(LeftOf(document, "Head"), 0);
    EXPECT_EQ(LeftOf(document, "In Progress"), 40);
    EXPECT_EQ(LeftOf(document, "3, $1"), 150);
    EXPECT_EQ(LeftOf(document, "Total"), 60);
    EXPECT_EQ(LeftOf(document, "12, $9"), 170);

    // Escaped markup and the characters that stand for indents inside are the cell's own text.
    QTextDocument escaped;
    // The literal U+E020, a private-use character, comes out as U+FFFD, and the escaped IND yields
    // no tab.
    SetCellHtml(escaped, "<b>a&lt;IND x=\"5\"&gt;b" + QString(QChar(0xE020)) + "</b>");
    EXPECT_EQ(escaped.toPlainText(), "a<IND x=\"5\">b" + QString(QChar::ReplacementCharacter));
}
