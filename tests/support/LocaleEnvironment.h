#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
// Windows fixes the user locale when the process starts (under Wine it follows LC_ALL),
// so a test of a locale runs in a process started under it: CTest starts the test program
// under C.UTF-8, and once more under each other locale with that locale's tests. Run
// under another locale, the test fails.
class TLocaleEnvironment {
public:
    explicit TLocaleEnvironment(const char* locale)
    {
        const char* started = std::getenv("LC_ALL");
        if (started == nullptr || std::string(locale) != started)
            ADD_FAILURE() << "the test needs LC_ALL=" << locale << ", the process was started under "
                          << (started != nullptr ? started : "no LC_ALL");
    }
    TLocaleEnvironment(const TLocaleEnvironment&) = delete;
    TLocaleEnvironment& operator=(const TLocaleEnvironment&) = delete;
};
#else
#include "platform/classes/FormatSettings.h"

// Puts the test under LC_ALL=Locale, with the format settings and VarR8FromStr's view of
// the locale read from it, and restores the environment and both views afterwards.
class TLocaleEnvironment {
public:
    explicit TLocaleEnvironment(const char* locale)
    {
        if (const char* old = std::getenv("LC_ALL"))
            FOld = old;
        setenv("LC_ALL", locale, 1);
        GetFormatSettings();
    }
    ~TLocaleEnvironment()
    {
        if (FOld)
            setenv("LC_ALL", FOld->c_str(), 1);
        else
            unsetenv("LC_ALL");
        GetFormatSettings();
    }
    TLocaleEnvironment(const TLocaleEnvironment&) = delete;
    TLocaleEnvironment& operator=(const TLocaleEnvironment&) = delete;

private:
    std::optional<std::string> FOld;
};
#endif
