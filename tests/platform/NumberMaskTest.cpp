/*
 * Checks how FormatFloat turns a double into text by a mask and how RoundAsShown gives the number
 * that text stands for. Most tests are tables of mask, value and expected text run through one
 * helper, so a new rule is usually a new row. The rules meet in the tables: the value is rounded
 * on its decimal digits first, and sign and section depend on the rounded result.
 */
#include "NumberMask.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <span>

namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

// The loop runs on after a mismatch, so several rows can fail in one run, and the message tells
// which. Without separators given, the tables expect a point for decimals and a comma for
// thousands.
void ExpectFormats(std::span<const MaskCase> cases, const NumberSeparators& separators = {})
{
    for (const MaskCase& c : cases)
        EXPECT_EQ(FormatFloat(c.mask, c.value, separators), c.expected)
            << "mask \"" << c.mask << "\" value " << c.value;
}

} // namespace

TEST(NumberMaskTest, AnExponentIsReadFromItsOwnNumberOnly)
{
    // Numbers of three exponent digits leave longer texts behind than the next ones write.
    for (int round = 0; round < 2000; ++round) {
        const double tiny = 1.25e-300;
        ASSERT_EQ(FormatFloat("0.00E+000", tiny).right(4), "-300") << round;
        ASSERT_EQ(FormatFloat("#,##0.00", 109.075), "109.08") << round;
        // An exponent read with a leftover digit behind it, such as -3008, would underflow to 0
        // and fail here.
        ASSERT_EQ(RoundAsShown("0.00E+000", tiny) > 0, true) << round;
        ASSERT_EQ(RoundAsShown("#,##0.00", 109.075), 109.08) << round;
    }
}

TEST(NumberMaskTest, RoundsHalfAwayFromZeroOnFifteenDigits)
{
    // 1.005 is stored slightly low, but its fifteen digits are 1.00500000000000, and that half
    // goes away from zero to 1.01. Rounding the binary value itself would give 1.00.
    const MaskCase cases[] = {
        {"#,##0.00", 17.675, "17.68"}, // binary 17.67499999...
        {"0.00", 1.005, "1.01"},       // binary 1.00499999...
        {"0.00", 2.675, "2.68"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 3.5, "4"},
        {"0", 0.49, "0"},
        {"0.0", 0.1 + 0.2, "0.3"},
        {"0.00", 999.995, "1000.00"}, // the carry runs through every digit
        {"#,##0.00", 999999.999, "1,000,000.00"},
        {"#,##0.00", 0.000001, "0.00"},
        {"0", 123456789012345678.0, "123456789012346000"}, // beyond 15 digits
    };
    ExpectFormats(cases);
}

TEST(NumberMaskTest, ZeroNeverShowsASign)
{
    // The sign is settled after rounding. With "0.00;(0)", -0.3 becomes 0 by the negative section,
    // and that zero, not -0.3, is shown by the first section as 0.00.
    const MaskCase cases[] = {
        {"#,##0.00", -0.004, "0.00"},    {"0", -0.4, "0"}, {"0.00", -0.0, "0.00"},
        {"0.00;(0.00)", -0.004, "0.00"}, // the negative section is for negative amounts
        {"0.00;(0)", -0.3, "0.00"},
    };
    ExpectFormats(cases);
}

