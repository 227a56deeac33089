/*
 * Checks which decimal and thousand separators FormatSettings holds once a TLocaleEnvironment has
 * named a locale: C, German or one that does not exist. The locale object is built before
 * FormatSettings is read, because the expected characters depend on it.
 */
#include "platform/classes/FormatSettings.h"
#include "tests/support/LocaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The C locale has no thousands separator: the single-byte rule falls back to ",".
TEST(FormatSettings, ReadsTheSeparatorsOfTheCLocale)
{
    TLocaleEnvironment locale("C.UTF-8");
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings.ThousandSeparator, ',');
}

TEST(FormatSettings, ReadsTheSeparatorsOfTheGermanLocale)
{
    TLocaleEnvironment locale("de_DE.UTF-8");
    EXPECT_EQ(FormatSettings.DecimalSeparator, ',') << "de_DE.UTF-8 is not installed (scripts/setup-deps generates it)";
    EXPECT_EQ(FormatSettings.ThousandSeparator, '.');
}

#ifndef _WIN32
TEST(FormatSettings, AnUnknownLocaleKeepsTheDefaults)
{
    // Both expected values are those of the C locale.
    TLocaleEnvironment locale("xx_NOWHERE.UTF-8");
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings.ThousandSeparator, ',');
}
#endif

}
