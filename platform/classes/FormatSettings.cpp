#include "platform/classes/FormatSettings.h"

#include "platform/classes/Variants.h"

#include <langinfo.h>
#include <locale.h>

namespace {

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

TNumericLocale ReadNumericLocale()
{
    TNumericLocale entries;
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return entries;
    auto entry = [user](nl_item item) {
        const char* text = nl_langinfo_l(item, user);
        return std::string(text != nullptr ? text : "");
    };
    entries = {entry(RADIXCHAR), entry(THOUSEP), entry(GROUPING)};
    freelocale(user);
    return entries;
}

TFormatSettings FormatSettings = ReadFormatSettings();

void GetFormatSettings()
{
    FormatSettings = ReadFormatSettings();
    GetVarLocaleSettings();
}
