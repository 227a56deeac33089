#pragma once

#include <string>

// The user's number format entries as the operating system gives them, in UTF-8, read
// from the user's settings rather than from the process locale, which the toolkit may
// have set, or not, by the time this runs.
struct TNumericLocale {
    std::string DecimalSeparator;
    std::string ThousandSeparator;
    // The locale's currency symbol ("$", "zł").
    std::string CurrencyString;
};

// Empty entries when the user's settings cannot be read.
TNumericLocale ReadNumericLocale();
