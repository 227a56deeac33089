#pragma once

#include <string>
#include <string_view>

// The system's UTF-16 text as the UTF-8 the framework keeps inside.
std::string Utf8FromWide(std::wstring_view text);

// The framework's UTF-8 text as the system's UTF-16.
std::wstring WideFromUtf8(std::string_view text);
