/*
 * Names the system's ANSI code page and turns bytes of a given code page into UTF-8 by way of
 * UTF-16.
 */
#include "platform/os/CodePage.h"
#include "platform/os/win32/WideText.h"

#include <windows.h>

unsigned SystemAnsiCodePage()
{
    return GetACP();
}

std::optional<std::string> CodePageToUtf8(std::string_view bytes, unsigned codePage)
{
    if (bytes.empty())
        return std::string();
    const int narrowLength = static_cast<int>(bytes.size());
    // With no buffer the call only counts the wide characters needed; zero means failure here,
    // since empty input has already returned.
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), narrowLength, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), narrowLength, wide.data(), length);
    return Utf8FromWide(wide);
}
