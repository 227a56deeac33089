#pragma once

#include <string>

// The user's number format entries as the operating system gives them, in UTF-8, read
// from the user's settings rather than from the process locale, which the toolkit may
// have set, or not, by the time this runs.
struct TNumericLocale {
    std::string DecimalSeparator;
    std::string ThousandSeparator;
    // Group sizes from the rightmost group on, one byte each: the last size repeats,
    // CHAR_MAX ends the grouping, and an empty text groups nothing.
    std::string Grouping;
};

// Empty entries when the user's settings cannot be read.
TNumericLocale ReadNumericLocale();
