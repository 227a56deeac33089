#include "platform/os/LocaleNumber.h"

#include <windows.h>
#include <oleauto.h>

#include <cfenv>
#include <cmath>
#include <string>

TLocaleNumber ReadLocaleNumber(std::u16string_view text, double& value)
{
    // The system reads a text up to its first null, which would be another text than this.
    if (text.find(u'\0') != std::u16string_view::npos)
        return TLocaleNumber::NotANumber;
    std::wstring terminated(text.begin(), text.end());
    double read = 0;
    // The system leaves the floating-point flags of its arithmetic raised (overflow for
    // an infinity); the caller's flags are its own, so they are put back.
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    const HRESULT result = VarR8FromStr(terminated.data(), LOCALE_USER_DEFAULT, 0, &read);
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    switch (result) {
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
