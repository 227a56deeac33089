#include "platform/os/NumericLocale.h"
#include "platform/os/win32/WideText.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace {

std::wstring UserLocaleEntry(LCTYPE entry)
{
    const int size = GetLocaleInfoW(LOCALE_USER_DEFAULT, entry, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    const int written = GetLocaleInfoW(LOCALE_USER_DEFAULT, entry, text.data(), size);
    text.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
    return text;
}

// Windows writes the group sizes as "3;2;0": a final 0 makes the size before it repeat,
// and without it the grouping ends after the last size, which is the other way round
// from the one-byte-per-size form the framework reads.
std::string GroupSizes(std::wstring_view windowsForm)
{
    std::string sizes;
    bool repeats = false;
    std::size_t start = 0;
    while (start <= windowsForm.size()) {
        std::size_t end = windowsForm.find(L';', start);
        if (end == std::wstring_view::npos)
            end = windowsForm.size();
        int size = 0;
        for (wchar_t digit : windowsForm.substr(start, end - start))
            if (digit >= L'0' && digit <= L'9')
                size = std::min(size * 10 + (digit - L'0'), CHAR_MAX - 1);
        if (size == 0) {
            repeats = end == windowsForm.size();
            break;
        }
        sizes += static_cast<char>(size);
        start = end + 1;
    }
    if (!sizes.empty() && !repeats)
        sizes += static_cast<char>(CHAR_MAX);
    return sizes;
}

}

TNumericLocale ReadNumericLocale()
{
    return {
        Utf8FromWide(UserLocaleEntry(LOCALE_SDECIMAL)),
        Utf8FromWide(UserLocaleEntry(LOCALE_STHOUSAND)),
        GroupSizes(UserLocaleEntry(LOCALE_SGROUPING)),
    };
}
