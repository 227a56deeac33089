/*
 * Converts between UTF-8 and UTF-16, asking the system twice: once without a buffer for the
 * length, once to fill a string of that size. Both conversions to wide text go through Converted,
 * whose flags decide whether malformed UTF-8 is replaced or refused.
 */
#include "platform/os/win32/WideText.h"

#include <windows.h>

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int wideLength = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, result.data(), length, nullptr, nullptr);
    return result;
}

namespace {

// Nothing when flags make the system refuse the text; the system's error stays the last.
std::optional<std::wstring> Converted(std::string_view text, DWORD flags)
{
    // The system fails on a length of zero, which would make an empty text look refused.
    if (text.empty())
        return std::wstring();
    const int narrowLength = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, flags, text.data(), narrowLength, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, flags, text.data(), narrowLength, result.data(), length);
    return result;
}

}

std::wstring WideFromUtf8(std::string_view text)
{
    return Converted(text, 0).value_or(std::wstring());
}

std::optional<std::wstring> WideFromStrictUtf8(std::string_view text)
{
    return Converted(text, MB_ERR_INVALID_CHARS);
}
