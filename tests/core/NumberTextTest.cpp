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

TEST(NumberTextTest, ReadAmountTakesOnlyTheFirmsWayOfWritingAnAmount)
{
    const NumberSeparators german{u',', u'.'};
    const NumberSeparators french{u',', QChar(0x202F)};
    const NumberSeparators english{u'.', u','};
    constexpr std::nullopt_t no = std::nullopt;
    const struct {
        const char* text;
        std::optional<double> de, fr, en;
    } cases[] = {
        {"12,5", 12.5, 12.5, no},
        {"1.234,56", 1234.56, no, no},
        {"1234,56", 1234.56, 1234.56, no},
        {"12.5", no, no, 12.5},
        {"1,234.56", no, no, 1234.56},
        {"12 50", no, no, no},
        {"1.2.3", no, no, no},
        {"1 234,56", no, 1234.56, no},
        {"1\u00A0234,56", no, 1234.56, no},
        {"1\u202F234,56", no, 1234.56, no},
        {"12.345.678", 12345678, no, no},
        {"1 234 567", no, 1234567, no},
        {"12,345,678", no, no, 12345678},
        {"1234.567", no, no, 1234.567},
        {"1,23", 1.23, 1.23, no},
        {"1,2345", 1.2345, 1.2345, no},
        {"12.34", no, no, 12.34},
        {",5", 0.5, 0.5, no},
        {"12,5,0", no, no, no},
        {" -1.234,5 ", -1234.5, no, no},
        {"+7", 7, 7, 7},
        {"€ 12,50", 12.5, 12.5, no},
        {"12,50 €", 12.5, 12.5, no},
        {"1\u202F234,56\u00A0€", no, 1234.56, no},
        {"-€12.50", no, no, -12.5},
        {"£-1,299.00", no, no, -1299},
        {"EUR 15", 15, 15, 15},
        {"12 EUR", 12, 12, 12},
        {"15 kr", no, no, no},
        {"1,5 Mio", no, no, no},
        {"10 k", no, no, no},
        {"12 mm", no, no, no},
        {"0.125", no, no, 0.125},
        {"00.500", no, no, 0.5},
        {"0,125", 0.125, 0.125, no},
        {"012.345", no, no, 12.345},
        {"123456789012345", 123456789012345, 123456789012345, 123456789012345},
        {"1234567890123456", no, no, no},
        {"0,000000000000000012345", 1.2345e-17, 1.2345e-17, no},
        {"", no, no, no},
        {"  ", no, no, no},
        {"abc", no, no, no},
        {"-", no, no, no},
        {"€", no, no, no},
        {"1e3", no, no, no},
        {"1O", no, no, no},
        {"--5", no, no, no},
        {"5-", no, no, no},
        {"GBP -3", -3, -3, -3},
        {"0x10", no, no, no},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ReadAmount(text, german), c.de) << c.text << " under , .";
        EXPECT_EQ(ReadAmount(text, french), c.fr) << c.text << " under , and a space";
        EXPECT_EQ(ReadAmount(text, english), c.en) << c.text << " under . ,";
    }
}

TEST(NumberTextTest, ReadAmountTakesTheFirmsCurrencySymbolsAndTheSwissApostrophe)
{
    const NumberSeparators german{u',', u'.'};
    const NumberSeparators swiss{u'.', QChar(0x2019)};
    const QStringList firm{"kr", "Fr."};
    constexpr std::nullopt_t no = std::nullopt;
    const struct {
        const char* text;
        NumberSeparators separators;
        std::optional<double> read;
    } cases[] = {
        {"15 kr", german, 15},
        {"kr -1.234,50", german, -1234.5},
        {"Fr. 12,50", german, 12.5},
        {"12,50 Fr.", german, 12.5},
        {"12 KR", german, no},
        {"12 Mio", german, no},
        {"1\u2019234.50", swiss, 1234.5},
        {"1'234.50", swiss, 1234.5},
        {"Fr. 12'345'678", swiss, 12345678},
        {"0'125", swiss, no},
        {"1'23", swiss, no},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAmount(QString::fromUtf8(c.text), c.separators, firm), c.read) << c.text;
}

TEST(NumberTextTest, AnExampleShowsAMarkThatCanBeTypedBetweenThousands)
{
    for (const char* space : {" ", "\u00A0", "\u202F"})
        EXPECT_EQ(TypableThousandSeparator(QString::fromUtf8(space)), " ");
    EXPECT_EQ(TypableThousandSeparator(QString(QChar(0x2019))), "'");
    EXPECT_EQ(TypableThousandSeparator("."), ".");
    EXPECT_EQ(TypableThousandSeparator(","), ",");
}
