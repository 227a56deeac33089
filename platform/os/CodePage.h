#pragma once

#include <optional>
#include <string>
#include <string_view>

// 8-bit texts in a Windows code page (1252, 1251...).

// The system's ANSI code page; 1252 where the system has none.
unsigned SystemAnsiCodePage();

// Bytes in the code page as UTF-8; nothing when the system knows no such code page or the
// bytes are not text in it.
std::optional<std::string> CodePageToUtf8(std::string_view bytes, unsigned codePage);
