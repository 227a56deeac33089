/*
 * Compares what ReadNumericLocale returns with fixed entries, each test setting its locale through
 * TLocaleEnvironment before the shared helper reads.
 */
#include "platform/os/NumericLocale.h"
#include "tests/support/LocaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

void ExpectEntries(const TNumericLocale& expected)
{
    const TNumericLocale entries = ReadNumericLocale();
    EXPECT_EQ(entries.DecimalSeparator, expected.DecimalSeparator);
    EXPECT_EQ(entries.ThousandSeparator, expected.ThousandSeparator);
    EXPECT_EQ(entries.CurrencyString, expected.CurrencyString);
}

// Windows has no C locale: Wine gives it en-US's entries, and so does the framework.
const TNumericLocale CEntries = {".", ",", "$"};
// The separators are those of CEntries swapped, so entries left over from the other locale would
// show.
const TNumericLocale GermanEntries = {",", ".", "\xE2\x82\xAC"};

TEST(ReadNumericLocale, GivesTheEntriesOfTheCLocale)
{
    TLocaleEnvironment locale("C.UTF-8");
    ExpectEntries(CEntries);
}

TEST(ReadNumericLocale, GivesTheEntriesOfTheGermanLocale)
{
    TLocaleEnvironment locale("de_DE.UTF-8");
    ExpectEntries(GermanEntries);
}

#ifndef _WIN32
TEST(ReadNumericLocale, GivesNoEntriesForAnUnknownLocale)
{
    // An unknown name has to give three empty strings, not the entries of the C locale.
    TLocaleEnvironment locale("xx_NOWHERE.UTF-8");
    ExpectEntries({"", "", ""});
}
#endif

}
