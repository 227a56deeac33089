/*
 * Translates positions between UTF-8 bytes and UTF-16 units by walking the text from its start and
 * adding up the size of each code point in both counts. A position past the end gives the text's
 * full length.
 */
#include "platform/winsys/Utf16Offsets.h"

#include <utility>

namespace {

std::size_t Utf8Length(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

// The code point at index and the number of UTF-16 units it takes.
std::pair<char32_t, std::size_t> CodePointAt(std::u16string_view text, std::size_t index)
{
    const char16_t unit = text[index];
    // A surrogate without its partner counts as one unit and three bytes.
    if (IsHighSurrogate(unit) && index + 1 < text.size() && IsLowSurrogate(text[index + 1]))
        return {0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[index + 1]} - 0xDC00), 2};
    return {unit, 1};
}

}

std::size_t Utf16Index(std::u16string_view text, std::size_t utf8Offset)
{
    std::size_t index = 0;
    for (std::size_t bytes = 0; index < text.size();) {
        const auto [codePoint, units] = CodePointAt(text, index);
        bytes += Utf8Length(codePoint);
        // In "a€b" offset 2 falls inside the euro sign: bytes goes from 1 to 4, and index stays 1.
        if (bytes > utf8Offset)
            break;
        index += units;
    }
    return index;
}

std::size_t Utf8Offset(std::u16string_view text, std::size_t utf16Index)
{
    std::size_t bytes = 0;
    for (std::size_t index = 0; index < text.size();) {
        const auto [codePoint, units] = CodePointAt(text, index);
        index += units;
        // Index 1 inside a surrogate pair stops here, before the pair's four bytes are added.
        if (index > utf16Index)
            break;
        bytes += Utf8Length(codePoint);
    }
    return bytes;
}
