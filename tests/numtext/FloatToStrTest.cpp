#include "numtext/NumText.h"
#include "tests/numtext/NumberSettings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

struct TCase {
    double Value;
    const char* Text;
};

TEST(FloatToStr, WritesTheGeneralFormatWithFifteenDigits)
{
    TDecimalSeparator dot('.');
    const TCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {100, "100"},
        {12345.678, "12345.678"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {9.999999999999999, "10"},
        {0.001, "0.001"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000123456789012345678, "0.000123456789012346"},
        {1.5e-7, "1.5E-7"},
        {-1.5e-7, "-1.5E-7"},
        {999999999999999, "999999999999999"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {-std::numeric_limits<double>::min(), "-2.2250738585072E-308"},
        {5e200, "5E200"},
        {0.5, "0.5"},
        {123.000000000001, "123.000000000001"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FloatToStr(c.Value), c.Text) << c.Text;
}

TEST(FloatToStr, WritesTheDecimalSeparatorInForceAtTheCall)
{
    TDecimalSeparator comma(',');
    const TCase cases[] = {{1.5, "1,5"}, {0.001, "0,001"}, {1.5e-7, "1,5E-7"}, {1e20, "1E20"}, {100, "100"}};
    for (const TCase& c : cases)
        EXPECT_EQ(FloatToStr(c.Value), c.Text) << c.Text;
}

// The significant digits of a FloatToStr text: those before any exponent, without the
// leading zeros.
int SignificantDigits(const std::string& text)
{
    int count = 0;
    bool started = false;
    for (char c : text.substr(0, text.find('E'))) {
        if (c < '0' || c > '9')
            continue;
        started = started || c != '0';
        count += started ? 1 : 0;
    }
    return count;
}

TEST(FloatToStr, RoundTripsRandomDoublesWithinFifteenDigits)
{
    TDecimalSeparator dot('.');
    std::mt19937_64 random(20240611);
    int checked = 0;
    while (checked < 100000) {
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value))
            continue;
        ++checked;
        const std::string text = FloatToStr(value);
        ASSERT_EQ(text.find_first_not_of("-0123456789.E"), std::string::npos) << text;
        ASSERT_LE(SignificantDigits(text), 15) << text;
        long double back = 0;
        ASSERT_TRUE(TextToFloat(text, back)) << text;
        // Half a unit of the 15th digit, and a little for the 18-digit step before it.
        ASSERT_LE(std::fabs(back - value), std::fabs(static_cast<long double>(value)) * 5.01e-15L)
            << std::hexfloat << value << " written " << text;
    }
}

}
