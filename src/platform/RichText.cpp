/*
 * Turns a cell's small HTML into the content of a QTextDocument, and holds the escaping, entity
 * and colour lookups that go with it. SetCellHtml sends the text through a chain of string
 * rewrites built on ReplaceEach, which turn colour names into hex values, font sizes into points
 * and indent tags into marks. Qt then parses the result, and MarksAsTabStops edits the parsed
 * document where there were marks. Private use characters must leave the input before the chain
 * adds its own. Nothing is kept between calls but the compiled patterns.
 */
#include "RichText.h"

#include <algorithm>
#include <functional>
#include <QColor>
#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <utility>

namespace {
// The values carry no alpha byte; QColor::fromRgb ignores alpha and gives an opaque colour.
struct NamedColour {
    const char* name;
    QRgb rgb;
};

// The classic names; the system colours take the values of a default Windows desktop.
constexpr NamedColour kColours[] = {
    {"clBlack", 0x000000},    {"clMaroon", 0x800000},     {"clGreen", 0x008000},
    {"clOlive", 0x808000},    {"clNavy", 0x000080},       {"clPurple", 0x800080},
    {"clTeal", 0x008080},     {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0xFF0000},      {"clLime", 0x00FF00},       {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},     {"clFuchsia", 0xFF00FF},    {"clAqua", 0x00FFFF},
    {"clWhite", 0xFFFFFF},    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0},
    {"clCream", 0xFFFBF0},    {"clMedGray", 0xA0A0A4},    {"clDkGray", 0x808080},
    {"clLtGray", 0xC0C0C0},   {"clWindowText", 0x000000}, {"clWindow", 0xFFFFFF},
    {"clBtnFace", 0xF0F0F0},  {"clHighlight", 0x0078D7},  {"clHighlightText", 0xFFFFFF},
    {"clGrayText", 0x6D6D6D},
};

// An indent travels through the document as one character of the private use area that
// holds its offset in pixels; the same characters in the cell's own text are replaced first.
constexpr char16_t IndentMarkBase = 0xE000;
// The range holds offsets from 0 to 0xF8FF - 0xE000 = 6399 pixels; IndentsAsMarks caps larger ones
// there.
constexpr char16_t IndentMarkLast = 0xF8FF;

bool IsIndentMark(QChar c)
{
    return c.unicode() >= IndentMarkBase && c.unicode() <= IndentMarkLast;
}

// Swaps one character for one, so the length stays. A character of the range left in the text
// could be taken by MarksAsTabStops for an indent.
QString WithoutIndentMarks(const QString& html)
{
    QString cleaned = html;
    for (QChar& c : cleaned) {
        if (IsIndentMark(c))
            c = QChar::ReplacementCharacter;
    }
    return cleaned;
}

// Text with every match of Pattern replaced by what Replace makes of it.
QString ReplaceEach(const QString& Text, const QRegularExpression& Pattern,
                    const std::function<QString(const QRegularExpressionMatch&)>& Replace)
{
    QString result;
    result.reserve(Text.size());
    // End of the last match in Text. What lies between it and the next match is copied unchanged,
    // and replacements are not searched again.
    qsizetype copied = 0;
    for (auto matches = Pattern.globalMatch(Text); matches.hasNext();) {
        const auto match = matches.next();
        result += QStringView(Text).mid(copied, match.capturedStart() - copied);
        result += Replace(match);
        copied = match.capturedEnd();
    }
    result += QStringView(Text).mid(copied);
    return result;
}

// The first of the capture groups 1 to 3 that matched.
QString FirstCaptured(const QRegularExpressionMatch& match)
{
    // The patterns using this have one group for each way of quoting, and a match fills just one;
    // capturedStart is -1 for the others.
    for (int group = 1; group <= 3; ++group) {
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    }
    return {};
}

