#include "uNumberText.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <QLocale>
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

bool IsApostrophe(QChar ch)
{
    return ch == u'\'' || ch == QChar(0x2019);
}

// Every ISO 4217 code Qt's locale data knows ("EUR", "SEK"), found once.
const QStringList& IsoCurrencyCodes()
{
    static const QStringList codes = [] {
        QStringList found;
        for (const QLocale& locale : QLocale::matchingLocales(
                 QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
            if (!code.isEmpty())
                found << code;
        }
        found.removeDuplicates();
        return found;
    }();
    return codes;
}

// The length of a currency sign that Text begins with (AtStart) or ends with: a run of
// currency symbol characters, else the longest of Symbols or of the ISO codes, spelled as
// listed; 0 when there is none. A word that is neither ("Mio", "k") is no currency sign.
qsizetype CurrencySign(QStringView Text, bool AtStart, const QStringList& Symbols)
{
    const qsizetype size = Text.size();
    qsizetype length = 0;
    while (length < size && IsCurrencySymbol(Text[AtStart ? length : size - 1 - length]))
        ++length;
    if (length > 0)
        return length;
    for (const QStringList* list : {&Symbols, &IsoCurrencyCodes()}) {
        for (const QString& symbol : *list) {
            const bool found = AtStart ? Text.startsWith(symbol) : Text.endsWith(symbol);
            if (found && symbol.size() > length)
                length = symbol.size();
        }
    }
    return length;
}

// Digits with group marks between groups of three and the decimal separator, nothing else,
// as "." text for from_chars; empty when Text is no such number.
std::string PlainNumber(QStringView Text, const NumberSeparators& Separators)
{
    const bool grouped = Separators.thousands != Separators.decimal;
    const bool spaceGroups = Separators.thousands.isSpace();
    const auto isGroupMark = [&](QChar ch) {
        if (!grouped)
            return false;
        if (spaceGroups)
            return IsSpaceKind(ch);
        // A keyboard types the plain apostrophe where the firm groups by U+2019.
        if (IsApostrophe(Separators.thousands))
            return IsApostrophe(ch);
        return ch == Separators.thousands;
    };
    std::string plain;
    plain.reserve(Text.size());
    qsizetype i = 0;
    int groups = 0;
    int groupDigits = 0;
    int digits = 0;
    int significant = 0;
    const auto takeDigit = [&](QChar ch) {
        plain += ch.toLatin1();
        ++digits;
        if (significant > 0 || ch != u'0')
            ++significant;
    };
    for (; i < Text.size(); ++i) {
        const QChar ch = Text[i];
        if (IsDigit(ch)) {
            takeDigit(ch);
            ++groupDigits;
        } else if (isGroupMark(ch)) {
            // A first group with a leading zero ("0.125" under a decimal comma) is a
            // decimal typed the other way, never a thousand.
            const bool wholeGroup = groups == 0
                                        ? groupDigits >= 1 && groupDigits <= 3 && plain[0] != '0'
                                        : groupDigits == 3;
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
        for (++i; i < Text.size() && IsDigit(Text[i]); ++i)
            takeDigit(Text[i]);
    }
    // Beyond 15 significant digits a double no longer holds what was typed.
    if (i != Text.size() || digits == 0 || significant > 15)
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

std::optional<double> ReadAmount(const QString& Text, const NumberSeparators& Separators,
                                 const QStringList& CurrencySymbols)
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
    if (const qsizetype before = CurrencySign(text, true, CurrencySymbols); before > 0) {
        text = text.mid(before).trimmed();
        takeSign();
    }
    if (const qsizetype after = CurrencySign(text, false, CurrencySymbols); after > 0)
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
    if (ThousandSeparator.isEmpty())
        return ThousandSeparator;
    if (ThousandSeparator.front().isSpace())
        return QStringLiteral(" ");
    if (IsApostrophe(ThousandSeparator.front()))
        return QStringLiteral("'");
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
