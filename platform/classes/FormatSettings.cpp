/*
 * Fills the process-wide separators during static initialisation and again on request, when the
 * variant conversions' view of the locale is refreshed in the same call.
 */
#include "platform/classes/FormatSettings.h"

#include "platform/classes/Variants.h"
#include "platform/os/NumericLocale.h"

namespace {

// An empty entry takes the fallback as well.
char SingleByte(const std::string& entry, char fallback)
{
    return entry.size() == 1 ? entry[0] : fallback;
}

TFormatSettings ReadFormatSettings()
{
    const TNumericLocale locale = ReadNumericLocale();
    return {SingleByte(locale.DecimalSeparator, '.'), SingleByte(locale.ThousandSeparator, ',')};
}

}

TFormatSettings FormatSettings = ReadFormatSettings();

void GetFormatSettings()
{
    FormatSettings = ReadFormatSettings();
    GetVarLocaleSettings();
}
