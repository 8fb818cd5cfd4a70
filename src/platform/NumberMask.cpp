#include "NumberMask.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <QStringList>
#include <vector>

namespace {

constexpr int SignificantDigits = 15;

// A non-negative decimal number: 0.digits x 10^exponent, digits without leading or trailing
// zeros. Working on decimal digits (not binary) is what gives the classic rounding.
struct Decimal {
    QString digits; // empty: zero
    int exponent = 0;

    bool IsZero() const { return digits.isEmpty(); }
    int IntegerDigits() const { return IsZero() ? 0 : std::max(0, exponent); }
    int DecimalDigits() const { return std::max(0, static_cast<int>(digits.size()) - exponent); }
    // The digit at the given power of ten (0: units, -1: tenths).
    QChar DigitAt(int power) const
    {
        const qsizetype index = qsizetype(exponent) - 1 - power;
        return index >= 0 && index < digits.size() ? digits[index] : QChar(u'0');
    }
};

void StripTrailingZeros(Decimal& number)
{
    qsizetype length = number.digits.size();
    while (length > 0 && number.digits[length - 1] == u'0')
        --length;
    number.digits.truncate(length);
    if (number.IsZero())
        number.exponent = 0;
}

// The magnitude to 15 significant digits, correctly rounded from the binary value: this
// step is what turns 17.675 (binary 17.67499999...) into 17.675.
Decimal FromDouble(double magnitude)
{
    // std::to_chars rounds as correctly as QString::number and is several times faster,
    // which long exports feel.
    char text[40];
    const std::to_chars_result written = std::to_chars(
        text, text + sizeof text, magnitude, std::chars_format::scientific, SignificantDigits - 1);
    const char* e = std::find(text, written.ptr, 'e'); // d.ddde+xx
    Decimal number;
    number.digits = QString::fromLatin1(text, 1) + QString::fromLatin1(text + 2, e - text - 2);
    // The text is not terminated: the exponent ends where the number does, whatever follows.
    const char* exponent = e + 1 + (e[1] == '+');
    std::from_chars(exponent, written.ptr, number.exponent);
    number.exponent += 1;
    StripTrailingZeros(number);
    return number;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundToDigits(Decimal& number, int keep)
{
    if (number.IsZero() || keep >= number.digits.size())
        return;
    if (keep < 0) {
        number = {};
        return;
    }
    const bool up = number.digits[keep] >= u'5';
    number.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && number.digits[i] == u'9')
            number.digits[i--] = u'0';
        if (i < 0) {
            number.digits.prepend(u'1');
            ++number.exponent;
        } else {
            number.digits[i] = QChar(number.digits[i].unicode() + 1);
        }
    }
    StripTrailingZeros(number);
}

struct Token {
    enum Kind { Digit, Point, Literal, Exponent };
    Kind kind = Literal;
    QString text;      // Literal: the text; Exponent: the letter as written
    bool plus = false; // Exponent: write "+" for a positive exponent
    int width = 1;     // Exponent: least number of digits
};

struct Section {
    std::vector<Token> tokens;
    int integerPlaces = 0;
    int decimalPlaces = 0;
    int forcedIntegers = 0; // integer digits always written, from the leftmost '0'
    int forcedDecimals = 0; // decimal digits always written, up to the rightmost '0'
    bool grouping = false;
    bool scientific = false;
};

Section ParseSection(const QString& text)
{
    Section section;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        if (c == u'0' || c == u'#') {
            section.tokens.push_back({Token::Digit, {}, false, 1});
            if (afterPoint) {
                ++section.decimalPlaces;
                if (c == u'0')
                    section.forcedDecimals = section.decimalPlaces;
            } else {
                if (c == u'0' && firstIntegerZero < 0)
                    firstIntegerZero = section.integerPlaces;
                ++section.integerPlaces;
            }
        } else if (c == u'.') {
            if (!afterPoint)
                section.tokens.push_back({Token::Point, {}, false, 1});
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                section.grouping = true;
        } else if ((c == u'E' || c == u'e') && !section.scientific && i + 1 < length &&
                   (text[i + 1] == u'+' || text[i + 1] == u'-')) {
            section.scientific = true;
            Token token{Token::Exponent, QString(c), text[i + 1] == u'+', 0};
            i += 2;
            while (i < length && text[i] == u'0') {
                ++token.width;
                ++i;
            }
            --i;
            token.width = std::max(token.width, 1);
            section.tokens.push_back(token);
        } else if (c == u'\'' || c == u'"') {
            qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                end = length;
            section.tokens.push_back({Token::Literal, text.mid(i + 1, end - i - 1), false, 1});
            i = end;
        } else {
            section.tokens.push_back({Token::Literal, QString(c), false, 1});
        }
    }
    if (firstIntegerZero >= 0)
        section.forcedIntegers = section.integerPlaces - firstIntegerZero;
    return section;
}

struct Rendered {
    QString text;
    bool zero = false;
};

