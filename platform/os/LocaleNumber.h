#pragma once

#include <string_view>

// How reading a number of the user's locale ended.
enum class TLocaleNumber { Read, NotANumber, Overflow };

// Text as a number of the user's locale: on Windows by the system's own conversion
// (oleaut32's VarR8FromStr), elsewhere by the framework's reader of the same grammar:
// blanks around the number, a sign before or after it or parentheses around it, the
// locale's currency string before or after it, digits with the locale's thousands
// separators anywhere after the first digit, its decimal separator and an exponent, or a
// hexadecimal (&H) or octal (&O) integer. A number beyond the double range is Overflow,
// one below it zero. Value is written on Read only.
TLocaleNumber ReadLocaleNumber(std::u16string_view text, double& value);

// The user's locale read again for ReadLocaleNumber, after a settings change.
void RereadNumberLocale();
