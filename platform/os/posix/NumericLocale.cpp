#include "platform/os/NumericLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace {

// The C and POSIX locales describe no user's format. Windows has no such locale: a user
// who chose none has en-US's entries, and so the program reads numbers alike on both.
bool IsPortableLocale(std::string_view name)
{
    return name == "POSIX" || name == "C" || name.starts_with("C.");
}

}

TNumericLocale ReadNumericLocale()
{
    TNumericLocale entries;
    locale_t user = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return entries;
    auto entry = [user](nl_item item) {
        const char* text = nl_langinfo_l(item, user);
        return std::string(text != nullptr ? text : "");
    };
    if (IsPortableLocale(entry(_NL_LOCALE_NAME(LC_NUMERIC)))) {
        entries = {".", ",", "$"};
    } else {
        // The currency entry starts with where the symbol stands, which is not part of it.
        std::string currency = entry(CRNCYSTR);
        entries = {entry(RADIXCHAR), entry(THOUSEP), currency.empty() ? currency : currency.substr(1)};
    }
    freelocale(user);
    return entries;
}
