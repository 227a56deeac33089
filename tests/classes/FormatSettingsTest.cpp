#include "platform/classes/FormatSettings.h"
#include "tests/support/LocaleEnvironment.h"

#include <gtest/gtest.h>

#include <locale.h>

namespace {

bool LocaleInstalled(const char* name)
{
    locale_t probe = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (probe == static_cast<locale_t>(nullptr))
        return false;
    freelocale(probe);
    return true;
}

TEST(FormatSettings, ReadsSeparatorsFromTheUsersLocale)
{
    struct TCase {
        const char* Locale;
        char Decimal;
        char Thousand;
    };
    // The C locale has no thousands separator: the single-byte rule falls back to ",".
    for (const TCase& c : {TCase{"C", '.', ','}, TCase{"de_DE.UTF-8", ',', '.'}}) {
        if (!LocaleInstalled(c.Locale)) {
            ADD_FAILURE() << c.Locale << " is not installed (scripts/setup-deps generates it)";
            continue;
        }
        TLocaleEnvironment environment(c.Locale);
        EXPECT_EQ(FormatSettings.DecimalSeparator, c.Decimal) << c.Locale;
        EXPECT_EQ(FormatSettings.ThousandSeparator, c.Thousand) << c.Locale;
    }
}

TEST(FormatSettings, AnUnknownLocaleKeepsTheDefaults)
{
    TLocaleEnvironment environment("xx_NOWHERE.UTF-8");
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings.ThousandSeparator, ',');
}

}
