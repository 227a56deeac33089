#include "fuzz/FuzzCheck.h"
#include "numtext/NumText.h"
#include "platform/classes/FormatSettings.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The decimal exponent D of a finite nonzero value, 0.d1d2... times 10^D. The shortest
// form could round a value just below a power of ten up to it; every digit of a double
// (767 significant ones at the most) cannot.
int DecimalExponent(double value)
{
    char text[800];
    const auto converted = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 780);
    const char* e = std::find(text, converted.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), converted.ptr, exponent);
    return exponent + 1;
}

}

// The input's first eight bytes are the bits of a double (missing bytes are zero). Its text
// must be what the rules give for zeros, infinities and NaNs; any other value has at most 15
// significant digits and reads back within half a unit of its 15th digit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, std::min(size, sizeof bits));
    const double value = std::bit_cast<double>(bits);
    const std::string text = FloatToStr(value);
    char shortest[32];
    const std::string_view input(shortest, std::to_chars(shortest, shortest + sizeof shortest, value).ptr);
    auto violated = [&](const std::string& property) { Violated(property + ": " + text, input); };

    if (value == 0 || !std::isfinite(value)) {
        const char* expected = value == 0 ? "0" : std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
        if (text != expected)
            violated("a zero, infinity or NaN written otherwise");
        return 0;
    }

    // The text in the notation of the C locale: "." for the separator. strtold rather than
    // std::from_chars, which MinGW's library reads a long double with at double precision.
    std::string plain = text;
    std::replace(plain.begin(), plain.end(), FormatSettings.DecimalSeparator, '.');
    char* end = nullptr;
    errno = 0;
    const long double readBack = std::strtold(plain.c_str(), &end);
    if (errno == ERANGE || end != plain.data() + plain.size())
        violated("the text is not a number");
    if (std::signbit(readBack) != std::signbit(value))
        violated("the sign is lost");

    const std::string mantissa = plain.substr(0, plain.find('E'));
    std::string digits;
    std::copy_if(mantissa.begin(), mantissa.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    const std::size_t first = digits.find_first_not_of('0');
    const std::size_t last = digits.find_last_not_of('0');
    if (first == std::string::npos || last - first + 1 > 15)
        violated("more than 15 significant digits");

    // Half a unit of the 15th digit, widened by half a unit of the 18th, as the value is
    // rounded to 18 digits before it is rounded to 15, and by the error of reading back.
    const int exponent = DecimalExponent(value);
    const long double unit15 = std::pow(10.0L, exponent - 15);
    const long double bound = unit15 / 2 + unit15 / 2000 + std::fabs(static_cast<long double>(value)) * 0x1p-63L;
    if (std::fabs(readBack - static_cast<long double>(value)) > bound)
        violated("the text is more than half a unit of the 15th digit away from the value");
    return 0;
}
