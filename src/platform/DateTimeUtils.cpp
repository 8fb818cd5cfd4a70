/*
 * Converts between day counts and calendar moments, and turns day counts into text. Values going
 * out pass through Decode, which checks the range and splits a value into a date and milliseconds,
 * so the formatting functions agree on rounding and all give empty text for a value it rejects.
 * Values coming in are counted from BaseDate, and Encode joins the time to the day with the sign
 * the convention needs. FormatDateTime interprets its own tokens with the settings passed in,
 * while the long and short forms follow the default QLocale. No state is kept between calls.
 */
#include "DateTimeUtils.h"

#include "Clock.h"

#include <climits>
#include <cmath>
#include <optional>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;
// 0001-01-01 and the day after 9999-12-31.
constexpr double FirstDay = -693593.0;
constexpr double EndDay = 2958466.0;

QDate BaseDate()
{
    return QDate(1899, 12, 30);
}

// Decode fills this with msecs from 0 to 86399999, so a time that rounds up to 24:00 is already on
// the next date.
struct Moment {
    QDate date;
    int msecs = 0; // since midnight
};

// Truncation gives the day and the absolute remainder the time on both sides of the base date:
// -1.25 splits into day -1 and 0.25, or 21600000 ms, which is 1899-12-29 06:00. The range test is
// written as a negated "inside" so that NaN, which fails every comparison, is rejected before the
// cast to an integer.
std::optional<Moment> Decode(TDateTime value)
{
    // Day -693593 with its time runs down to (but not including) -693594.
    if (!(value > FirstDay - 1.0 && value < EndDay))
        return std::nullopt;
    const double day = std::trunc(value);
    qint64 days = static_cast<qint64>(day);
    qint64 msecs = std::llround(std::abs(value - day) * MsPerDay);
    // The next day is one higher before the base date too: a hair short of -2 truncates to -1 with
    // a full day of milliseconds, and becomes day 0 at midnight.
    if (msecs >= MsPerDay) {
        msecs -= MsPerDay;
        ++days;
    }
    // Rounding up to midnight may carry the last moment of 9999 into 10000.
    if (days >= qint64(EndDay))
        return std::nullopt;
    return Moment{BaseDate().addDays(days), static_cast<int>(msecs)};
}

// The inverse of Decode. Before the base date the time is subtracted, so that it moves the value
// away from zero: day -1 at 06:00 is -1.25, where adding would give -0.75, which Decode reads as
// 18:00 on day 0.
TDateTime Encode(qint64 days, int msecs)
{
    const double time = double(msecs) / MsPerDay;
    return days >= 0 ? double(days) + time : double(days) - time;
}

// On a straight time line, which the convention is not before the base date.
double Linear(TDateTime value)
{
    // -1.25 becomes -0.75, a quarter of a day after -1, so differences between two results are
    // true elapsed time even across the base date.
    const double day = std::trunc(value);
    return day + std::abs(value - day);
}

QString TwoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// A settings list with too few names gives empty text instead of an index out of range.
QString NameAt(const QStringList& names, int index)
{
    return index >= 0 && index < names.size() ? names[index] : QString();
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool StartsAt(const QString& text, qsizetype at, QStringView what)
{
    return QStringView(text).mid(at).startsWith(what, Qt::CaseInsensitive);
}

// The length of the am/pm token at the position, 0 when there is none.
qsizetype AmPmLength(const QString& format, qsizetype at)
{
    if (StartsAt(format, at, u"am/pm"))
        return 5;
    if (StartsAt(format, at, u"ampm"))
        return 4;
    if (StartsAt(format, at, u"a/p"))
        return 3;
    return 0;
}

// Quoted text is skipped the way FormatDateTime skips it, an unclosed quote running to the end, so
// a literal 'am/pm' does not switch the hours to 12-hour.
bool HasAmPm(const QString& format)
{
    QChar quote;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (AmPmLength(format, i) > 0) {
            return true;
        }
    }
    return false;
}

// Counts without regard to case, so "dD" is a two-letter run.
qsizetype RunLength(const QString& format, qsizetype at)
{
    const QChar letter = format[at].toUpper();
    qsizetype end = at + 1;
    while (end < format.size() && format[end].toUpper() == letter)
        ++end;
    return end - at;
}

} // namespace

TDateTime DateTimeToDays(const QDateTime& moment)
{
    if (!moment.isValid())
        return 0;
    const QDateTime local = moment.toLocalTime();
    return Encode(BaseDate().daysTo(local.date()), local.time().msecsSinceStartOfDay());
}

QDateTime DaysToDateTime(TDateTime value)
{
    const std::optional<Moment> moment = Decode(value);
    if (!moment)
        return {};
    return QDateTime(moment->date, QTime::fromMSecsSinceStartOfDay(moment->msecs));
}

TDateTime EncodeDate(int year, int month, int day)
{
    // QDate also accepts years outside 1 to 9999, so the year is tested separately to stay within
    // what Decode takes.
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1 || year > 9999)
        return 0;
    return double(BaseDate().daysTo(date));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (!QTime::isValid(hour, minute, second, millisecond))
        return 0;
    return double(QTime(hour, minute, second, millisecond).msecsSinceStartOfDay()) / MsPerDay;
}

TDateTime Now()
{
    return DateTimeToDays(Clock::CurrentDateTime());
}

TDateTime Date()
{
    return double(BaseDate().daysTo(Clock::CurrentDateTime().toLocalTime().date()));
}

