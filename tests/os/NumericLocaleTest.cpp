#include "platform/os/NumericLocale.h"
#include "tests/support/LocaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadNumericLocale, GivesTheEntriesOfTheUsersLocale)
{
    struct TCase {
        const char* Locale;
        TNumericLocale Expected;
    };
    const TCase cases[] = {
        {"C", {".", "", ""}},
        {"de_DE.UTF-8", {",", ".", "\3\3"}},
        {"xx_NOWHERE.UTF-8", {"", "", ""}},
    };
    for (const TCase& c : cases) {
        TLocaleEnvironment environment(c.Locale);
        const TNumericLocale entries = ReadNumericLocale();
        EXPECT_EQ(entries.DecimalSeparator, c.Expected.DecimalSeparator) << c.Locale;
        EXPECT_EQ(entries.ThousandSeparator, c.Expected.ThousandSeparator) << c.Locale;
        EXPECT_EQ(entries.Grouping, c.Expected.Grouping) << c.Locale;
    }
}

}
