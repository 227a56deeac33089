#pragma once

// The process-wide number format settings, read from the user's locale.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
};

// Read when the program starts; the conversions take their separators from here alone.
extern TFormatSettings FormatSettings;

// Reads the settings from the user's locale again: "." and "," stand in for an entry
// that is not a single byte. VarR8FromStr's view of the locale is read again with them.
void GetFormatSettings();

