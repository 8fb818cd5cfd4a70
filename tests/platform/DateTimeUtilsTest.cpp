/*
 * Pins down how moments convert to and from a day count, and how a format string writes such a
 * count out. The count is 0 at 1899-12-30, with days in the whole part and the time of day in the
 * fraction. Many tests loop over a table of inputs and expected results. Only Now and Date need
 * the fixture, since they read Clock, while the other functions get their moment as an argument.
 */
#include "DateTimeUtils.h"

#include "Clock.h"
#include "QuillmarkTest.h"

#include <cmath>
#include <limits>
#include <QDateTime>

namespace {

QDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// Sunday 2023-03-05 09:07:04.032: every field short enough to show its padding.
TDateTime SampleMoment()
{
    // Adding the time works because this day count is not negative. Before 1899-12-30 the sum
    // would go wrong: -1 + 0.25 is -0.75, which reads as 18:00 on the 30th, not 06:00 on the 29th.
    return EncodeDate(2023, 3, 5) + EncodeTime(9, 7, 4, 32);
}

struct FormatCase {
    const char* format;
    TDateTime value;
    const char* expected;
};

} // namespace

TEST(DateTimeUtilsTest, ConvertsBothWays)
{
    const struct {
        QDateTime moment;
        TDateTime days;
    } cases[] = {
        {At(2023, 3, 15, 12), 45000.5},
        {At(1899, 12, 30), 0},
        {At(1899, 12, 30, 18), 0.75},
        {At(1899, 12, 29, 6), -1.25}, // before the base: day towards zero, time forwards
        {At(1899, 12, 29), -1},
        {At(1800, 1, 1, 12), -36522.5},
        {At(2026, 3, 15, 10, 30), 46096.4375},
        {At(1, 1, 1), -693593},
        {At(9999, 12, 31, 23, 59, 59, 999), 2958465 + 86399999.0 / 86400000},
    };
    for (const auto& c : cases) {
        const QString text = c.moment.toString(Qt::ISODateWithMs);
        EXPECT_DOUBLE_EQ(DateTimeToDays(c.moment), c.days) << text.toStdString();
        EXPECT_EQ(DaysToDateTime(c.days), c.moment) << text.toStdString();
        // Truncation, not floor, finds the day: -1.25 gives -1, which is 1899-12-29, where floor
        // would give -2, the day before.
        EXPECT_DOUBLE_EQ(
            EncodeDate(c.moment.date().year(), c.moment.date().month(), c.moment.date().day()),
            std::trunc(c.days))
            << text.toStdString();
    }
}

TEST(DateTimeUtilsTest, TimesComeBackToTheMillisecond)
{
    EXPECT_EQ(DaysToDateTime(45000 + EncodeTime(10, 30, 15, 250)),
              At(2023, 3, 15, 10, 30, 15, 250));
    EXPECT_EQ(DaysToDateTime(45000 + EncodeTime(23, 59, 59, 999)),
              At(2023, 3, 15, 23, 59, 59, 999));
    // 1e-10 of a day is under 9 microseconds, so rounding to the nearest millisecond gives noon;
    // cutting off would give 11:59:59.999.
    EXPECT_EQ(DaysToDateTime(45000.5 - 1e-10), At(2023, 3, 15, 12));
    // A time that rounds up to midnight belongs to the next day, on both sides of the base.
    EXPECT_EQ(DaysToDateTime(45000.9999999999), At(2023, 3, 16));
    // Day -1 with a time of 0.9999999999 rounds to a full day, and the carry goes up to 0, not
    // down to -2.
    EXPECT_EQ(DaysToDateTime(-1.9999999999), At(1899, 12, 30));
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
}

TEST(DateTimeUtilsTest, RejectsWhatDoesNotExist)
{
    // 0 answers for parts that form no date or time, but it is also the count of 1899-12-30 and of
    // midnight, so the result alone cannot tell them apart.
    EXPECT_EQ(EncodeDate(2023, 2, 29), 0);
    EXPECT_EQ(EncodeDate(2023, 13, 1), 0);
    EXPECT_EQ(EncodeDate(10000, 1, 1), 0);
    EXPECT_EQ(EncodeDate(2024, 2, 29), EncodeDate(2024, 2, 28) + 1);
    EXPECT_EQ(EncodeTime(24, 0, 0, 0), 0);
    EXPECT_EQ(EncodeTime(10, 60, 0, 0), 0);
    EXPECT_EQ(DateTimeToDays(QDateTime()), 0);

    // The last value lies just below 2958466, so it passes a range check on the raw number and
    // leaves the range only when rounded to milliseconds: the limit has to hold after rounding.
    for (const double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300,
          -693594.0, 2958466.0, std::nextafter(2958466.0, 0.0)}) { // the last rounds to 10000
        EXPECT_FALSE(DaysToDateTime(value).isValid()) << value;
        EXPECT_EQ(FormatDateTime("dd/mm/yyyy", value), "") << value;
    }
}

TEST(DateTimeUtilsTest, DaysBetweenCountsWholeDays)
{
    // Counts elapsed full days in either order: 9.9 days backwards give 9. Plain subtraction fails
    // across the base, where -1.75 and 0.25 differ by 2 yet lie only 12 hours apart.
    const struct {
        TDateTime a;
        TDateTime b;
        int days;
    } cases[] = {
        {45000.5, 45010.5, 10},
        {45010.5, 45000.6, 9},
        {45000.9, 45001.1, 0},
        {45000, 45000 + 0.1 + 0.2 + 0.7, 1}, // not 0 for rounding error
        {-1.25, 0.25, 1},                    // 1899-12-29 06:00 to 1899-12-30 06:00
        {-1.75, 0.25, 0},                    // 18:00 to 06:00 the next day
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaysBetween(c.a, c.b), c.days) << c.a << " to " << c.b;
}

