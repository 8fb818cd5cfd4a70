#include "DateField.h"

#include "DateTyping.h"

#include <gtest/gtest.h>

// A date field keeps the day, month and year typed; a weekday shown follows the date.
namespace {

TEST(DateFieldTest, ALongDateTakesWhatIsTypedIntoAnySectionWhateverTheWeekday)
{
    const QDate shown(2026, 1, 2); // a Friday
    const struct {
        const char* Name;
        QDateTimeEdit::Section Section;
        const char* Keys;
        QDate Kept;
    } cases[] = {
        {"a year on another weekday", QDateTimeEdit::YearSection, "2027", {2027, 1, 2}},
        {"a year left half typed", QDateTimeEdit::YearSection, "202", shown},
        {"a day", QDateTimeEdit::DaySection, "31", {2026, 1, 31}},
    };
    for (const char* locale : {"en_US", "en_GB", "de_DE", "fr_FR"}) {
        const TDesktopLocale desktop(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ", " + c.Name);
            DateField field;
            field.setDate(shown);
            field.show();
            RetypeDateSection(field, c.Section, c.Keys);
            EXPECT_EQ(field.date(), c.Kept);
            EXPECT_EQ(field.text(), QLocale().toString(c.Kept, QLocale::LongFormat));
        }
    }
}

TEST(DateFieldTest, AShortDateReadsWhatIsTypedInTheFirmsDayAndMonthOrder)
{
    const struct {
        const char* Desktop;
        DayMonthOrder Order;
        const char* Typed;
        QDate Read;
        const char* Shown;
    } cases[] = {
        {"en_US", DayMonthOrder::MonthFirst, "12/1/2026", {2026, 12, 1}, "12/1/2026"},
        {"en_US", DayMonthOrder::DayFirst, "12/1/2026", {2026, 1, 12}, "12/1/2026"},
        {"en_GB", DayMonthOrder::DayFirst, "12/01/2026", {2026, 1, 12}, "12/01/2026"},
        {"en_GB", DayMonthOrder::DayFirst, "3/4/2026", {2026, 4, 3}, "03/04/2026"},
        {"de_DE", DayMonthOrder::DayFirst, "1.12.2026", {2026, 12, 1}, "01.12.2026"},
        {"de_DE", DayMonthOrder::MonthFirst, "1.12.2026", {2026, 1, 12}, "01.12.2026"},
        {"fr_FR", DayMonthOrder::DayFirst, "25/12/2026", {2026, 12, 25}, "25/12/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Desktop) + " " + c.Typed);
        const TDesktopLocale desktop(c.Desktop);
        DateField field(c.Order);
        field.setDate(QDate(2026, 2, 28));
        field.show();
        TypeDate(field, c.Typed);
        EXPECT_EQ(field.date(), c.Read);
        EXPECT_EQ(field.text(), c.Shown);
    }
}

} // namespace
