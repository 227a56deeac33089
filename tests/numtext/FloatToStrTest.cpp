/*
 * Checks FloatToStr against fixed texts, against TextToFloat reading its output back, and against
 * a decimal rounding worked out separately. For the last, ReadDecimal takes the written text apart
 * and TwiceRounded starts from the double's exact digits; both end in Trimmed, so that only digits
 * and exponent are compared, not layout or sign. The tests set the decimal separator first,
 * because FloatToStr takes it from the format settings. The random generators have fixed seeds, so
 * a failure repeats.
 */
#include "numtext/NumText.h"
#include "tests/numtext/NumberSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <ostream>
#include <string>
#include <vector>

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
        // Zeros count only once a nonzero digit has come: "0.00120" gives 3, "100" gives 3 and "0"
        // gives 0.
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
        // Random bits spread the values over all binary exponents, subnormals included; the
        // infinities and NaNs among them are skipped without being counted.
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


// A number as 0.Digits times 10^Exponent, its digits without leading or trailing zeros.
struct TDecimal {
    std::string Digits;
    int Exponent = 0;
    bool operator==(const TDecimal&) const = default;
};

void PrintTo(const TDecimal& decimal, std::ostream* out)
{
    *out << "0." << decimal.Digits << "E" << decimal.Exponent;
}

TDecimal Trimmed(std::string digits, int exponent)
{
    // Needs a nonzero digit: with zeros alone, first would be npos and substr would throw. Each
    // leading zero dropped lowers the exponent by one, so "0001" with 1 becomes "1" with -2, which
    // is 0.001.
    const std::size_t first = digits.find_first_not_of('0');
    digits = digits.substr(first, digits.find_last_not_of('0') - first + 1);
    return {digits, exponent - static_cast<int>(first)};
}

// What a FloatToStr text with "." for its separator says.
TDecimal ReadDecimal(const std::string& text)
{
    const std::size_t e = text.find('E');
    // Without an "E", e is npos, and the length is still large enough to take the rest of the
    // text.
    const std::string mantissa = text.substr(text[0] == '-' ? 1 : 0, e - (text[0] == '-' ? 1 : 0));
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::string digits = mantissa.substr(0, point) + (point < mantissa.size() ? mantissa.substr(point + 1) : "");
    // The digits before the separator give the exponent: "100" has 3 and reads as 0.1E3, "1.5E-7"
    // has 1 - 7 = -6 and reads as 0.15E-6.
    return Trimmed(digits, static_cast<int>(point) + (e == std::string::npos ? 0 : std::stoi(text.substr(e + 1))));
}

// Adds one to the decimal digits, carrying; true when the carry passes the first digit.
bool Increment(std::string& digits)
{
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    // Only nines get here, now all zeros: "999" became "000" and leaves as "100". The length
    // stays, and the caller raises the exponent for the lost place.
    digits.insert(0, "1");
    digits.pop_back();
    return true;
}

// The value's every digit (a double has at most 767 significant ones), rounded to 18 to
// nearest with ties to even, then to 15 half up.
TDecimal TwiceRounded(double value)
{
    char text[800];
    // 781 digits hold any double exactly, and with point and exponent they still fit the buffer.
    const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 780).ptr;
    const std::string all(static_cast<const char*>(text), end);
    const std::size_t e = all.find('e');
    const std::string exact = all.substr(0, 1) + all.substr(2, e - 2);
    // One more than the scientific exponent, since the point moves before the first digit.
    int exponent = std::stoi(all.substr(e + 1)) + 1;
    std::string digits = exact.substr(0, 18);
    const char next = exact[18];
    // Tells an exact tie at the 19th digit from a value just above it.
    const bool beyond = exact.find_first_not_of('0', 19) != std::string::npos;
    if (next > '5' || (next == '5' && (beyond || (digits.back() - '0') % 2 == 1)))
        exponent += Increment(digits) ? 1 : 0;
    // Looks at the 16th digit after the first rounding: 16th to 19th digits of 4997 become 500 and
    // round up here, where rounding once would go down.
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up)
        exponent += Increment(digits) ? 1 : 0;
    return Trimmed(digits, exponent);
}

// Doubles on either side of a point half way between two 15-digit numbers, where the
// 18-digit step decides, and doubles of every magnitude.
TEST(FloatToStr, GivesTheExactDigitsRoundedTo18ThenTo15)
{
    TDecimalSeparator dot('.');
    std::mt19937_64 random(20251226);
    std::vector<double> values;
    for (int k = 0; k < 20000; ++k) {
        // Fifteen digits and a final 5, scaled by 10 to the power of -323 to 306. The largest pass
        // the double range and are dropped below.
        const std::string halfway = std::to_string(100000000000000 + random() % 900000000000000) + "5e" +
                                    std::to_string(static_cast<int>(random() % 630) - 323);
        double value = 0;
        std::from_chars(halfway.data(), halfway.data() + halfway.size(), value);
        if (value == 0 || !std::isfinite(value))
            continue;
        double below = value;
        double above = value;
        // Takes the starting value and three neighbours on each side, the upper ones negated so
        // that both signs are written.
        for (int step = 0; step < 4; ++step) {
            values.insert(values.end(), {below, -above});
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
        }
    }
    // The loop above adds at most 160000 values, so at least 100000 random ones follow. Zero stays
    // out because Trimmed cannot take it.
    while (values.size() < 260000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value) && value != 0)
            values.push_back(value);
    }
    for (const double value : values) {
        const std::string text = FloatToStr(value);
        ASSERT_EQ(ReadDecimal(text), TwiceRounded(value)) << std::hexfloat << value << " written " << text;
    }
}

}
