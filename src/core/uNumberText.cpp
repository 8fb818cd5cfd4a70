#include "uNumberText.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <QStringView>
#include <string>

namespace {
QChar SeparatorOf(const QString& DecimalSeparator)
{
    return DecimalSeparator.isEmpty() ? QChar('.') : DecimalSeparator.front();
}

bool IsDigit(QChar ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsSign(QChar ch)
{
    return ch == '+' || ch == '-' || ch == QChar(0x2212);
}

// The spaces a firm that groups by a space may type or paste between its groups.
bool IsSpaceKind(QChar ch)
{
    return ch == ' ' || ch == QChar(0x00A0) || ch == QChar(0x202F);
}

bool IsCurrencySymbol(QChar ch)
{
    return ch.category() == QChar::Symbol_Currency;
}

// The length of a currency sign that Text begins with (Step 1) or ends with (Step -1): a run
// of currency symbols, or a word of at most three letters ("EUR", "kr") that a blank sets
// apart from the number; 0 when there is none.
qsizetype CurrencySign(QStringView Text, int Step)
{
    const qsizetype size = Text.size();
    const auto at = [&](qsizetype Index) {
        return Step > 0 ? Text[Index] : Text[size - 1 - Index];
    };
    qsizetype length = 0;
    while (length < size && IsCurrencySymbol(at(length)))
        ++length;
    if (length > 0)
        return length;
    while (length < size && at(length).isLetter())
        ++length;
    const bool word = length >= 1 && length <= 3 && length < size && at(length).isSpace();
    return word ? length : 0;
}

// Digits with group marks between groups of three and the decimal separator, nothing else,
// as "." text for from_chars; empty when Text is no such number.
std::string PlainNumber(QStringView Text, const NumberSeparators& Separators)
{
    const bool grouped = Separators.thousands != Separators.decimal;
    const bool spaceGroups = Separators.thousands.isSpace();
    const auto isGroupMark = [&](QChar ch) {
        return grouped && (spaceGroups ? IsSpaceKind(ch) : ch == Separators.thousands);
    };
    std::string plain;
    plain.reserve(Text.size());
    qsizetype i = 0;
    int groups = 0;
    int groupDigits = 0;
    int digits = 0;
    for (; i < Text.size(); ++i) {
        const QChar ch = Text[i];
        if (IsDigit(ch)) {
            plain += ch.toLatin1();
            ++groupDigits;
            ++digits;
        } else if (isGroupMark(ch)) {
            const bool wholeGroup =
                groups == 0 ? groupDigits >= 1 && groupDigits <= 3 : groupDigits == 3;
            if (!wholeGroup)
                return {};
            ++groups;
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (groups > 0 && groupDigits != 3)
        return {};
    if (i < Text.size() && Text[i] == Separators.decimal) {
        plain += '.';
        for (++i; i < Text.size() && IsDigit(Text[i]); ++i) {
            plain += Text[i].toLatin1();
            ++digits;
        }
    }
    if (i != Text.size() || digits == 0)
        return {};
    return plain;
}
} // namespace

std::optional<double> TextToFloat(const QString& Text, const QString& DecimalSeparator)
{
    if (Text.isEmpty())
        return 0.0;
    const QChar separator = SeparatorOf(DecimalSeparator);
    const QString text = Text.trimmed();

    // Checked here and handed on with "." so that neither the locale of the process nor
    // Qt's own number rules (group separators, "inf") decide what a number is.
    std::string plain;
    plain.reserve(text.size());
    qsizetype i = 0;
    const auto sign = [&] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain += text[i++].toLatin1();
    };
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && IsDigit(text[i]))
            plain += text[i++].toLatin1();
        return i - start;
    };
    sign();
    if (!plain.empty() && plain.front() == '+')
        plain.clear(); // from_chars takes no plus sign
    qsizetype mantissa = digits();
    if (i < text.size() && text[i] == separator) {
        plain += '.';
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        sign();
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString RepairNumberText(const QString& Text, const QString& DecimalSeparator, QWidget* Owner)
{
    if (Text.isEmpty())
        return {};
    if (TextToFloat(Text, DecimalSeparator))
        return Text;

    const QChar separator = SeparatorOf(DecimalSeparator);
    // Blanks around the number are no separators: a trailing one would take the place
    // of the real decimal separator.
    QString text = Text.trimmed();
    // Whatever stands left of the last digits is taken for the decimal separator.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!IsDigit(text[i])) {
            text[i] = separator;
            break;
        }
    }
    // Of the separators only the rightmost stays; so do digits and signs.
    QString cleaned;
    cleaned.reserve(text.size());
    bool separatorKept = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar ch = text[i];
        if (ch == separator && !separatorKept) {
            separatorKept = true;
            cleaned.append(ch);
        } else if (IsDigit(ch) || ch == '+' || ch == '-') {
            cleaned.append(ch);
        }
    }
    std::reverse(cleaned.begin(), cleaned.end());
    if (TextToFloat(cleaned, DecimalSeparator))
        return cleaned;
    ShowMessageBox(TranslateText("An error occurred while trying to convert the Number") + " \"" +
                       cleaned + "\"",
                   Owner);
    return cleaned;
}

std::optional<double> ReadAmount(const QString& Text, const NumberSeparators& Separators)
{
    QStringView text = QStringView(Text).trimmed();
    bool negative = false;
    bool signTaken = false;
    const auto takeSign = [&] {
        if (signTaken || text.isEmpty() || !IsSign(text.front()))
            return;
        negative = text.front() != '+';
        signTaken = true;
        text = text.mid(1);
    };
    takeSign();
    if (const qsizetype before = CurrencySign(text, 1); before > 0) {
        text = text.mid(before).trimmed();
        takeSign();
    }
    if (const qsizetype after = CurrencySign(text, -1); after > 0)
        text = text.chopped(after).trimmed();

    const std::string plain = PlainNumber(text, Separators);
    if (plain.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return negative && value != 0 ? -value : value;
}

QString TypableThousandSeparator(const QString& ThousandSeparator)
{
    if (!ThousandSeparator.isEmpty() && ThousandSeparator.front().isSpace())
        return QStringLiteral(" ");
    return ThousandSeparator;
}

NumberSeparators SeparatorsOf(const QString& DecimalSeparator, const QString& ThousandSeparator)
{
    NumberSeparators separators;
    if (!DecimalSeparator.isEmpty())
        separators.decimal = DecimalSeparator.front();
    if (!ThousandSeparator.isEmpty())
        separators.thousands = ThousandSeparator.front();
    return separators;
}
