#include "numtext/NumText.h"

#include "platform/classes/FormatSettings.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int PreciseDigits = 18;
constexpr int ShownDigits = 15;

// The value is 0.Digits[0..Count) times 10^DecimalExponent.
struct TDigits {
    char Digits[PreciseDigits];
    int Count = 0;
    int DecimalExponent = 0;
};

// Reads what std::to_chars wrote in scientific form, d[.ddd...]e±x..., into digits.
void ReadScientific(const char* text, const char* end, TDigits& digits)
{
    const char* p = text;
    digits.Count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits.Digits[digits.Count++] = *p;
    const bool negative = p[1] == '-';
    int exponent = 0;
    for (p += 2; p != end; ++p)
        exponent = exponent * 10 + (*p - '0');
    digits.DecimalExponent = (negative ? -exponent : exponent) + 1;
}

// Adds one unit to the first count digits, carrying to the left; nines all through
// become a 1 one place higher.
void RoundUp(TDigits& digits, int count)
{
    int k = count - 1;
    while (k >= 0 && digits.Digits[k] == '9')
        digits.Digits[k--] = '0';
    if (k >= 0) {
        ++digits.Digits[k];
        digits.Count = count;
    } else {
        digits.Digits[0] = '1';
        digits.Count = 1;
        ++digits.DecimalExponent;
    }
}

// The value rounded to 18 significant digits by std::to_chars, which is exact and rounds
// to nearest, then to 15, half up. A double widens to extended exactly, so rounding the
// double itself gives the digits of its extended value.
void RoundedDigits(double magnitude, TDigits& digits)
{
    char scientific[32];
    const auto converted = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                         std::chars_format::scientific, PreciseDigits - 1);
    ReadScientific(scientific, converted.ptr, digits);
    if (digits.Digits[ShownDigits] >= '5')
        RoundUp(digits, ShownDigits);
    else
        digits.Count = ShownDigits;
}

// The powers of ten the extended type holds exactly (5^26 is below 2^64), and its nearest
// to every 27th from 10^-297.
constexpr long double ExactPowers[27] = {
    1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L,
    1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L,
    1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L,
};
constexpr long double StepPowers[24] = {
    1e-297L, 1e-270L, 1e-243L, 1e-216L, 1e-189L, 1e-162L, 1e-135L, 1e-108L,
    1e-81L, 1e-54L, 1e-27L, 1e0L, 1e27L, 1e54L, 1e81L, 1e108L,
    1e135L, 1e162L, 1e189L, 1e216L, 1e243L, 1e270L, 1e297L, 1e324L,
};

// The x87 unit rounds to 53 bits when told to (threads the Windows system starts are).
bool ExtendedArithmetic()
{
    volatile long double tiny = 0x1p-63L;
    return 1.0L + tiny != 1.0L;
}

// The same digits, faster, from the value scaled to 18 or 19 integer digits in extended
// arithmetic, three roundings of 2^-64 each away from exact: at most 1.7 units of the
// 19th digit. Rounding the 18-digit value half up to 15 digits goes up exactly when the
// value is at least 499.5 units of the 18th digit past the 15 digits below it. The scaled
// value's integer part tells, but within 3 units of that point, where false sends the
// value the slow way, as it does a value that is not normal.
bool ScaledDigits(double magnitude, TDigits& digits)
{
    if (!(std::numeric_limits<long double>::digits >= 64 && magnitude >= std::numeric_limits<double>::min() &&
          ExtendedArithmetic()))
        return false;
    // 10^E <= magnitude < 10^(E+2) for the binary exponent's decimal one E, so the scaled
    // value is below 2^64 whatever the error.
    const int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
    const int power = 17 - ((binaryExponent * 78913) >> 18);
    const int step = power + 297;
    const auto whole = static_cast<std::uint64_t>(magnitude * ExactPowers[step % 27] * StepPowers[step / 27]);
    if (whole < 100'000'000'000'000'000 || whole >= 10'000'000'000'000'000'000u)
        return false;
    const bool nineteen = whole >= 1'000'000'000'000'000'000;
    const std::uint64_t unit = nineteen ? 10'000 : 1'000;
    std::uint64_t shown = whole / unit;
    const std::uint64_t rest = whole - shown * unit;
    const std::uint64_t below = nineteen ? 4'992 : 496;
    const std::uint64_t above = nineteen ? 4'997 : 502;
    if (rest > below && rest < above)
        return false;
    digits.DecimalExponent = (nineteen ? 19 : 18) - power;
    if (rest >= above && ++shown == 1'000'000'000'000'000) {
        shown /= 10;
        ++digits.DecimalExponent;
    }
    std::to_chars(digits.Digits, digits.Digits + ShownDigits, shown);
    digits.Count = ShownDigits;
    return true;
}

}

std::string FloatToStr(double Value)
{
    if (Value == 0)
        return "0";
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value < 0 ? "-INF" : "INF";

    TDigits rounded;
    if (!ScaledDigits(std::fabs(Value), rounded))
        RoundedDigits(std::fabs(Value), rounded);
    const char* digits = rounded.Digits;
    int count = rounded.Count;
    const int decimalExponent = rounded.DecimalExponent;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    // At most a sign, 15 digits, three leading zeros, "0", the separator and "E-324".
    char text[32];
    char* out = text;
    auto append = [&](const char* begin, const char* end) { out = std::copy(begin, end, out); };
    const char separator = FormatSettings.DecimalSeparator;
    if (Value < 0)
        *out++ = '-';
    if (decimalExponent > ShownDigits || decimalExponent < -3) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = separator;
            append(digits + 1, digits + count);
        }
        *out++ = 'E';
        const int shownExponent = decimalExponent - 1;
        if (shownExponent < 0)
            *out++ = '-';
        out = std::to_chars(out, text + sizeof text, std::abs(shownExponent)).ptr;
    } else if (decimalExponent >= 1) {
        for (int k = 0; k < decimalExponent; ++k)
            *out++ = k < count ? digits[k] : '0';
        if (count > decimalExponent) {
            *out++ = separator;
            append(digits + decimalExponent, digits + count);
        }
    } else {
        *out++ = '0';
        *out++ = separator;
        out = std::fill_n(out, -decimalExponent, '0');
        append(digits, digits + count);
    }
    return std::string(text, out);
}
