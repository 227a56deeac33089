#include "platform/os/NumericLocale.h"
#include "tests/support/LocaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

void ExpectEntries(const TNumericLocale& expected)
{
    const TNumericLocale entries = ReadNumericLocale();
    EXPECT_EQ(entries.DecimalSeparator, expected.DecimalSeparator);
    EXPECT_EQ(entries.ThousandSeparator, expected.ThousandSeparator);
    EXPECT_EQ(entries.Grouping, expected.Grouping);
}

#ifdef _WIN32
// Windows writes groups of three that repeat as "3;0", which in the framework's form is a
// single size, the last one repeating. Wine gives the C locale en-US's entries.
const TNumericLocale CEntries = {".", ",", "\3"};
const TNumericLocale GermanEntries = {",", ".", "\3"};
#else
const TNumericLocale CEntries = {".", "", ""};
const TNumericLocale GermanEntries = {",", ".", "\3\3"};
#endif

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
    TLocaleEnvironment locale("xx_NOWHERE.UTF-8");
    ExpectEntries({"", "", ""});
}
#endif

}
