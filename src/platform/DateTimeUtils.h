#pragma once

#include <QString>
#include <QStringList>

class QDateTime;

// A moment as a day count since 1899-12-30 00:00 with the time of day as the fraction:
// 45000.5 is 2023-03-15 12:00. Before the base date the integer part (towards zero) is the
// day and the absolute fraction the time, so -1.25 is 1899-12-29 06:00. Local time.
using TDateTime = double;

// An invalid moment gives 0.
TDateTime DateTimeToDays(const QDateTime& moment);
// Local time to the nearest millisecond; invalid for NaN and outside the years 1 to 9999.
QDateTime DaysToDateTime(TDateTime value);
// A date or time that does not exist gives 0.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// From the program's clock (Clock::CurrentDateTime); Date() has no time part.
TDateTime Now();
TDateTime Date();
// Whole days from one moment to the other, in either order; part days do not count.
int DaysBetween(TDateTime a, TDateTime b);

struct DateFormatSettings {
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString amText = QStringLiteral("AM");
    QString pmText = QStringLiteral("PM");
    QStringList shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QStringList longMonthNames = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
    // Sunday first.
    QStringList shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList longDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
};

// Formats value with the classic tokens, in any case:
//   d dd ddd dddd    day, two-digit day, short and long day name
//   m mm mmm mmmm    month likewise; m or mm after an h token (with only non-letters
//                    between) is the minute
//   yy yyyy          year;  h hh  hour;  n nn  minute;  s ss  second;  z zzz  millisecond
//   am/pm a/p        "am"/"pm" ("a"/"p") in the case written; ampm  settings' am/pm texts.
//                    Any of these anywhere in the format makes the hours 12-hour.
//   /  :             the date and time separators of the settings
//   'text' "text"    literal; any other character is literal too.
// A value outside the years 1 to 9999 (or NaN) gives an empty text.
QString FormatDateTime(const QString& format, TDateTime value,
                       const DateFormatSettings& settings = {});
// The date of value in the desktop's long date format ("dddddd"); empty like FormatDateTime.
QString FormatLongDate(TDateTime value);
// The date of value in the desktop's short date format, and its time in the desktop's long
// time format without the time zone; empty like FormatDateTime.
QString FormatShortDate(TDateTime value);
QString FormatLongTime(TDateTime value);
// False at midnight (to the millisecond) and for a value outside the years 1 to 9999.
bool HasTimeOfDay(TDateTime value);
// The text form of a moment (the classic DateTimeToStr): the short date, then a blank and the
// long time unless it is midnight; empty like FormatDateTime.
QString DateTimeToStr(TDateTime value);