TEST(NumberMaskTest, PlaceholdersDecideWhichDigitsShow)
{
    // A '0' forces a digit, while a '#' leaves out a zero that carries no value: 3.1 is 3.10 at
    // two decimals, and "#0.0#" drops the last digit. Integer digits beyond the placeholders are
    // kept, and grouping also runs through padded zeros, as in 0,005.
    const MaskCase cases[] = {
        {"#,##0.00", 1234567.5, "1,234,567.50"},
        {"#,##0.00", 0.5, "0.50"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0", 999, "999"},
        {"#,##0", 1e20, "100,000,000,000,000,000,000"},
        {"0,000", 5, "0,005"},
        {"#0.0#", 3, "3.0"},
        {"#0.0#", 3.14159, "3.14"},
        {"#0.0#", 3.1, "3.1"},
        {"00.##", 5, "05"}, // no decimal digit, no decimal point
        {"00.##", 5.5, "05.5"},
        {"0.00", 0, "0.00"},
        {"#", 0, ""},
        {"#", 7, "7"},
        {"#.00", 0.5, ".50"},
        {"0000", 12, "0012"},
        {"0000", 123456, "123456"},
        {"0.#0", 1.5, "1.50"}, // a '#' before a '0' is written too
        {".00", 12.5, "12.50"},
        {"0.0.0", 1.25, "1.25"}, // a second point is ignored
        {"0.00,", 1234.5, "1234.50"},
    };
    ExpectFormats(cases);
}

TEST(NumberMaskTest, LiteralsKeepTheirPlaces)
{
    // The digits are shared out from the right, so 123456 fills both sides of the hyphen in
    // "000-000". Quoted placeholders are plain text: "0.0" in quotes followed by a 0 gives 0.05
    // for 5.
    const MaskCase cases[] = {
        {"$#,##0.00", 1234.5, "$1,234.50"},
        {"$#,##0.00", -1234.5, "-$1,234.50"},
        {"0.00 'kg'", 2, "2.00 kg"},
        {"'#'0", 5, "#5"},
        {"\"0.0\"0", 5, "0.05"},
        {"000-000", 123456, "123-456"},
        {"0 'unterminated", 5, "5 unterminated"},
        {"abc", 5, "abc"},
    };
    ExpectFormats(cases);
}

TEST(NumberMaskTest, SectionsForNegativeAndZero)
{
    // The sign picks a section, and a value which that section rounds to zero moves to the third,
    // or to the first if the third is empty. So 0.004 rounds to 0.00 and shows nil. A negative
    // section of its own gets no added minus.
    const MaskCase cases[] = {
        {"0.00;(0.00);'nil'", 5, "5.00"},
        {"0.00;(0.00);'nil'", -5, "(5.00)"},
        {"0.00;(0.00);'nil'", 0, "nil"},
        {"0.00;(0.00);'nil'", -0.001, "nil"},
        {"0.00;(0.00);'nil'", 0.004, "nil"},
        {"0.00;;'nil'", -5, "-5.00"}, // an empty negative section falls back to the first
        {"0.00;(0.00);", 0, "0.00"},
        {"0;0.0", -0.04, "0"}, // zero by the negative section's own rounding
        {"'a;b' 0;'c;d' 0", -7, "c;d 7"},
        {"0;(0);'z';ignored", -3, "(3)"},
    };
    ExpectFormats(cases);
}

TEST(NumberMaskTest, Scientific)
{
    // The integer placeholders fix how many digits stand before the point, and the exponent
    // follows: 1234.5 in "00.0E+0" is 12.3E+2. A carry raises the exponent, so 9.99 becomes 10.0
    // and then 1.0E+1.
    const MaskCase cases[] = {
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E+00", 0.000123, "1.23E-04"},
        {"0.00E-00", 1234.5, "1.23E03"},
        {"0.0e-0", 0.000123, "1.2e-4"},
        {"0.0E+0", 9.99, "1.0E+1"},
        {"00.0E+0", 1234.5, "12.3E+2"},
        {"0.##E+00", 1000, "1E+03"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.00E+00", -1234.5, "-1.23E+03"},
        {"0E+0", 1e300, "1E+300"},
        {"0E", 5, "5E"}, // no sign: a literal
    };
    ExpectFormats(cases);
}

TEST(NumberMaskTest, EmptyMaskGivesTheGeneralFormat)
{
    // An empty first section counts as an empty mask too. Up to fifteen significant digits are
    // shown, without trailing zeros.
    const MaskCase cases[] = {
        {"", 0, "0"},
        {"", 1.5, "1.5"},
        {"", -2, "-2"},
        {"", 0.1 + 0.2, "0.3"},
        {"", 123456.789, "123456.789"},
        {"", 0.00001, "0.00001"},
        {"", 0.000001, "1E-6"},
        {"", 1e20, "1E20"},
        {"", -1.5e-7, "-1.5E-7"},
        {";(0)", 2.25, "2.25"},
    };
    ExpectFormats(cases);
}

TEST(NumberMaskTest, SeparatorsComeFromTheSettings)
{
    const NumberSeparators european{u',', u'.'};
    const MaskCase cases[] = {
        {"#,##0.00", 1234567.5, "1.234.567,50"},
        {"0.0E+0", 1234, "1,2E+3"},
        {"", 1.5, "1,5"},
    };
    ExpectFormats(cases, european);

    // A null thousands separator turns grouping off, even where the mask asks for it.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, {u'.', QChar()}), "1234.50");
}

TEST(NumberMaskTest, NonFiniteValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const MaskCase cases[] = {
        {"#,##0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"#,##0.00", inf, "INF"},
        {"#,##0.00", -inf, "-INF"},
        {"", -inf, "-INF"},
    };
    ExpectFormats(cases);

    // Extremes go through the digit handling without trouble.
    EXPECT_EQ(FormatFloat("0", std::numeric_limits<double>::max()).size(), 309);
    // The smallest positive double vanishes at two decimals, but the general format still finds
    // its fifteen digits.
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::denorm_min()), "0.00");
    EXPECT_EQ(FormatFloat("", std::numeric_limits<double>::denorm_min()), "4.94065645841247E-324");
}

TEST(NumberMaskTest, RoundAsShownGivesTheNumberTheTextShows)
{
    const struct {
        const char* mask;
        double value;
        double expected;
    } cases[] = {
        {"#,##0.00", 109.075, 109.08}, // binary 109.07499999...
        {"0.00", 1.005, 1.01},          {"0.00", -2.675, -2.68},
        {"0.000", 0.0005, 0.001},       {"#,##0", 1527.5, 1528},
        {"0.00;(0.00)", -0.005, -0.01}, {"0;0.0", -0.04, 0}, // the negative section's own rounding
        {"0.00E+00", 123456, 123000},   {"", 0.1 + 0.2, 0.3},
        {"'kg' 0.0", 2.25, 2.3},
    };
    for (const auto& c : cases) {
        const double rounded = RoundAsShown(c.mask, c.value);
        EXPECT_EQ(rounded, c.expected) << "mask \"" << c.mask << "\" value " << c.value;
        // The rounded number has to give the same text again, or a stored amount would differ from
        // the printed one.
        EXPECT_EQ(FormatFloat(c.mask, rounded), FormatFloat(c.mask, c.value)) << c.mask;
    }
    // -0.0 compares equal to 0, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(RoundAsShown("#,##0.00", -0.004))) << "zero has no sign";

    // Fourteen times 109.08 is 1527.12, the sum of the amounts as shown; the unrounded values
    // would add up to 1527.05.
    double sum = 0;
    for (int n = 0; n < 14; ++n)
        sum += RoundAsShown("#,##0.00", 109.075);
    EXPECT_EQ(FormatFloat("#,##0.00", sum), "1,527.12");

    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundAsShown("0.00", -inf), -inf);
    EXPECT_TRUE(std::isnan(RoundAsShown("0.00", std::numeric_limits<double>::quiet_NaN())));
}
