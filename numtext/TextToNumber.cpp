#include "numtext/NumText.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/FormatSettings.h"
#include "platform/classes/Unicode.h"
#include "platform/classes/Variants.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace {

// Powers of ten that an extended value holds exactly; the rest come from powl.
constexpr std::array<long double, 28> ExactPowersOfTen = [] {
    std::array<long double, 28> powers{};
    long double power = 1;
    for (long double& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

long double PowerOfTen(long long exponent)
{
    if (exponent < static_cast<long long>(ExactPowersOfTen.size()))
        return ExactPowersOfTen[static_cast<std::size_t>(exponent)];
    return std::pow(10.0L, static_cast<long double>(exponent));
}

// Digits times ten to Power, rounded once. Dividing by a positive power rounds more
// exactly than multiplying by a negative one.
long double Scale(long double digits, long long power)
{
    constexpr long long largestPower = 4932;
    if (digits == 0)
        return 0;
    if (power >= 0)
        return digits * PowerOfTen(power);
    // 10^-power may pass the extended range while the quotient does not.
    if (power < -largestPower) {
        digits /= PowerOfTen(largestPower);
        power += largestPower;
    }
    return digits / PowerOfTen(-power);
}

// An overflow, once turned into an error, leaves no pending flag behind.
[[noreturn]] void RaiseOverflow()
{
    std::feclearexcept(FE_OVERFLOW);
    throw EOverflow("Floating point overflow");
}

// A value past the extended range rejects the text; the overflow that showed it is the
// parser's own and leaves no flag behind.
bool RejectOverflow()
{
    std::feclearexcept(FE_OVERFLOW);
    return false;
}

double ToDouble(long double value)
{
    const double result = static_cast<double>(value);
    if (std::isinf(result))
        RaiseOverflow();
    return result;
}

}

bool TextToFloat(std::string_view Text, long double& Value)
{
    const char separator = FormatSettings.DecimalSeparator;
    const std::size_t n = Text.size();
    std::size_t i = 0;
    auto atDigit = [&] { return i < n && Text[i] >= '0' && Text[i] <= '9'; };
    auto digit = [&] { return Text[i] - '0'; };

    while (i < n && Text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (Text[i] == '+' || Text[i] == '-'))
        negative = Text[i++] == '-';

    const std::size_t numberStart = i;
    long double digits = 0;
    for (; atDigit(); ++i)
        digits = digits * 10 + digit();
    long long fractionDigits = 0;
    if (i < n && Text[i] == separator) {
        for (++i; atDigit(); ++i, ++fractionDigits)
            digits = digits * 10 + digit();
    }
    if (i == numberStart)
        return false;
    // An integer of all digits past the extended range rejects the text whatever follows;
    // deciding here, the rejections further on leave no overflow flag behind either.
    if (std::isinf(digits))
        return RejectOverflow();

    long long exponent = 0;
    if (i < n && (Text[i] == 'e' || Text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (Text[i] == '+' || Text[i] == '-'))
            exponentNegative = Text[i++] == '-';
        // The exponent stops growing at 500; a digit left over then fails the end test.
        for (; exponent < 500 && atDigit(); ++i)
            exponent = exponent * 10 + digit();
        if (exponentNegative)
            exponent = -exponent;
    }

    while (i < n && Text[i] == ' ')
        ++i;
    if (i != n)
        return false;

    const long double value = Scale(digits, exponent - fractionDigits);
    if (std::isinf(value))
        return RejectOverflow();
    Value = negative ? -value : value;
    return true;
}

long double TextToNumber(std::string_view Text)
{
    // A UTF-16 text has at most as many units as its UTF-8 form has bytes; short texts,
    // the usual ones, are converted on the stack.
    char16_t small[64];
    std::u16string large;
    const std::span<char16_t> wide = Text.size() <= std::size(small) ? std::span<char16_t>(small)
                                                                     : (large.resize(Text.size()), std::span<char16_t>(large));
    // ASCII, the usual text, is its own UTF-16: widened in one pass that also tells
    // whether any byte was not ASCII, and only then decoded.
    unsigned bytes = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(Text[i]);
        wide[i] = byte;
        bytes |= byte;
    }
    const std::optional<std::size_t> length = bytes < 0x80 ? Text.size() : Utf8ToUtf16(Text, wide);
    double number = 0;
    const HRESULT result = length ? VarR8FromStr(std::u16string_view(wide.data(), *length), LOCALE_USER_DEFAULT, 0, number)
                                  : DISP_E_TYPEMISMATCH;
    if (result != S_OK) {
        long double fallback;
        if (TextToFloat(Text, fallback))
            return fallback;
        VarResultCheck(result, "String", "Double");
    }
    return number;
}

double AddText(double Running, std::string_view Text)
{
    const double number = ToDouble(TextToNumber(Text));
    return ToDouble(static_cast<long double>(Running) + number);
}

double MultiplyText(double Running, std::string_view Text)
{
    const double number = ToDouble(TextToNumber(Text));
    return ToDouble(static_cast<long double>(Running) * number);
}
