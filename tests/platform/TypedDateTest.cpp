/*
 * Feeds typed texts to ReadTypedDate with a locale, a day and month order and a fixed current
 * date, and compares the optional date that comes back. The first test lists what is accepted and
 * refused for a few locales. The second turns dates into text with Qt's own formats and the
 * field's format and expects the reader to get the same date from each, so the formats and the
 * reader have to change together.
 */
#include "TypedDate.h"

#include <gtest/gtest.h>

namespace {

// A fixed day keeps the two-digit years independent of the clock. With 2026 the window runs from
// 1946 to 2045, so 46 is read as 1946 and 45 as 2045.
const QDate Today(2026, 3, 15);

TEST(TypedDateTest, ReadsADateTypedWholeAsTheDesktopWritesIt)
{
    constexpr auto dayFirst = DayMonthOrder::DayFirst;
    constexpr auto monthFirst = DayMonthOrder::MonthFirst;
    const QDate march4(2027, 3, 4);
    // The order is given apart from the locale and decides between the first two numbers: de_DE
    // with the month first reads 3.4.2027 as 4 March. A text that starts with a four-digit year is
    // read as year, month, day even so.
    const struct {
        const char* Locale;
        DayMonthOrder Order;
        const char* Typed;
        std::optional<QDate> Read;
    } cases[] = {
        {"de_DE", dayFirst, "4.3.2027", march4},
        {"de_DE", dayFirst, "04.03.27", march4},
        {"de_DE", dayFirst, " 4 / 3 - 2027 ", march4},
        {"de_DE", dayFirst, "4. Mai 2027", QDate(2027, 5, 4)},
        {"de_DE", dayFirst, "4. mär 2027", march4},
        {"de_DE", dayFirst, "Donnerstag, 4. März 2027", march4},
        {"de_DE", dayFirst, "Montag, 4. März 2027", march4}, // the weekday is not checked
        {"de_DE", monthFirst, "3.4.2027", march4},
        {"fr_FR", dayFirst, "15/03/2027", QDate(2027, 3, 15)},
        {"fr_FR", dayFirst, "jeudi 4 mars 2027", march4},
        {"fr_FR", dayFirst, "4 juin 2027", QDate(2027, 6, 4)},
        {"fr_FR", dayFirst, "4 juil. 2027", QDate(2027, 7, 4)},
        {"en_GB", dayFirst, "04/03/2027", march4},
        {"en_GB", dayFirst, "4 March 27", march4},
        {"en_US", monthFirst, "1/31/2027", QDate(2027, 1, 31)},
        {"en_US", monthFirst, "3/4/27", march4},
        {"en_US", monthFirst, "March 4, 2027", march4},
        {"en_US", monthFirst, "Thursday, March 4, 2027", march4},
        {"en_US", monthFirst, "THURSDAY, mar 4, 2027", march4},
        {"ja_JP", monthFirst, "2027/03/04", march4},
        {"ja_JP", monthFirst, "2027年3月4日", march4},
        {"ja_JP", monthFirst, "2027年3月4日木曜日", march4},
        {"ja_JP", monthFirst, "２０２７年３月４日", march4},
        // Two-digit years from 80 years back to 19 ahead.
        {"de_DE", dayFirst, "1.1.46", QDate(1946, 1, 1)},
        {"de_DE", dayFirst, "31.12.45", QDate(2045, 12, 31)},
        // No date.
        {"de_DE", dayFirst, "", std::nullopt},
        {"de_DE", dayFirst, "2.2", std::nullopt},
        {"de_DE", dayFirst, "31.11.2026", std::nullopt},
        {"de_DE", dayFirst, "29.2.2027", std::nullopt},
        {"de_DE", dayFirst, "4.3.202", std::nullopt},
        {"de_DE", dayFirst, "4.3.20270", std::nullopt},
        {"de_DE", dayFirst, "004.3.2027", std::nullopt},
        {"de_DE", dayFirst, "4.3.2027.1", std::nullopt},
        {"de_DE", dayFirst, "4.13.2027", std::nullopt},
        {"de_DE", dayFirst, "4. Mai Juni 2027", std::nullopt},
        {"de_DE", dayFirst, "4. Maiden 2027", std::nullopt},
        {"de_DE", dayFirst, "4.3.2027 x", std::nullopt},
        {"de_DE", dayFirst, "4_3_2027", std::nullopt},
        {"en_US", monthFirst, "Mayday 4, 2027", std::nullopt},
        {"en_US", monthFirst, "31/1/2027", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since the compared dates alone would not tell which text was
        // read.
        SCOPED_TRACE(std::string(c.Locale) + " \"" + c.Typed + "\"");
        EXPECT_EQ(ReadTypedDate(QString::fromUtf8(c.Typed), QLocale(c.Locale), c.Order, Today),
                  c.Read);
    }
}

// What a field shows, in any locale Qt writes dates for, reads back as the same date.
TEST(TypedDateTest, ReadsBackEveryLocalesShortAndLongDate)
{
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        // The short field format and the reader must get the same order, or 4 March would come
        // back as 3 April.
        const DayMonthOrder order = LocaleDayMonthOrder(locale);
        // 4 March shows up a swap of day and month, as both numbers could be either. 31 December
        // 1999 tests the century: a short format with two year digits gives 99, which must become
        // 1999, as 2099 lies outside the window.
        for (const QDate date : {QDate(2027, 3, 4), QDate(1999, 12, 31)}) {
            for (const QString& shown : {locale.toString(date, QLocale::LongFormat),
                                         locale.toString(date, ShortDateFieldFormat(locale, order)),
                                         locale.toString(date, QLocale::ShortFormat)}) {
                EXPECT_EQ(ReadTypedDate(shown, locale, order, Today), date)
                    << locale.name().toStdString() << " \"" << shown.toStdString() << "\"";
            }
        }
    }
}

} // namespace
