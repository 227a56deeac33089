#pragma once

#include "platform/classes/FormatSettings.h"

// Sets the decimal separator of the format settings alone, as a settings change would.
class TDecimalSeparator {
public:
    explicit TDecimalSeparator(char separator) { FormatSettings.DecimalSeparator = separator; }
    ~TDecimalSeparator() { FormatSettings.DecimalSeparator = FOld; }
    TDecimalSeparator(const TDecimalSeparator&) = delete;
    TDecimalSeparator& operator=(const TDecimalSeparator&) = delete;

private:
    char FOld = FormatSettings.DecimalSeparator;
};