// "size=N" of font tags becomes a style in points.
QString FontSizesInPoints(const QString& html)
{
    static const QRegularExpression fontTag(QStringLiteral("<font\\b[^<>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Takes plain digits only: size=12 becomes a style of 12pt, while a relative size such as +1
    // does not match and is left to Qt.
    static const QRegularExpression size(
        QStringLiteral(R"re(\bsize\s*=\s*(?:"(\d+)"|'(\d+)'|(\d+)\b))re"),
        QRegularExpression::CaseInsensitiveOption);
    return ReplaceEach(html, fontTag, [](const QRegularExpressionMatch& Tag) {
        QString text = Tag.captured();
        // Works on the first size of the tag; its other attributes stay as they were.
        if (const auto found = size.match(text); found.hasMatch())
            text.replace(found.capturedStart(), found.capturedLength(),
                         QStringLiteral("style=\"font-size:%1pt\"").arg(FirstCaptured(found)));
        return text;
    });
}

// Each "<IND x="N">" becomes its mark; Marked tells whether there was one.
QString IndentsAsMarks(const QString& html, bool& Marked)
{
    static const QRegularExpression indent(
        QStringLiteral(R"re(<IND\s+x\s*=\s*(?:"(\d+)"|'(\d+)'|(\d+)\b)\s*/?>)re"),
        QRegularExpression::CaseInsensitiveOption);
    Marked = false;
    return ReplaceEach(html, indent, [&Marked](const QRegularExpressionMatch& Tag) {
        Marked = true;
        // An offset of 40 gives the mark U+E028. Digits too many for an int read as 0, and the cap
        // keeps the mark within the private use range.
        const int offset = std::min(FirstCaptured(Tag).toInt(), IndentMarkLast - IndentMarkBase);
        return QString(QChar(char16_t(IndentMarkBase + offset)));
    });
}

// Every line becomes a paragraph whose tab stops are its marks' offsets, and each mark a tab.
void MarksAsTabStops(QTextDocument& Document)
{
    // Qt keeps a br as a line separator inside one block. Tab stops belong to a block, so the
    // lines must be split into blocks before the stops are gathered.
    const QString lineBreak(QChar::LineSeparator);
    for (QTextCursor found = Document.find(lineBreak); !found.isNull();
         found = Document.find(lineBreak, found)) {
        found.removeSelectedText();
        // The new block takes over the format of the one it splits, so alignment carries on to the
        // next line.
        found.insertBlock();
    }
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        // This copy stays in step with the document during the edits below, because one tab
        // replaces one mark and no position moves.
        const QString text = block.text();
        QList<QTextOption::Tab> stops;
        QTextCursor cursor(block);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!IsIndentMark(text[i]))
                continue;
            // Undoes the sum in IndentsAsMarks: U+E028 gives a stop at 40 again.
            stops.append(
                QTextOption::Tab(text[i].unicode() - IndentMarkBase, QTextOption::LeftTab));
            cursor.setPosition(block.position() + int(i));
            cursor.setPosition(block.position() + int(i) + 1, QTextCursor::KeepAnchor);
            // The cursor stands just past the selected mark, so charFormat is the mark's own and
            // the tab keeps the look of the text it stood in.
            cursor.insertText(QStringLiteral("\t"), cursor.charFormat());
        }
        if (stops.isEmpty())
            continue;
        // The marks may come in any order along the line; the stops are handed over from left to
        // right.
        std::sort(stops.begin(), stops.end(),
                  [](const QTextOption::Tab& a, const QTextOption::Tab& b) {
                      return a.position < b.position;
                  });
        // setBlockFormat replaces the whole format, so the stops are added to a copy of the
        // block's own to keep its other properties.
        QTextBlockFormat format = block.blockFormat();
        format.setTabPositions(stops);
        cursor.setBlockFormat(format);
    }
}

// Exactly six digits: a short form such as #FFF, which QColor itself would read, is refused.
bool IsHexRgb(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return pattern.match(text).hasMatch();
}
} // namespace

