/*
 * Reads the user's decimal separator, thousands separator and currency symbol from the system's
 * settings as UTF-8.
 */
#include "platform/os/NumericLocale.h"
#include "platform/os/win32/WideText.h"

#include <windows.h>

namespace {

std::wstring UserLocaleEntry(LCTYPE entry)
{
    const int size = GetLocaleInfoW(LOCALE_USER_DEFAULT, entry, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    const int written = GetLocaleInfoW(LOCALE_USER_DEFAULT, entry, text.data(), size);
    // written counts the terminating null: "." comes back as 2 and keeps 1 character. A failed
    // read leaves the text empty.
    text.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
    return text;
}

}

TNumericLocale ReadNumericLocale()
{
    return {
        Utf8FromWide(UserLocaleEntry(LOCALE_SDECIMAL)),
        Utf8FromWide(UserLocaleEntry(LOCALE_STHOUSAND)),
        Utf8FromWide(UserLocaleEntry(LOCALE_SCURRENCY)),
    };
}
