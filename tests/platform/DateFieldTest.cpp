#include "DateField.h"

#include "DateTyping.h"

#include <functional>
#include <gtest/gtest.h>
#include <QTest>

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

TEST(DateFieldTest, ALongDateKeepsADayLongerThanTheMonthShownForTheMonthTypedAfterIt)
{
    const QDate nov30(2026, 11, 30);
    const struct {
        const char* Desktop;
        QDate Over;
        const char* Keys;
        QDate Kept;
    } cases[] = {
        {"de_DE", nov30, "31Dezember", {2026, 12, 31}},
        {"de_DE", nov30, "31.Dezember", {2026, 12, 31}},
        {"en_GB", nov30, "31 December", {2026, 12, 31}},
        {"de_DE", {2026, 2, 28}, "31Januar", {2026, 1, 31}},
        {"de_DE", nov30, "31", {2026, 11, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Desktop) + " " + c.Keys);
        const TDesktopLocale desktop(c.Desktop);
        DateField field;
        field.setDate(c.Over);
        field.show();
        RetypeDateSection(field, QDateTimeEdit::DaySection, QString::fromUtf8(c.Keys));
        EXPECT_EQ(field.date(), c.Kept);
        EXPECT_EQ(field.text(), QLocale().toString(c.Kept, QLocale::LongFormat));
    }
}

TEST(DateFieldTest, ADayKeptForTheMonthGivesWayToADayChosenAfterIt)
{
    const TDesktopLocale desktop("de_DE");
    DateField field(DayMonthOrder::DayFirst);
    field.setDate(QDate(2026, 11, 30));
    field.show();
    field.setFocus();
    field.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&field, "31");
    field.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&field, Qt::Key_Down);
    field.setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(&field, "12");
    EXPECT_EQ(field.date(), QDate(2026, 12, 29));
}

TEST(DateFieldTest, AShortDateReadsWhatIsTypedInTheFirmsDayAndMonthOrder)
{
    const QDate feb28(2026, 2, 28);
    const QDate nov30(2026, 11, 30);
    const struct {
        const char* Desktop;
        QDate Over;
        DayMonthOrder Order;
        const char* Typed;
        QDate Read;
        const char* Shown;
    } cases[] = {
        {"en_US", feb28, DayMonthOrder::MonthFirst, "12/1/2026", {2026, 12, 1}, "12/1/2026"},
        {"en_US", feb28, DayMonthOrder::DayFirst, "12/1/2026", {2026, 1, 12}, "12/1/2026"},
        {"en_GB", feb28, DayMonthOrder::DayFirst, "12/01/2026", {2026, 1, 12}, "12/01/2026"},
        {"en_GB", feb28, DayMonthOrder::DayFirst, "3/4/2026", {2026, 4, 3}, "03/04/2026"},
        {"de_DE", feb28, DayMonthOrder::DayFirst, "1.12.2026", {2026, 12, 1}, "01.12.2026"},
        {"de_DE", feb28, DayMonthOrder::MonthFirst, "1.12.2026", {2026, 1, 12}, "01.12.2026"},
        {"fr_FR", feb28, DayMonthOrder::DayFirst, "25/12/2026", {2026, 12, 25}, "25/12/2026"},
        // A day longer than the month shown waits for the month typed after it.
        {"de_DE", nov30, DayMonthOrder::DayFirst, "31.12.2026", {2026, 12, 31}, "31.12.2026"},
        {"en_GB", nov30, DayMonthOrder::DayFirst, "31/12/2026", {2026, 12, 31}, "31/12/2026"},
        {"fr_FR", feb28, DayMonthOrder::DayFirst, "30/1/2027", {2027, 1, 30}, "30/01/2027"},
        {"en_US", feb28, DayMonthOrder::DayFirst, "31/1/2027", {2027, 1, 31}, "31/1/2027"},
        {"en_GB", feb28, DayMonthOrder::DayFirst, "29/02/2028", {2028, 2, 29}, "29/02/2028"},
        {"en_US", feb28, DayMonthOrder::MonthFirst, "2/29/2028", {2028, 2, 29}, "2/29/2028"},
        // A date left impossible takes the last day of its month.
        {"de_DE", nov30, DayMonthOrder::DayFirst, "31.11.2026", {2026, 11, 30}, "30.11.2026"},
        {"en_GB", feb28, DayMonthOrder::DayFirst, "29/02/2027", {2027, 2, 28}, "28/02/2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Desktop) + " " + c.Typed);
        const TDesktopLocale desktop(c.Desktop);
        DateField field(c.Order);
        field.setDate(c.Over);
        field.show();
        TypeDate(field, c.Typed);
        EXPECT_EQ(field.date(), c.Read);
        EXPECT_EQ(field.text(), c.Shown);
    }
}

// Qt takes typing only into a selected section; a user who selects the whole date, or puts
// the cursor before it, types over the date shown all the same.
TEST(DateFieldTest, ADateTypedOverTheOneShownIsKeptHoweverTheFieldWasEntered)
{
    const struct {
        const char* Way;
        std::function<void(DateField&)> Enter;
    } ways[] = {
        {"the first section selected",
         [](DateField& Field) {
             Field.setSelectedSection(Field.sectionAt(0));
         }},
        {"the whole date selected",
         [](DateField& Field) {
             QTest::keyClick(&Field, Qt::Key_A, Qt::ControlModifier);
         }},
        {"the cursor at its start",
         [](DateField& Field) {
             QTest::keyClick(&Field, Qt::Key_Home);
         }},
    };
    const struct {
        const char* Desktop;
        DayMonthOrder Order;
        const char* Typed;
        QDate Read;
    } cases[] = {
        {"de_DE", DayMonthOrder::DayFirst, "31.12.2026", {2026, 12, 31}},
        {"de_DE", DayMonthOrder::DayFirst, "15.1.2027", {2027, 1, 15}},
        {"de_DE", DayMonthOrder::DayFirst, "29.02.2028", {2028, 2, 29}},
        {"en_US", DayMonthOrder::MonthFirst, "12/31/2026", {2026, 12, 31}},
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.Way) + ", " + c.Desktop + " " + c.Typed);
            const TDesktopLocale desktop(c.Desktop);
            DateField field(c.Order);
            field.setDate(QDate(2026, 11, 30));
            field.show();
            field.setFocus();
            way.Enter(field);
            QTest::keyClicks(&field, c.Typed);
            LeaveDateField(field);
            EXPECT_EQ(field.date(), c.Read);
        }
    }
}

} // namespace
