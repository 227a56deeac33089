#pragma once

#include "platform/classes/FormatSettings.h"

#include <cstdlib>
#include <optional>
#include <string>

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
