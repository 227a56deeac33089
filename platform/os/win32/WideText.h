#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system's UTF-16 text as the UTF-8 the framework keeps inside.
std::string Utf8FromWide(std::wstring_view text);

// The framework's UTF-8 text as the system's UTF-16; what is not UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// The same, or nothing when text is not UTF-8: for a text whose change would name
// something else, such as a file or a program's argument.
std::optional<std::wstring> WideFromStrictUtf8(std::string_view text);
