#include "platform/classes/Filer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their own code.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t AnsiCodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return Cp1252High[byte - 0x80];
    return byte;
}

}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = 0xFFFD;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string text;
    text.reserve(ansi.size());
    for (char c : ansi)
        AppendUtf8(text, AnsiCodePoint(static_cast<unsigned char>(c)));
    return text;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string text;
    text.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(text, unit);
    }
    return text;
}

char32_t NextCodePoint(std::string_view text, std::size_t& position)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(position);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 1) {
        ++position;
        return lead;
    }
    if (length == 0 || position + static_cast<std::size_t>(length) > text.size()) {
        ++position;
        return AnsiCodePoint(lead);
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(position + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++position;
            return AnsiCodePoint(lead);
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[static_cast<std::size_t>(length)] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++position;
        return AnsiCodePoint(lead);
    }
    position += static_cast<std::size_t>(length);
    return codePoint;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

long double ExtendedToFloat(const TExtendedBytes& bytes)
{
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[static_cast<std::size_t>(i)];
    int signAndExponent = bytes[8] | (bytes[9] << 8);
    bool negative = (signAndExponent & 0x8000) != 0;
    int exponent = signAndExponent & 0x7FFF;
    long double value;
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                     : std::numeric_limits<long double>::quiet_NaN();
    else
        value = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    return negative ? -value : value;
}

TExtendedBytes FloatToExtended(long double value)
{
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool negative = std::signbit(value);
    if (std::isnan(value)) {
        mantissa = 0xC000000000000000u;
        exponent = 0x7FFF;
    } else if (std::isinf(value)) {
        mantissa = 0x8000000000000000u;
        exponent = 0x7FFF;
    } else if (value != 0) {
        int e = 0;
        long double fraction = std::frexp(std::fabs(value), &e);
        exponent = e - 1 + 16383;
        if (exponent <= 0) {
            mantissa = static_cast<std::uint64_t>(std::ldexp(std::fabs(value), 16383 - 1 + 63));
            exponent = 0;
        } else {
            mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        }
    }
    TExtendedBytes bytes{};
    for (std::size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    int signAndExponent = exponent | (negative ? 0x8000 : 0);
    bytes[8] = static_cast<std::uint8_t>(signAndExponent);
    bytes[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
    return bytes;
}
