#include "platform/os/NumericLocale.h"

#include <langinfo.h>
#include <locale.h>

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