// The magnitude rounded to the digits the section writes.
Decimal RoundedFor(const Section& section, double magnitude)
{
    Decimal number = FromDouble(magnitude);
    if (section.scientific)
        RoundToDigits(number, std::clamp(section.integerPlaces + section.decimalPlaces, 1,
                                         SignificantDigits));
    else
        RoundToDigits(number, number.exponent + section.decimalPlaces);
    return number;
}

Rendered Render(const Section& section, double magnitude, const NumberSeparators& separators)
{
    Decimal number = RoundedFor(section, magnitude);
    int exponent = 0;
    if (section.scientific && !number.IsZero()) {
        exponent = number.exponent - section.integerPlaces;
        number.exponent = section.integerPlaces;
    }

    const bool grouping = section.grouping && !section.scientific && !separators.thousands.isNull();
    const int shownIntegers = std::max(number.IntegerDigits(), section.forcedIntegers);
    const int shownDecimals = std::max(number.DecimalDigits(), section.forcedDecimals);

    QString out;
    const auto putInteger = [&](int power) {
        out += number.DigitAt(power);
        if (grouping && power > 0 && power % 3 == 0)
            out += separators.thousands;
    };
    // Integer digits beyond the mask's placeholders go where the integer part starts.
    bool integerStarted = false;
    const auto startInteger = [&](int belowPower) {
        if (integerStarted)
            return;
        integerStarted = true;
        for (int power = shownIntegers - 1; power > belowPower; --power)
            putInteger(power);
    };

    bool afterPoint = false;
    int integerIndex = 0;
    int decimalIndex = 0;
    for (const Token& token : section.tokens) {
        switch (token.kind) {
        case Token::Digit:
            if (afterPoint) {
                ++decimalIndex;
                if (decimalIndex <= shownDecimals)
                    out += number.DigitAt(-decimalIndex);
            } else {
                const int power = section.integerPlaces - 1 - integerIndex++;
                startInteger(power);
                if (power < shownIntegers)
                    putInteger(power);
            }
            break;
        case Token::Point:
            startInteger(-1);
            afterPoint = true;
            if (shownDecimals > 0)
                out += separators.decimal;
            break;
        case Token::Literal:
            out += token.text;
            break;
        case Token::Exponent:
            out += token.text;
            if (exponent < 0)
                out += u'-';
            else if (token.plus)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(token.width, u'0');
            break;
        }
    }
    return {out, number.IsZero()};
}

// Splits at ";" outside quotes; quotes stay in the sections for the parser.
QStringList SplitSections(const QString& mask)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            if (sections.size() == 3)
                break;
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// The shortest form of 15 significant digits; scientific when the integer part has more
// than 15 digits or the value is below 0.00001.
QString GeneralFormat(double value, const NumberSeparators& separators)
{
    // Whole numbers of up to 15 digits, the commonest values, need no digit arithmetic.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    const Decimal number = FromDouble(std::abs(value));
    if (number.IsZero())
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    if (number.exponent > SignificantDigits || number.exponent < -4) {
        out += number.digits[0];
        if (number.digits.size() > 1)
            out += separators.decimal + number.digits.mid(1);
        out += u'E' + QString::number(number.exponent - 1);
        return out;
    }
    if (number.exponent <= 0)
        out += u'0';
    for (int power = number.exponent - 1; power >= 0; --power)
        out += number.DigitAt(power);
    const int decimals = number.DecimalDigits();
    if (decimals > 0)
        out += separators.decimal;
    for (int place = 1; place <= decimals; ++place)
        out += number.DigitAt(-place);
    return out;
}

// The section a value is written with before the zero section is considered: the
// negative section for a negative value when the mask has one, else the first.
int SectionIndexOf(const QStringList& sections, double value)
{
    return value < 0 && sections.size() > 1 && !sections[1].isEmpty() ? 1 : 0;
}

double ToDouble(const Decimal& number)
{
    return QStringLiteral("0.%1e%2").arg(number.digits).arg(number.exponent).toDouble();
}

} // namespace

QString FormatFloat(const QString& mask, double value, const NumberSeparators& separators)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const QStringList sections = SplitSections(mask);
    const bool negative = value < 0;
    const int index = SectionIndexOf(sections, value);
    if (sections[index].isEmpty())
        return GeneralFormat(value, separators);

    const Rendered rendered = Render(ParseSection(sections[index]), std::abs(value), separators);
    if (!rendered.zero)
        return negative && index == 0 ? u'-' + rendered.text : rendered.text;
    // Rounded to zero: shown as zero, never with a sign of any kind.
    if (sections.size() > 2 && !sections[2].isEmpty())
        return Render(ParseSection(sections[2]), 0.0, separators).text;
    if (index != 0)
        return Render(ParseSection(sections[0]), 0.0, separators).text;
    return rendered.text;
}

double RoundAsShown(const QString& mask, double value)
{
    if (!std::isfinite(value))
        return value;
    const QStringList sections = SplitSections(mask);
    const QString& section = sections[SectionIndexOf(sections, value)];
    const double magnitude = std::abs(value);
    const Decimal number =
        section.isEmpty() ? FromDouble(magnitude) : RoundedFor(ParseSection(section), magnitude);
    if (number.IsZero())
        return 0.0;
    return value < 0 ? -ToDouble(number) : ToDouble(number);
}
