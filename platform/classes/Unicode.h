#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Texts are UTF-8 in the program; stored forms may hold them in the platform's ANSI code
// page (Windows-1252) or in UTF-16, and VarR8FromStr reads UTF-16.

std::string AnsiToUtf8(std::string_view ansi);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
void AppendUtf8(std::string& text, char32_t codePoint);
bool IsAscii(std::string_view text);

// The code point of the well-formed UTF-8 sequence at position, which moves past it;
// false, with position unchanged, for anything else (overlong forms, surrogates, values
// above U+10FFFF, cut-off sequences).
bool DecodeUtf8(std::string_view text, std::size_t& position, char32_t& codePoint);
// The code point at position, which moves past it; a byte that starts no well-formed
// UTF-8 sequence is taken for the Windows-1252 character it would be.
char32_t NextCodePoint(std::string_view text, std::size_t& position);
// Text as UTF-16 into out, which must hold text.size() units: the number of units
// written, or std::nullopt for a text that is not well-formed UTF-8.
std::optional<std::size_t> Utf8ToUtf16(std::string_view text, std::span<char16_t> out);
