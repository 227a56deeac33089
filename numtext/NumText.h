#pragma once

#include <string>
#include <string_view>

// The fallback grammar: spaces, an optional sign, digits with at most one decimal separator
// (FormatSettings.DecimalSeparator) and at least one digit or separator, an optional
// exponent ("E" in either case, optional sign, digits; none stands for 0), spaces. The
// value is formed in extended precision; false when the text does not match or the value
// passes the extended range. Never allocates.
bool TextToFloat(std::string_view Text, long double& Value);

// The locale-aware stage (VarR8FromStr on the UTF-16 text), then the fallback grammar.
// When both reject the text, raises the variant error of the first stage's result code:
// EVariantTypeCastError for a text that is not a number, EVariantOverflowError for one
// beyond the double range.
long double TextToNumber(std::string_view Text);

// Running plus, or times, the text's number, rounded to double. Raises the errors of
// TextToNumber, and EOverflow when the number or the result passes the double range:
// an infinity is never returned.
double AddText(double Running, std::string_view Text);
double MultiplyText(double Running, std::string_view Text);

// General format with 15 significant digits and FormatSettings.DecimalSeparator:
// "0" for either zero, scientific form below 0.0001 and from 1E15 on.
std::string FloatToStr(double Value);
