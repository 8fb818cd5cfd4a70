#include "MailEncoding.h"

#include "SmtpClient.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>

namespace MailEncoding {
namespace {

constexpr int MaxLineLength = 78;
constexpr int MaxQuotedPrintableLine = 76;
constexpr qsizetype Base64LineLength = 76;
// 39 bytes make 52 base64 characters: with "=?UTF-8?B?" and "?=" a word of 64, which fits a
// folded line.
constexpr qsizetype EncodedWordBytes = 39;
// The marks RFC 2231 lets a parameter's value hold unescaped, besides letters, digits and
// "-._~", which percent-encoding keeps anyway.
constexpr char ParameterMarks[] = "!#$&+^`{|}";
// A longer word than this cannot be folded into a line of 78 after a header's name.
constexpr qsizetype MaxPlainWord = 60;

QString withoutControls(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return clean;
}

bool isPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    // "=?" would read as the start of an encoded word.
    return !text.contains(QLatin1String("=?"));
}

bool hasLongWord(const QString& text)
{
    for (const QStringView word : QStringView(text).split(QLatin1Char(' ')))
        if (word.size() > MaxPlainWord)
            return true;
    return false;
}

QByteArray encodedWord(const QByteArray& utf8)
{
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

// Whole characters per word, so that every word decodes on its own.
QByteArray encodedWords(const QString& text)
{
    QByteArray words;
    QByteArray pending;
    for (const char32_t codePoint : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&codePoint, 1).toUtf8();
        if (pending.size() + bytes.size() > EncodedWordBytes) {
            words += encodedWord(pending) + ' ';
            pending.clear();
        }
        pending += bytes;
    }
    return words + encodedWord(pending);
}

bool isAtomText(const QString& text)
{
    static const QLatin1String specials("!#$%&'*+-/=?^_`{|}~ ");
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !specials.contains(c))
            return false;
    return true;
}

QByteArray quoted(const QString& text)
{
    QByteArray escaped = text.toLatin1();
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

// The value's characters each as UTF-8 with percent escapes, for RFC 2231.
QList<QByteArray> escapedCharacters(const QString& value)
{
    QList<QByteArray> characters;
    for (const char32_t codePoint : value.toUcs4())
        characters += QString::fromUcs4(&codePoint, 1).toUtf8().toPercentEncoding(ParameterMarks);
    return characters;
}

QByteArray sectionStart(const QByteArray& attribute, qsizetype number)
{
    return attribute + '*' + QByteArray::number(number) + "*=" + (number == 0 ? "UTF-8''" : "");
}

// Each section on a line of its own: a blank before it and ";" after it. Sections end at whole
// characters, as readers decode each section's escapes on their own.
QByteArray extendedParameter(const QByteArray& attribute, const QString& value)
{
    const QList<QByteArray> characters = escapedCharacters(value);
    const QByteArray whole = attribute + "*=UTF-8''" + characters.join();
    if (1 + whole.size() + 1 <= MaxLineLength)
        return whole;
    QList<QByteArray> sections;
    QByteArray text;
    for (const QByteArray& character : characters) {
        const qsizetype line = 1 + sectionStart(attribute, sections.size()).size() + text.size() +
                               character.size() + 1;
        if (line > MaxLineLength && !text.isEmpty()) {
            sections += sectionStart(attribute, sections.size()) + text;
            text.clear();
        }
        text += character;
    }
    sections += sectionStart(attribute, sections.size()) + text;
    return sections.join("; ");
}

QByteArray quotedPrintableToken(uchar c, bool lastOfLine, int column)
{
    const bool blank = c == ' ' || c == '\t';
    const bool literal =
        ((c >= 33 && c <= 126 && c != '=') || (blank && !lastOfLine)) && !(c == '.' && column == 0);
    if (literal)
        return QByteArray(1, char(c));
    static const char hex[] = "0123456789ABCDEF";
    const char escaped[] = {'=', hex[c >> 4], hex[c & 0x0F]};
    return QByteArray(escaped, 3);
}

void appendQuotedPrintableLine(const QByteArray& line, QByteArray& out)
{
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const uchar c = uchar(line[i]);
        const bool last = i == line.size() - 1;
        QByteArray token = quotedPrintableToken(c, last, column);
        // A soft break takes the last column of a line that goes on.
        const int limit = last ? MaxQuotedPrintableLine : MaxQuotedPrintableLine - 1;
        if (column + token.size() > limit) {
            out += "=\r\n";
            column = 0;
            token = quotedPrintableToken(c, last, column);
        }
        out += token;
        column += int(token.size());
    }
}

} // namespace

QByteArray headerText(const QString& text)
{
    const QString clean = withoutControls(text);
    if (isPlainAscii(clean) && !hasLongWord(clean))
        return clean.toLatin1();
    return encodedWords(clean);
}

QByteArray mailbox(const MailAddress& address)
{
    QString bare = address.address;
    bare.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1F\\x7F<>]")));
    bare = bare.trimmed();
    const QString name = withoutControls(address.name).trimmed();
    if (name.isEmpty())
        return bare.toUtf8();
    QByteArray shown;
    if (!isPlainAscii(name) || hasLongWord(name))
        shown = encodedWords(name);
    else if (isAtomText(name))
        shown = name.toLatin1();
    else
        shown = quoted(name);
    return shown + " <" + bare.toUtf8() + '>';
}

QByteArray parameter(const char* attribute, const QString& value)
{
    const QString clean = withoutControls(value);
    if (isPlainAscii(clean) && !hasLongWord(clean))
        return attribute + ('=' + quoted(clean));
    return extendedParameter(attribute, clean);
}

QByteArray headerLine(const char* name, const QByteArray& value)
{
    QByteArray folded;
    QByteArray line(name);
    line += ':';
    // A fold may come before the first word too: "Subject:" CR LF " =?UTF-8?B?...?=".
    for (const QByteArray& word : value.split(' ')) {
        const QByteArray piece = ' ' + word;
        if (line.size() + piece.size() > MaxLineLength && !line.trimmed().isEmpty()) {
            folded += line + "\r\n";
            line = piece;
        } else {
            line += piece;
        }
    }
    return folded + line + "\r\n";
}

QByteArray quotedPrintable(const QString& text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    QByteArray out;
    const QList<QByteArray> lines = unified.toUtf8().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        appendQuotedPrintableLine(lines[i], out);
    }
    return out;
}

qint64 base64Size(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    const qint64 lines = (bytes + Base64LineBytes - 1) / Base64LineBytes;
    return (bytes + 2) / 3 * 4 + 2 * (lines - 1);
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / Base64LineLength * 2);
    for (qsizetype at = 0; at < encoded.size(); at += Base64LineLength) {
        if (at > 0)
            lines += "\r\n";
        lines += encoded.mid(at, Base64LineLength);
    }
    return lines;
}

} // namespace MailEncoding
