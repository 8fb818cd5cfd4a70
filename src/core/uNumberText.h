#pragma once

#include "NumberMask.h"

#include <optional>
#include <QString>

class QWidget;

// Converts Text with the first character of DecimalSeparator as the decimal separator:
// an optional sign, digits with at most one separator, an optional exponent ("1e3"),
// blanks around it allowed. An empty text gives 0; anything else that is not such a
// number (thousands separators included) gives nullopt.
std::optional<double> TextToFloat(const QString& Text, const QString& DecimalSeparator);

// Makes a number typed with foreign separators convert under DecimalSeparator: blanks
// around it are dropped, the last character that is not a digit becomes the decimal separator and
// the other separators and characters except signs go ("1.234,56" gives "1234.56" under "."). A
// text that converts already is returned as it is; when the cleaned text still does not convert, a
// message owned by Owner says so and the cleaned text is returned.
QString RepairNumberText(const QString& Text, const QString& DecimalSeparator,
                         QWidget* Owner = nullptr);

// The separators amounts are written with: the first character of each text, the classic
// one for an empty text.
NumberSeparators SeparatorsOf(const QString& DecimalSeparator, const QString& ThousandSeparator);
