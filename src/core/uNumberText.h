#pragma once

#include "NumberMask.h"

#include <optional>
#include <QString>
#include <QStringList>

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

// An amount as the firm writes it: Separators.decimal before the decimals, and group marks
// only between groups of three digits, the first group not beginning with 0 ("1.234,56",
// "12.345.678" under "," and "."). Where the firm groups by a space, a plain space, U+00A0
// and U+202F all count, and where it groups by U+2019 the plain apostrophe does too, since a
// keyboard types only those. An optional sign, and a currency sign before or after the number
// (a run of currency symbol characters, one of CurrencySymbols, the firm's, or an ISO 4217
// code), are allowed, as are blanks around it. At most 15 significant digits. Anything else,
// an empty text included, gives nullopt: a mark in another place is never read as some other
// number.
std::optional<double> ReadAmount(const QString& Text, const NumberSeparators& Separators,
                                 const QStringList& CurrencySymbols = {});

// The thousand separator as a message's example shows it: a plain space where the firm
// groups by any kind of space, a plain apostrophe where it groups by U+2019, so that the
// user can type what the example shows.
QString TypableThousandSeparator(const QString& ThousandSeparator);

// The separators amounts are written with: the first character of each text, the classic
// one for an empty text.
NumberSeparators SeparatorsOf(const QString& DecimalSeparator, const QString& ThousandSeparator);
