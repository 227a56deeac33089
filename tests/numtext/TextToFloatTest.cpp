#include "numtext/NumText.h"
#include "tests/numtext/NumberSettings.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <optional>
#include <string>

namespace {

struct TFallbackCase {
    std::string Text;
    std::optional<long double> Value; // empty: not a number
};

// Tolerance: relative; digit-by-digit forming rounds once per digit beyond the 19th.
void ExpectFallback(const TFallbackCase& c, long double tolerance = 1e-18L)
{
    long double value = -12345;
    const bool accepted = TextToFloat(c.Text, value);
    ASSERT_EQ(accepted, c.Value.has_value()) << '"' << c.Text << '"';
    if (!accepted) {
        EXPECT_EQ(value, -12345) << "a rejected text leaves the value alone: \"" << c.Text << '"';
        return;
    }
    const long double expected = *c.Value;
    EXPECT_LE(std::fabs(value - expected), std::fabs(expected) * tolerance) << '"' << c.Text << '"';
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << '"' << c.Text << '"';
}

TEST(TextToFloat, FollowsTheFallbackGrammar)
{
    TDecimalSeparator dot('.');
    const TFallbackCase cases[] = {
        {"12", 12},
        {" 2.5 ", 2.5},
        {"+3", 3},
        {"-.5", -0.5},
        {"5.", 5},
        {".", 0},
        {"-.", -0.0L},
        {"1e3", 1000},
        {"2E-2", 0.02L},
        {"1E", 1},
        {"1e+", 1},
        {"-0", -0.0L},
        {"0e4999", 0},
        {"1e500", 1e500L},
        {"1e-500", 1e-500L},
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1,5", std::nullopt},
        {"1 000", std::nullopt},
        {"1.2.3", std::nullopt},
        {"\t7", std::nullopt},
        {"7\t", std::nullopt},
        {"0x1A", std::nullopt},
        {"$1A", std::nullopt},
        {"e5", std::nullopt},
        {"1e5000", std::nullopt},
        {"1e4999", std::nullopt},
        {"0e5000", std::nullopt}, // the exponent stops at 500 even where the value would not matter
        {"1e-5000", std::nullopt},
        {"1e0499", 1e499L},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const TFallbackCase& c : cases)
        ExpectFallback(c);
}

TEST(TextToFloat, JudgesTheDigitsAsOneIntegerWhereverTheSeparatorStands)
{
    TDecimalSeparator dot('.');
    const std::string manyDigits(5000, '1');
    const TFallbackCase cases[] = {
        // The integer of all digits passes the extended range, whatever the exponent says.
        {manyDigits, std::nullopt},
        {manyDigits.substr(0, 4000) + "." + manyDigits.substr(4000), std::nullopt},
        {manyDigits + "e-4999", std::nullopt},
        // A value below the extended range still counts, as zero.
        {"0." + std::string(5000, '0') + "1", 0},
        // The power of ten passes the extended range, the value does not.
        {"0." + std::string(100, '0') + "1" + std::string(4840, '0'), 1e-101L},
    };
    for (const TFallbackCase& c : cases)
        ExpectFallback(c, 1e-14L);
}

TEST(TextToFloat, LeavesNoOverflowFlagOfItsOwnBehind)
{
    TDecimalSeparator dot('.');
    const std::string manyDigits(5000, '9');
    // Each passes the extended range while it is read: as an integer of all its digits,
    // with the text rejected later or at its end, or once scaled by its exponent.
    const struct {
        const char* Shape;
        std::string Text;
    } cases[] = {
        {"5000 nines, a letter", manyDigits + "x"},
        {"5000 nines, two separators", manyDigits + ".5.5"},
        {"5000 nines, a space and a digit", manyDigits + " 1"},
        {"5000 nines", manyDigits},
        {"1e4999", "1e4999"},
    };
    for (const auto& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        long double value;
        EXPECT_FALSE(TextToFloat(c.Text, value)) << c.Shape;
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW)) << c.Shape;
    }
}

TEST(TextToFloat, ReadsTheDecimalSeparatorOfTheFormatSettings)
{
    TDecimalSeparator comma(',');
    const TFallbackCase cases[] = {
        {"1,5", 1.5},
        {",", 0},
        {"-,25e1", -2.5},
        {"1.5", std::nullopt},
        {"1,5,0", std::nullopt},
    };
    for (const TFallbackCase& c : cases)
        ExpectFallback(c);
}

}
