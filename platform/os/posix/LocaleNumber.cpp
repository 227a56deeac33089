#include "platform/os/LocaleNumber.h"

#include "platform/os/NumericLocale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cuchar>
#include <cwchar>
#include <locale.h>
#include <string>
#include <system_error>

namespace {

struct TNumberLocale {
    std::u16string DecimalSeparator = u".";
    // Empty when the locale has none; then no thousands separator is accepted.
    std::u16string ThousandSeparator;
    // The separator is a space of one kind: the user types another kind as well, and
    // systems disagree on the one a locale has (fr_FR: U+202F here, U+00A0 on Windows).
    bool SpaceSeparator = false;
    std::u16string CurrencyString;
};

// The locale's entries are in its own character set; an entry that does not decode
// stays unused.
std::u16string DecodeEntry(const std::string& entry, locale_t user)
{
    const locale_t previous = uselocale(user);
    std::u16string result;
    std::mbstate_t state{};
    const char* next = entry.data();
    const char* const end = next + entry.size();
    while (next < end) {
        char16_t unit = 0;
        const std::size_t used = std::mbrtoc16(&unit, next, static_cast<std::size_t>(end - next), &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            result.clear();
            break;
        }
        result += unit;
        if (used != static_cast<std::size_t>(-3))
            next += used == 0 ? 1 : used;
    }
    uselocale(previous);
    return result;
}

bool IsSpaceKind(char16_t c)
{
    return c == u' ' || c == u'\u00A0' || c == u'\u202F';
}

TNumberLocale ReadNumberLocale()
{
    const TNumericLocale entries = ReadNumericLocale();
    TNumberLocale settings;
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return settings;
    std::u16string decimal = DecodeEntry(entries.DecimalSeparator, user);
    if (!decimal.empty())
        settings.DecimalSeparator = decimal;
    settings.ThousandSeparator = DecodeEntry(entries.ThousandSeparator, user);
    settings.CurrencyString = DecodeEntry(entries.CurrencyString, user);
    freelocale(user);
    if (settings.ThousandSeparator == settings.DecimalSeparator)
        settings.ThousandSeparator.clear();
    settings.SpaceSeparator = settings.ThousandSeparator.size() == 1 && IsSpaceKind(settings.ThousandSeparator[0]);
    return settings;
}

// Reading the locale costs far more than a conversion, so it is read once and again
// only on RereadNumberLocale.
TNumberLocale& UserLocale()
{
    static TNumberLocale locale = ReadNumberLocale();
    return locale;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// What the system skips around a number.
bool IsBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0';
}

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> ExactPowersOfTen = [] {
    std::array<double, 23> powers{};
    double power = 1;
    for (double& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The grammar of the system's reading with all its standard options: blanks around the
// number; a sign before or after it, or parentheses around it for a negative one; the
// currency string before or after it; blanks between these and the number; digits with
// thousands separators anywhere after the first digit, the decimal separator and an
// exponent; or a hexadecimal (&H) or octal (&O) integer up to 2^31 - 1 instead of the
// digits, without the currency string.
class TReader {
public:
    TReader(std::u16string_view text, const TNumberLocale& locale) : FText(text), FLocale(locale) {}

    TLocaleNumber Read(double& value)
    {
        if (!Affixes(true))
            return TLocaleNumber::NotANumber;
        // An amount of money is no hexadecimal or octal integer.
        const bool integer = At(u'&') && FAt + 1 < FText.size() && !FCurrency;
        const TLocaleNumber read = integer ? ReadInteger() : ReadDecimal();
        if (integer)
            FCurrency = true;
        if (read == TLocaleNumber::NotANumber || !Affixes(false) || FAt != FText.size() || FOpen != FClosed)
            return TLocaleNumber::NotANumber;
        if (read == TLocaleNumber::Overflow)
            return read;
        value = FNegative ? -FValue : FValue;
        return TLocaleNumber::Read;
    }

private:
    bool At(char16_t c) const { return FAt < FText.size() && FText[FAt] == c; }
    // The first unit decides most tests, and the whole of a one-unit separator.
    bool AtText(std::u16string_view s) const
    {
        return FAt < FText.size() && !s.empty() && FText[FAt] == s[0]
               && (s.size() == 1 || FText.substr(FAt, s.size()) == s);
    }
    bool AtDigit() const { return FAt < FText.size() && IsDigit(FText[FAt]); }

    // The length of the thousands separator at the reading position; 0 for none.
    std::size_t AtThousandSeparator() const
    {
        if (FLocale.SpaceSeparator)
            return FAt < FText.size() && IsSpaceKind(FText[FAt]) ? 1 : 0;
        return AtText(FLocale.ThousandSeparator) ? FLocale.ThousandSeparator.size() : 0;
    }

    // The sign, the parentheses and the currency string before the number (Leading) or
    // after it, each once, in any order, with blanks around them. A minus sign or the
    // parentheses, or both, make the number negative.
    bool Affixes(bool leading)
    {
        if (FAt == FText.size())
            return true;
        for (;;) {
            while (FAt < FText.size() && IsBlank(FText[FAt]))
                ++FAt;
            if (AtDigit())
                return true;
            if ((At(u'+') || At(u'-')) && !FSigned) {
                FSigned = true;
                FNegative = FNegative || At(u'-');
                ++FAt;
            } else if (leading && At(u'(') && !FOpen) {
                FOpen = true;
                FNegative = true;
                ++FAt;
            } else if (!leading && At(u')') && FOpen && !FClosed) {
                FClosed = true;
                ++FAt;
            } else if (AtText(FLocale.CurrencyString) && !FCurrency) {
                FCurrency = true;
                FAt += FLocale.CurrencyString.size();
            } else {
                return true;
            }
        }
    }

    // &H or &O and digits of that base: a 32-bit signed integer.
    TLocaleNumber ReadInteger()
    {
        const char16_t kind = FText[FAt + 1];
        unsigned base = 0;
        if (kind == u'h' || kind == u'H')
            base = 16;
        else if (kind == u'o' || kind == u'O')
            base = 8;
        else
            return TLocaleNumber::NotANumber;
        FAt += 2;
        std::uint64_t integer = 0;
        std::size_t digits = 0;
        for (; FAt < FText.size(); ++FAt, ++digits) {
            const char16_t c = FText[FAt];
            unsigned digit = 0;
            if (IsDigit(c))
                digit = c - u'0';
            else if (base == 16 && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (base == 16 && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                break;
            if (digit >= base)
                return TLocaleNumber::NotANumber;
            integer = std::min<std::uint64_t>(integer * base + digit, std::uint64_t{1} << 32);
        }
        if (digits == 0)
            return TLocaleNumber::NotANumber;
        FValue = static_cast<double>(integer);
        return integer > 0x7FFFFFFF ? TLocaleNumber::Overflow : TLocaleNumber::Read;
    }

    TLocaleNumber ReadDecimal()
    {
        const std::size_t start = FAt;
        // Up to 19 digits, leading zeros among them, are kept exactly; a digit past them
        // shifts the decimal exponent, and a nonzero one sends the number to the slow
        // path, which reads every digit.
        std::uint64_t mantissa = 0;
        int kept = 0;
        bool dropped = false;
        long long shift = 0;
        bool anyDigit = false;
        auto digits = [&]<bool Fraction>() {
            while (FAt < FText.size()) {
                const unsigned digit = static_cast<unsigned>(FText[FAt]) - u'0';
                if (digit > 9) {
                    const std::size_t separator = anyDigit ? AtThousandSeparator() : 0;
                    if (separator == 0)
                        return;
                    FAt += separator;
                    continue;
                }
                anyDigit = true;
                if (kept < 19) {
                    mantissa = mantissa * 10 + digit;
                    ++kept;
                    if constexpr (Fraction)
                        --shift;
                } else {
                    dropped = dropped || digit != 0;
                    if constexpr (!Fraction)
                        ++shift;
                }
                ++FAt;
            }
        };
        digits.template operator()<false>();
        if (AtText(FLocale.DecimalSeparator)) {
            FAt += FLocale.DecimalSeparator.size();
            digits.template operator()<true>();
        }
        if (!anyDigit)
            return TLocaleNumber::NotANumber;
        const std::size_t mantissaEnd = FAt;

        long long exponent = 0;
        if (At(u'e') || At(u'E')) {
            ++FAt;
            bool exponentNegative = false;
            if (At(u'+') || At(u'-'))
                exponentNegative = FText[FAt++] == u'-';
            if (!AtDigit())
                return TLocaleNumber::NotANumber;
            // Only whether it passes the double range matters past this size.
            constexpr long long limit = 1'000'000'000;
            for (; AtDigit(); ++FAt)
                exponent = std::min(limit, exponent * 10 + (FText[FAt] - u'0'));
            if (exponentNegative)
                exponent = -exponent;
        }

        const long long power = shift + exponent;
        // Both factors exact, the one product or quotient is the nearest double.
        if (!dropped && mantissa < (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
            const double m = static_cast<double>(mantissa);
            FValue = power < 0 ? m / ExactPowersOfTen[static_cast<std::size_t>(-power)]
                               : m * ExactPowersOfTen[static_cast<std::size_t>(power)];
            return TLocaleNumber::Read;
        }
        if (!dropped && mantissa == 0) {
            FValue = 0;
            return TLocaleNumber::Read;
        }
        return ReadLong(start, mantissaEnd, exponent);
    }

    // The mantissa between Start and End rewritten in std::from_chars's notation, which
    // gives the nearest double whatever the process locale. Short texts, the usual ones,
    // stay on the stack.
    TLocaleNumber ReadLong(std::size_t start, std::size_t end, long long exponent)
    {
        const std::size_t length = end - start + 24;
        char small[128];
        std::string longer;
        char* const begin = length <= sizeof small ? small : (longer.resize(length), longer.data());
        char* out = begin;
        *out++ = '0';
        bool fraction = false;
        // Where the first nonzero digit stands tells an overflow from an underflow: the
        // value is about 0.d times ten to the power of magnitude.
        bool significant = false;
        long long magnitude = exponent;
        for (std::size_t i = start; i < end;) {
            if (IsDigit(FText[i])) {
                significant = significant || FText[i] != u'0';
                if (!fraction && significant)
                    ++magnitude;
                else if (fraction && !significant)
                    --magnitude;
                *out++ = static_cast<char>(FText[i++]);
            } else if (!fraction && FText.substr(i, FLocale.DecimalSeparator.size()) == FLocale.DecimalSeparator) {
                fraction = true;
                *out++ = '.';
                i += FLocale.DecimalSeparator.size();
            } else {
                ++i; // a thousands separator, or a unit of a longer one
            }
        }
        *out++ = 'e';
        out = std::to_chars(out, begin + length, exponent).ptr;
        const auto [stop, error] = std::from_chars(begin, out, FValue);
        if (error == std::errc::result_out_of_range) {
            if (magnitude > 0)
                return TLocaleNumber::Overflow;
            FValue = 0;
        } else if (error != std::errc() || stop != out) {
            return TLocaleNumber::NotANumber;
        }
        return TLocaleNumber::Read;
    }

    std::u16string_view FText;
    const TNumberLocale& FLocale;
    std::size_t FAt = 0;
    bool FSigned = false;
    bool FNegative = false;
    bool FOpen = false;
    bool FClosed = false;
    bool FCurrency = false;
    double FValue = 0;
};

}

TLocaleNumber ReadLocaleNumber(std::u16string_view text, double& value)
{
    return TReader(text, UserLocale()).Read(value);
}

void RereadNumberLocale()
{
    UserLocale() = ReadNumberLocale();
}
