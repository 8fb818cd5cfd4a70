#pragma once

#include <optional>
#include <QDate>
#include <QLocale>
#include <QString>

// Which of the day and the month a numeric date shows first.
enum class DayMonthOrder { DayFirst, MonthFirst };

// The desktop's short date format with a four-digit year and the day and month in Order.
QString ShortDateFieldFormat(const QLocale& Locale, DayMonthOrder Order);
// The order of the day and the month in the desktop's own short date.
DayMonthOrder LocaleDayMonthOrder(const QLocale& Locale);

// A date typed whole, as the desktop writes it:
// - its short form: day, month and year in the order of ShortDateFieldFormat(Locale, Order),
//   one or two digits for the day and the month, two or four for the year, apart by blanks,
//   "." "/" "-" or the marks of the locale's formats;
// - its long form: the month's name (long or short, standalone too, in any case) with the
//   day and the year in the order of the locale's long format; a weekday may stand anywhere
//   and need not match the date.
// A two-digit year is the one from 80 years before Today to 19 after. Nothing when the text
// reads as no date, an impossible one ("31.11.2026") included.
std::optional<QDate> ReadTypedDate(const QString& Text, const QLocale& Locale, DayMonthOrder Order,
                                   QDate Today);
