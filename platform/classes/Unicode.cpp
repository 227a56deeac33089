/*
 * Converts between UTF-8, UTF-16 and Windows-1252, one code point at a time. Both conversions to
 * UTF-8 go through AppendUtf8, which replaces values that UTF-8 cannot hold. Both readers of UTF-8
 * go through DecodeUtf8 and differ on malformed input: NextCodePoint reads the byte as
 * Windows-1252, Utf8ToUtf16 gives up on the text.
 */
#include "platform/classes/Unicode.h"

#include <algorithm>
#include <array>

namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their own code.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t AnsiCodePoint(unsigned char byte)
{
    // Outside this range a Windows-1252 byte equals its code point: 0xE9 stays U+00E9, while 0x80
    // becomes U+20AC.
    if (byte >= 0x80 && byte < 0xA0)
        return Cp1252High[byte - 0x80];
    return byte;
}

}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    // Utf16ToUtf8 relies on this replacement for its unpaired surrogates.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = 0xFFFD;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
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
        // The bound is tested before the next unit is read, so a high surrogate at the end of the
        // text falls through unpaired.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(text, unit);
    }
    return text;
}

// The caller must pass a position below text.size(), as the lead byte is read unchecked.
bool DecodeUtf8(std::string_view text, std::size_t& position, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length;
    char32_t code;
    // The smallest code point that needs this length; a lower result is an overlong form, such as
    // C0 80 for zero.
    char32_t least;
    if (lead < 0x80) {
        length = 1, code = lead, least = 0;
    } else if ((lead >> 5) == 0x6) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead >> 4) == 0xE) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead >> 3) == 0x1E) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    if (text.size() - position < length)
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[position + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    // Both outputs are set after the last check, which keeps position unchanged on failure.
    position += length;
    codePoint = code;
    return true;
}

char32_t NextCodePoint(std::string_view text, std::size_t& position)
{
    char32_t codePoint;
    if (DecodeUtf8(text, position, codePoint))
        return codePoint;
    // One byte is consumed even when malformed, so a caller's loop moves on.
    return AnsiCodePoint(static_cast<unsigned char>(text[position++]));
}

std::optional<std::size_t> Utf8ToUtf16(std::string_view text, std::span<char16_t> out)
{
    std::size_t written = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        char32_t code;
        // On failure out may already hold the units converted so far.
        if (!DecodeUtf8(text, position, code))
            return std::nullopt;
        // Four bytes of UTF-8 give two units and shorter sequences one, so text.size() units
        // suffice and out is not checked here.
        if (code >= 0x10000) {
            code -= 0x10000;
            out[written++] = static_cast<char16_t>(0xD800 + (code >> 10));
            out[written++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out[written++] = static_cast<char16_t>(code);
        }
    }
    return written;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
