#pragma once

#include <string>

// The process-wide number format settings, read from the user's locale (LC_NUMERIC).
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
};

// Read when the program starts; the conversions take their separators from here alone.
extern TFormatSettings FormatSettings;

// Reads the settings from the user's locale again: "." and "," stand in for an entry
// that is not a single byte. VarR8FromStr's view of the locale is read again with them.
void GetFormatSettings();

// The user's LC_NUMERIC entries as the locale gives them (UTF-8), read from the
// environment rather than from the process locale, which the toolkit may have set, or
// not, by the time this runs. Empty entries when the locale cannot be loaded.
struct TNumericLocale {
    std::string DecimalSeparator;
    std::string ThousandSeparator;
    std::string Grouping;
};
TNumericLocale ReadNumericLocale();
