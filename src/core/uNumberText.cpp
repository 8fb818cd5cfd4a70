#include "uNumberText.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

NumberSeparators SeparatorsOf(const QString& DecimalSeparator, const QString& ThousandSeparator)
{
    NumberSeparators separators;
    if (!DecimalSeparator.isEmpty())
        separators.decimal = DecimalSeparator.front();
    if (!ThousandSeparator.isEmpty())
        separators.thousands = ThousandSeparator.front();
    return separators;
}
