#include "platform/classes/FormatSettings.h"

#include "platform/classes/Variants.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace {

char SingleByte(const char* entry, char fallback)
{
    return entry != nullptr && std::strlen(entry) == 1 ? entry[0] : fallback;
}

// Asks the user's locale itself rather than the process locale, which the toolkit may
// have set, or not, by the time this runs.
TFormatSettings ReadFormatSettings()
{
    TFormatSettings settings;
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return settings;
    settings.DecimalSeparator = SingleByte(nl_langinfo_l(RADIXCHAR, user), '.');
    settings.ThousandSeparator = SingleByte(nl_langinfo_l(THOUSEP, user), ',');
    freelocale(user);
    return settings;
}

}

TFormatSettings FormatSettings = ReadFormatSettings();

void GetFormatSettings()
{
    FormatSettings = ReadFormatSettings();
    GetVarLocaleSettings();
}
