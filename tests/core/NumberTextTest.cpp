#include "core/uNumberText.h"
#include "QuillmarkTest.h"

#include <cmath>

namespace {
// Repairing may show a message, which needs the answerer.
class RepairNumberTextTest : public QuillmarkTest {};
} // namespace

TEST(NumberTextTest, TextToFloatTakesOnlyCompleteNumbers)
{
    const struct {
        const char* text;
        const char* separator;
        double expected;
    } numbers[] = {
        {"", ".", 0},        {"12.5", ".", 12.5}, {" 12.5 ", ".", 12.5}, {"12.", ".", 12},
        {".5", ".", 0.5},    {"-3", ".", -3},     {"+3", ".", 3},        {"1.5e3", ".", 1500},
        {"2E-2", ".", 0.02}, {"12,5", ",", 12.5}, {"12,5", ",.", 12.5},  {"007", ".", 7},
    };
    for (const auto& c : numbers) {
        const std::optional<double> value = TextToFloat(c.text, c.separator);
        ASSERT_TRUE(value.has_value()) << c.text << " with " << c.separator;
        EXPECT_DOUBLE_EQ(*value, c.expected) << c.text << " with " << c.separator;
    }

    const struct {
        const char* text;
        const char* separator;
    } rejected[] = {
        {"12.5", ","}, {"12,5", "."}, {"1,234.5", "."}, {"1.2.3", "."}, {"abc", "."},
        {".", "."},    {"-", "."},    {"1e", "."},      {"1 2", "."},   {" ", "."},
        {"0x10", "."}, {"inf", "."},  {"nan", "."},     {"1e999", "."}, {"+-1", "."},
    };
    for (const auto& c : rejected)
        EXPECT_EQ(TextToFloat(c.text, c.separator), std::nullopt)
            << c.text << " with " << c.separator;
}

TEST_F(RepairNumberTextTest, TakesTheLastSeparatorForTheDecimalOne)
{
    const struct {
        const char* text;
        const char* separator;
        const char* expected;
    } cases[] = {
        {"1,234.56", ".", "1234.56"}, {"12,50", ".", "12.50"},
        {"1.234,56", ".", "1234.56"}, {"12-", ".", "12."},
        {"-12,5", ".", "-12.5"},      {"$ 1,299.00", ".", "1299.00"},
        {"12.50", ",", "12,50"},      {"1.234,56", ",", "1234,56"},
        {" 12.5 ", ".", " 12.5 "},    {"", ".", ""},
        {"1,5 ", ".", "1.5"},         {" 1.234,56 ", ".", "1234.56"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RepairNumberText(c.text, c.separator), c.expected)
            << c.text << " with " << c.separator;
}

TEST_F(RepairNumberTextTest, ReportsATextBeyondRepair)
{
    const struct {
        const char* text;
        const char* cleaned;
    } cases[] = {
        {"abc", "."},
        {"1-2,5", "1-2.5"},
    };
    for (const auto& c : cases) {
        answerer_.Answer(1);
        EXPECT_EQ(RepairNumberText(c.text, "."), c.cleaned);
        EXPECT_EQ(
            answerer_.Shown().last(),
            QString("An error occurred while trying to convert the Number \"%1\"").arg(c.cleaned));
    }
    EXPECT_EQ(answerer_.Shown().size(), 2);
}