class DateTimeClockTest : public QuillmarkTest {};

TEST_F(DateTimeClockTest, NowAndDateFollowTheClock)
{
    EXPECT_DOUBLE_EQ(Now(), 46096.4375); // the fixture's 2026-03-15 10:30
    EXPECT_DOUBLE_EQ(Date(), 46096);

    Clock::SetFixed(At(2023, 3, 15, 23, 59, 59, 999));
    EXPECT_DOUBLE_EQ(Date(), 45000);
    EXPECT_EQ(DaysToDateTime(Now()), At(2023, 3, 15, 23, 59, 59, 999));
}

TEST(DateTimeUtilsTest, FormatsTheClassicTokens)
{
    const TDateTime sample = SampleMoment();
    const FormatCase cases[] = {
        {"dd/mm/yyyy", sample, "05/03/2023"},
        {"mm/dd/yyyy", sample, "03/05/2023"},
        {"d/m/yy", sample, "5/3/23"},
        {"DD/MM/YYYY", sample, "05/03/2023"},
        {"d mmmm yyyy", sample, "5 March 2023"},
        {"ddd d mmm", sample, "Sun 5 Mar"},
        {"dddd", sample, "Sunday"},
        {"yy", EncodeDate(2007, 1, 1), "07"},
        {"hh:nn", sample, "09:07"},
        {"h:n:s", sample, "9:7:4"},
        {"hh:nn:ss.zzz", sample, "09:07:04.032"},
        {"s.z", sample, "4.32"},
        {"hh:nn", EncodeDate(2023, 3, 5) + EncodeTime(17, 45, 0, 0), "17:45"},
        {"yyyy-mm-dd", -1.25, "1899-12-29"},
        {"d mmm yyyy", EncodeDate(1, 1, 1), "1 Jan 0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
}

TEST(DateTimeUtilsTest, MAfterAnHourIsTheMinute)
{
    const TDateTime sample = SampleMoment();
    // An m is the minute only when the last format letter before it was an hour. In yyyy-mm-dd
    // hh:mm the first mm gives 03 and the second 07; in hh:nn mm the n comes between, so mm is the
    // month.
    const FormatCase cases[] = {
        {"h:mm", sample, "9:07"},
        {"hh:mm:ss", sample, "09:07:04"},
        {"HH:MM", sample, "09:07"},
        {"h m", sample, "9 7"},
        {"yyyy-mm-dd hh:mm", sample, "2023-03-05 09:07"},
        {"mm hh", sample, "03 09"},
        {"hh 'at' mm", sample, "09 at 07"}, // quoted text is not a letter of the format
        {"hh x mm", sample, "09 x 03"},     // an unquoted letter is
        {"hh:nn mm", sample, "09:07 03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
}

TEST(DateTimeUtilsTest, AmPmMakesTheHoursTwelveHour)
{
    const TDateTime day = EncodeDate(2023, 3, 5);
    // A marker changes the hour even when it stands after it, so the whole format matters before
    // the hour is written: 13 becomes 1 and 0 becomes 12. The slashed markers follow the case of
    // the format, while ampm takes its text from the settings. A lone a or a quoted marker leaves
    // 24 hours.
    const FormatCase cases[] = {
        {"hh:nn am/pm", day + EncodeTime(0, 30, 0, 0), "12:30 am"},
        {"hh:nn am/pm", day + EncodeTime(13, 5, 0, 0), "01:05 pm"},
        {"h:nn AM/PM", day + EncodeTime(13, 5, 0, 0), "1:05 PM"},
        {"h AM/PM", day + EncodeTime(12, 0, 0, 0), "12 PM"},
        {"h AM/PM", day + EncodeTime(11, 59, 59, 999), "11 AM"},
        {"h a/p", day + EncodeTime(13, 0, 0, 0), "1 p"},
        {"h A/P", day + EncodeTime(1, 0, 0, 0), "1 A"},
        {"h:nn ampm", day + EncodeTime(0, 5, 0, 0), "12:05 AM"},
        {"am/pm h", day + EncodeTime(15, 0, 0, 0), "pm 3"},
        {"h 'am/pm'", day + EncodeTime(15, 0, 0, 0), "15 am/pm"},
        {"h a", day + EncodeTime(15, 0, 0, 0), "15 a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;

    DateFormatSettings settings;
    settings.amText = "vorm.";
    settings.pmText = "nachm.";
    EXPECT_EQ(FormatDateTime("h:nn ampm", day + EncodeTime(13, 5, 0, 0), settings), "1:05 nachm.");
}

TEST(DateTimeUtilsTest, SeparatorsAndNamesComeFromTheSettings)
{
    DateFormatSettings settings;
    settings.dateSeparator = u'.';
    settings.timeSeparator = u'.';
    const TDateTime sample = SampleMoment();
    // Unquoted / and : stand for the separators in the settings; in the next check, quotes of
    // either kind keep them as written.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", sample, settings), "05.03.2023 09.07");
    EXPECT_EQ(FormatDateTime("dd'/'mm\":\"yyyy", sample, settings), "05/03:2023");

    settings.longMonthNames[2] = "März";
    settings.shortDayNames[0] = "So";
    EXPECT_EQ(FormatDateTime("ddd, d. mmmm yyyy", sample, settings), "So, 5. März 2023");

    settings.longDayNames.clear(); // a missing name shows as nothing rather than failing
    EXPECT_EQ(FormatDateTime("[dddd]", sample, settings), "[]");
}
