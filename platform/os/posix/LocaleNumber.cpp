#include "platform/os/LocaleNumber.h"

#include "platform/os/NumericLocale.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cuchar>
#include <cwchar>
#include <locale.h>
#include <string>
#include <system_error>

namespace {

struct TNumberLocale {
    std::u16string DecimalSeparator = u".";
    // Empty when the locale groups no digits; then no thousands separator is accepted.
    std::u16string ThousandSeparator;
    // Group sizes from the rightmost group on, as TNumericLocale gives them: the last size
    // repeats, CHAR_MAX ends the grouping.
    std::string Grouping;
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
    freelocale(user);
    settings.Grouping = entries.Grouping;
    if (settings.Grouping.empty() || settings.ThousandSeparator == settings.DecimalSeparator)
        settings.ThousandSeparator.clear();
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

// The size the locale wants for the group at Index, counted from the right; 0 when the
// grouping has ended before it. The last size given repeats.
std::size_t GroupSize(std::string_view grouping, std::size_t index)
{
    for (std::size_t i = 0; i < grouping.size(); ++i) {
        const char size = grouping[i];
        if (size <= 0 || size == CHAR_MAX)
            return 0;
        if (i == index || i + 1 == grouping.size())
            return static_cast<std::size_t>(size);
    }
    return 0;
}

// Integer is digits with single thousands separators between them; the groups must have
// the locale's sizes, except the leftmost, which may be shorter.
bool GroupsFit(std::u16string_view integer, const TNumberLocale& locale)
{
    const std::u16string_view separator = locale.ThousandSeparator;
    if (separator.empty() || integer.find(separator) == std::u16string_view::npos)
        return true;
    std::size_t index = 0;
    while (true) {
        std::size_t start = integer.rfind(separator);
        std::size_t digits = start == std::u16string_view::npos ? integer.size() : integer.size() - start - separator.size();
        std::size_t wanted = GroupSize(locale.Grouping, index);
        if (start == std::u16string_view::npos)
            return wanted == 0 || digits <= wanted;
        if (digits != wanted)
            return false;
        integer = integer.substr(0, start);
        ++index;
    }
}

// The parts of a text that matched the grammar, as views into it.
struct TNumberParts {
    bool Negative = false;
    std::u16string_view Integer;  // digits and thousands separators
    std::u16string_view Fraction; // digits
    bool ExponentNegative = false;
    std::u16string_view Exponent; // digits; empty when there is no exponent
};

bool Split(std::u16string_view text, const TNumberLocale& locale, TNumberParts& parts)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto startsWith = [&](std::u16string_view s) { return !s.empty() && text.substr(i, s.size()) == s; };
    auto takeDigits = [&] {
        std::size_t start = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        parts.Negative = text[i++] == u'-';

    std::size_t integerStart = i;
    takeDigits();
    // A separator belongs to the number only between digits: "1 " with a space as the
    // thousands separator is 1 and a trailing blank.
    while (i > integerStart && startsWith(locale.ThousandSeparator) && i + locale.ThousandSeparator.size() < n
           && IsDigit(text[i + locale.ThousandSeparator.size()])) {
        i += locale.ThousandSeparator.size();
        takeDigits();
    }
    parts.Integer = text.substr(integerStart, i - integerStart);

    if (startsWith(locale.DecimalSeparator)) {
        i += locale.DecimalSeparator.size();
        parts.Fraction = takeDigits();
    }
    if (parts.Integer.empty() && parts.Fraction.empty())
        return false;

    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            parts.ExponentNegative = text[i++] == u'-';
        parts.Exponent = takeDigits();
        if (parts.Exponent.empty())
            return false;
    }

    while (i < n && text[i] == u' ')
        ++i;
    return i == n && GroupsFit(parts.Integer, locale);
}

// Whether a number whose double conversion was out of range is large (overflow) rather
// than small (underflow): its decimal exponent, counted from the first nonzero digit,
// is at least zero. Only its sign matters, so the exponent saturates.
bool IsLarge(const TNumberParts& parts)
{
    constexpr long long limit = 1'000'000'000;
    long long exponent = 0;
    for (char16_t c : parts.Exponent)
        exponent = std::min(limit, exponent * 10 + (c - u'0'));
    if (parts.ExponentNegative)
        exponent = -exponent;
    long long integerDigits = 0;
    for (char16_t c : parts.Integer)
        if (IsDigit(c) && (integerDigits > 0 || c != u'0'))
            ++integerDigits;
    if (integerDigits > 0)
        return exponent + integerDigits - 1 >= 0;
    std::size_t firstNonzero = parts.Fraction.find_first_not_of(u'0');
    return exponent - static_cast<long long>(firstNonzero) - 1 >= 0;
}

}

TLocaleNumber ReadLocaleNumber(std::u16string_view text, double& value)
{
    TNumberParts parts;
    if (!Split(text, UserLocale(), parts))
        return TLocaleNumber::NotANumber;

    // std::from_chars gives the nearest double whatever the process locale; it reads the
    // number rewritten in its own notation. Short texts, the usual ones, stay on the stack.
    const std::size_t length = parts.Integer.size() + parts.Fraction.size() + parts.Exponent.size() + 5;
    char small[128];
    std::string large;
    char* const begin = length <= sizeof small ? small : (large.resize(length), large.data());
    char* out = begin;
    if (parts.Negative)
        *out++ = '-';
    *out++ = '0';
    for (char16_t c : parts.Integer)
        if (IsDigit(c))
            *out++ = static_cast<char>(c);
    *out++ = '.';
    for (char16_t c : parts.Fraction)
        *out++ = static_cast<char>(c);
    if (!parts.Exponent.empty()) {
        *out++ = 'e';
        if (parts.ExponentNegative)
            *out++ = '-';
        for (char16_t c : parts.Exponent)
            *out++ = static_cast<char>(c);
    }

    double read = 0;
    const auto [end, error] = std::from_chars(begin, out, read);
    if (error == std::errc::result_out_of_range) {
        if (IsLarge(parts))
            return TLocaleNumber::Overflow;
        read = parts.Negative ? -0.0 : 0.0;
    } else if (error != std::errc() || end != out) {
        return TLocaleNumber::NotANumber;
    }
    value = read;
    return TLocaleNumber::Read;
}

void RereadNumberLocale()
{
    UserLocale() = ReadNumberLocale();
}
