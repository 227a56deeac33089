#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
// Windows fixes the user locale when the process starts (under Wine it follows LC_ALL),
// so a test of a locale runs in a process started under it: CTest starts the test program
// once per locale with that locale's tests. Run under another locale, the test fails.
class TLocaleOfTheTest {
public:
    explicit TLocaleOfTheTest(std::string_view locale)
    {
        const char* started = std::getenv("LC_ALL");
        if (started == nullptr || locale != started)
            ADD_FAILURE() << "the test needs LC_ALL=" << locale << ", the process was started under "
                          << (started != nullptr ? started : "no LC_ALL");
    }
};
#else
#include "tests/support/LocaleEnvironment.h"

// Elsewhere the test switches the process to the locale itself.
using TLocaleOfTheTest = TLocaleEnvironment;
#endif
