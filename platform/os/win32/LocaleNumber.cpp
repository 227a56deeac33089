#include "platform/os/LocaleNumber.h"

#include <windows.h>
#include <oleauto.h>

#include <cmath>
#include <string>

TLocaleNumber ReadLocaleNumber(std::u16string_view text, double& value)
{
    // The system reads a text up to its first null, which would be another text than this.
    if (text.find(u'\0') != std::u16string_view::npos)
        return TLocaleNumber::NotANumber;
    std::wstring terminated(text.begin(), text.end());
    double read = 0;
    switch (VarR8FromStr(terminated.data(), LOCALE_USER_DEFAULT, 0, &read)) {
    case S_OK:
        // Wine reads a long enough integer part as an infinity instead of failing.
        if (!std::isfinite(read))
            return TLocaleNumber::Overflow;
        value = read;
        return TLocaleNumber::Read;
    case DISP_E_OVERFLOW:
        return TLocaleNumber::Overflow;
    default:
        return TLocaleNumber::NotANumber;
    }
}

// The system reads the user's settings on every conversion.
void RereadNumberLocale() {}
