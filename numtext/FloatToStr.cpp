#include "numtext/NumText.h"

#include "platform/classes/FormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int PreciseDigits = 18;
constexpr int ShownDigits = 15;

}

std::string FloatToStr(double Value)
{
    if (Value == 0)
        return "0";
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value < 0 ? "-INF" : "INF";

    // The value rounded to 18 significant digits by std::to_chars, which is exact and
    // rounds to nearest. A double widens to extended exactly, so rounding the double itself
    // gives the digits of its extended value, faster than the long double overload.
    char scientific[32];
    const auto converted = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(Value),
                                         std::chars_format::scientific, PreciseDigits - 1);
    // scientific holds d.ddddddddddddddddde±x...
    char digits[PreciseDigits];
    digits[0] = scientific[0];
    for (int k = 1; k < PreciseDigits; ++k)
        digits[k] = scientific[k + 1];
    const char* e = scientific + PreciseDigits + 2;
    const bool exponentNegative = *e == '-';
    int exponent = 0;
    for (const char* p = e + 1; p != converted.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    // D: the value is 0.d1d2... times 10^D.
    int decimalExponent = (exponentNegative ? -exponent : exponent) + 1;

    // Rounding the 18 digits to 15, half up, carrying to the left.
    int count = ShownDigits;
    if (digits[ShownDigits] >= '5') {
        int k = ShownDigits - 1;
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits[0] = '1';
            count = 1;
            ++decimalExponent;
        }
    }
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
