#pragma once

#include <string_view>

// How reading a number of the user's locale ended.
enum class TLocaleNumber { Read, NotANumber, Overflow };

// Text as a number of the user's locale: on Windows by the system's own conversion
// (oleaut32's VarR8FromStr), elsewhere by the framework's reader, which accepts spaces, a
// sign, digits grouped where the locale's grouping puts the thousands separator (all
// groups or none), the decimal separator with more digits, an exponent and spaces, and
// nothing else. A number beyond the double range is Overflow, one below it zero. Value
// is written on Read only.
TLocaleNumber ReadLocaleNumber(std::u16string_view text, double& value);

// The user's locale read again for ReadLocaleNumber, after a settings change.
void RereadNumberLocale();
