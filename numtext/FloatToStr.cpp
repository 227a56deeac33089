#include "numtext/NumText.h"

#include "platform/classes/FormatSettings.h"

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

    const char separator = FormatSettings.DecimalSeparator;
    std::string text;
    if (Value < 0)
        text += '-';
    if (decimalExponent > ShownDigits || decimalExponent < -3) {
        text += digits[0];
        if (count > 1) {
            text += separator;
            text.append(digits + 1, digits + count);
        }
        text += 'E';
        const int shownExponent = decimalExponent - 1;
        if (shownExponent < 0)
            text += '-';
        char exponentText[8];
        const auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, std::abs(shownExponent));
        text.append(exponentText, written.ptr);
    } else if (decimalExponent >= 1) {
        for (int k = 0; k < decimalExponent; ++k)
            text += k < count ? digits[k] : '0';
        if (count > decimalExponent) {
            text += separator;
            text.append(digits + decimalExponent, digits + count);
        }
    } else {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-decimalExponent), '0');
        text.append(digits, digits + count);
    }
    return text;
}