int DaysBetween(TDateTime a, TDateTime b)
{
    // Half a millisecond keeps 0.99999999 days of rounding error from counting as none.
    const double days = std::abs(Linear(a) - Linear(b)) + 0.5 / MsPerDay;
    // Casting a double too large for int is undefined, so a huge difference is capped first. The
    // negated test also catches NaN, which counts as 0 days.
    if (!(days < double(INT_MAX)))
        return std::isnan(days) ? 0 : INT_MAX;
    return static_cast<int>(days);
}

QString FormatDateTime(const QString& format, TDateTime value, const DateFormatSettings& settings)
{
    const std::optional<Moment> moment = Decode(value);
    if (!moment)
        return {};
    const QDate& date = moment->date;
    const int hour = moment->msecs / 3600000;
    const int minute = moment->msecs / 60000 % 60;
    const int second = moment->msecs / 1000 % 60;
    const int millisecond = moment->msecs % 1000;
    // Found before the loop, because the hour token usually stands ahead of the am/pm token that
    // changes it.
    const bool twelveHour = HasAmPm(format);
    const int dayIndex = date.dayOfWeek() % 7; // Sunday first

    QString out;
    QChar lastLetter; // "m" after "h" is the minute, whatever non-letters are between
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'' || c == u'"') {
            // An unclosed quote takes the rest of the format as literal; i then passes the end and
            // the loop stops. lastLetter is left alone, so in "h 'x' m" the m is still the minute.
            qsizetype end = format.indexOf(c, i + 1);
            if (end < 0)
                end = format.size();
            out += QStringView(format).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            out += c == u'/' ? settings.dateSeparator : c == u':' ? settings.timeSeparator : c;
            ++i;
            continue;
        }
        QChar token = c.toUpper();
        // Only the first m run after the hour is the minute: it is recorded as N, so in "h:m m"
        // the second m is the month.
        if (token == u'M' && lastLetter == u'H')
            token = u'N';
        lastLetter = token;

        // For am/pm and a/p the output is cut from the format itself, which keeps its case:
        // "AM/pm" gives "AM" or "pm". A lone "a" is copied and advances by one, so the loop always
        // moves on.
        if (token == u'A') {
            const qsizetype length = AmPmLength(format, i);
            const bool pm = hour >= 12;
            if (length == 5)
                out += QStringView(format).mid(pm ? i + 3 : i, 2);
            else if (length == 3)
                out += QStringView(format).mid(pm ? i + 2 : i, 1);
            else if (length == 4)
                out += pm ? settings.pmText : settings.amText;
            else
                out += c;
            i += std::max<qsizetype>(length, 1);
            continue;
        }

        const qsizetype run = RunLength(format, i);
        switch (token.unicode()) {
        case u'D':
            out += run == 1   ? QString::number(date.day())
                   : run == 2 ? TwoDigits(date.day())
                   : run == 3 ? NameAt(settings.shortDayNames, dayIndex)
                              : NameAt(settings.longDayNames, dayIndex);
            break;
        case u'M':
            out += run == 1   ? QString::number(date.month())
                   : run == 2 ? TwoDigits(date.month())
                   : run == 3 ? NameAt(settings.shortMonthNames, date.month() - 1)
                              : NameAt(settings.longMonthNames, date.month() - 1);
            break;
        case u'Y':
            out += run <= 2 ? TwoDigits(date.year() % 100)
                            : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case u'H': {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            const int shown = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += run == 1 ? QString::number(shown) : TwoDigits(shown);
            break;
        }
        case u'N':
            out += run == 1 ? QString::number(minute) : TwoDigits(minute);
            break;
        case u'S':
            out += run == 1 ? QString::number(second) : TwoDigits(second);
            break;
        case u'Z':
            out += run < 3 ? QString::number(millisecond)
                           : QString::number(millisecond).rightJustified(3, u'0');
            break;
        // Unknown letters are copied as a whole run, but they have replaced lastLetter, so an m
        // after them is a month again.
        default:
            out += QStringView(format).mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

// These read the moment without a QDateTime: a local QDateTime consults the time zone
// files on every call, which made a long export several times slower.
QString FormatLongDate(TDateTime value)
{
    const std::optional<Moment> moment = Decode(value);
    return moment ? QLocale().toString(moment->date, QLocale::LongFormat) : QString();
}

QString FormatShortDate(TDateTime value)
{
    const std::optional<Moment> moment = Decode(value);
    return moment ? QLocale().toString(moment->date, QLocale::ShortFormat) : QString();
}

QString FormatLongTime(TDateTime value)
{
    const std::optional<Moment> moment = Decode(value);
    if (!moment)
        return {};
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // "t" stands for the time zone in Qt's time formats; trimming then drops the blank left beside
    // it, so "h:mm:ss AP t" becomes "h:mm:ss AP".
    format.remove(u't');
    return locale.toString(QTime::fromMSecsSinceStartOfDay(moment->msecs), format.trimmed());
}

bool HasTimeOfDay(TDateTime value)
{
    // Tests the rounded milliseconds, so a value within half a millisecond of midnight counts as
    // midnight and DateTimeToStr leaves the time off.
    const std::optional<Moment> moment = Decode(value);
    return moment && moment->msecs != 0;
}

QString DateTimeToStr(TDateTime value)
{
    const QString date = FormatShortDate(value);
    return HasTimeOfDay(value) ? date + u' ' + FormatLongTime(value) : date;
}