QString HtmlEscape(const QString& text)
{
    QString escaped;
    // The extra eighth is only a guess at the room the entities take; the string still grows when
    // it is too small.
    escaped.reserve(text.size() + text.size() / 8);
    // One pass over the input, so the ampersands written here are not escaped again. Text that was
    // escaped before the call does get escaped a second time.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString HtmlEntityText(QStringView Name)
{
    if (Name.startsWith(u'#')) {
        // Both #65 and #x41 give the letter A; the x may be of either case.
        const bool hex = Name.startsWith(u"#x", Qt::CaseInsensitive);
        bool ok = false;
        const char32_t code = Name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, a number above the last Unicode code point and digits that do not parse give an
        // empty string.
        return ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&code, 1) : QString();
    }
    static const std::pair<QStringView, QStringView> named[] = {{u"amp", u"&"},  {u"lt", u"<"},
                                                                {u"gt", u">"},   {u"quot", u"\""},
                                                                {u"apos", u"'"}, {u"nbsp", u" "}};
    // Names are compared with regard to case, so "AMP" is not found.
    for (const auto& [name, text] : named)
        if (Name == name)
            return text.toString();
    return {};
}

QColor ColourByName(const QString& name, bool* ok)
{
    const QString trimmed = name.trimmed();
    // A default QColor is invalid, and that is what a name found nowhere returns. Ordinary HTML
    // names such as "red" are among these.
    QColor colour;
    if (IsHexRgb(trimmed)) {
        colour = QColor::fromString(trimmed);
    } else {
        for (const NamedColour& named : kColours) {
            if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
                colour = QColor::fromRgb(named.rgb);
                break;
            }
        }
    }
    if (ok)
        *ok = colour.isValid();
    return colour;
}

QString ResolveColourNames(const QString& html)
{
    // The first group is lazy but must reach the end of the text, so it stops before a closing
    // html tag when that ends the text and otherwise takes everything.
    static const QRegularExpression marker(QStringLiteral(R"(^\s*<html>(.*?)(</html>\s*)?$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    // Group 1 is the attribute's name, groups 2 to 4 its value in double quotes, in single quotes
    // or bare.
    static const QRegularExpression attribute(
        QStringLiteral(R"re(\b((?:bg)?color)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>/]+)))re"),
        QRegularExpression::CaseInsensitiveOption);

    QString source = html;
    if (const auto match = marker.match(html); match.hasMatch())
        source = match.captured(1);

    // Attributes are sought inside tags only, so the same words in the cell's visible text are not
    // touched.
    return ReplaceEach(source, tag, [](const QRegularExpressionMatch& Tag) {
        return ReplaceEach(Tag.captured(), attribute, [](const QRegularExpressionMatch& Attribute) {
            QString value;
            // A group that took no part gives a null string, and the loop moves on to the next way
            // of quoting.
            for (int group = 2; group <= 4 && value.isNull(); ++group)
                value = Attribute.captured(group);
            bool known = false;
            const QColor colour = ColourByName(value, &known);
            // A value ColourByName does not know goes back exactly as written, for Qt to
            // interpret.
            if (!known)
                return Attribute.captured();
            // For example, bgcolor=clNavy becomes bgcolor="#000080", quoted whether or not the
            // original was.
            return Attribute.captured(1) + QStringLiteral("=\"") +
                   colour.name(QColor::HexRgb).toUpper() + '"';
        });
    });
}

void SetCellHtml(QTextDocument& Document, const QString& Html)
{
    bool indented = false;
    // The calls run from the innermost outwards. Cleaning has to be first: run after
    // IndentsAsMarks, it would wipe out the marks just made.
    const QString html =
        IndentsAsMarks(FontSizesInPoints(ResolveColourNames(WithoutIndentMarks(Html))), indented);
    Document.setHtml(html);
    // Without indents the blocks stay as Qt parsed them, line separators included.
    if (indented)
        MarksAsTabStops(Document);
}
