/*
 * Checks the environment's scale factors in two passes, removing those that fail and reporting
 * each on standard error. The first pass only parses text, so it needs no application object; the
 * second measures the screens of a running one. Both change the process environment, which is why
 * a toolkit already started has to be started again.
 */
#include "platform/winsys/qt/QtScaleFactors.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* FactorVariables[] = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"};
constexpr QSize SmallestDesktop(800, 600);

// As the toolkit reads a factor: a number in the C locale's form, here a finite
// positive one and nothing after it.
bool IsPositiveNumber(std::string_view text)
{
    // strtod needs a terminated string, which a view does not promise.
    const std::string number(text);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    return !number.empty() && end == number.c_str() + number.size() && std::isfinite(value) && value > 0;
}

// QT_SCREEN_SCALE_FACTORS is a list, separated by ';' or ',', of factors in the order of
// the screens or of NAME=factor pairs.
bool IsUsable(std::string_view variable, std::string_view value)
{
    if (variable != "QT_SCREEN_SCALE_FACTORS")
        return IsPositiveNumber(value);
    for (;;) {
        const std::size_t separator = value.find_first_of(";,");
        std::string_view item = value.substr(0, separator);
        // "A=2;1.5" is checked as 2, then 1.5; a trailing separator leaves an empty item, which
        // fails.
        if (const std::size_t equals = item.find('='); equals != std::string_view::npos)
            item.remove_prefix(equals + 1);
        if (!IsPositiveNumber(item))
            return false;
        if (separator == std::string_view::npos)
            return true;
        value.remove_prefix(separator + 1);
    }
}

void Drop(std::string_view program, const char* variable, const char* value, const char* why)
{
    std::fprintf(stderr, "%.*s: ignoring %s=\"%s\": %s; starting at scale 1\n", static_cast<int>(program.size()),
                 program.data(), variable, value, why);
    // Comes after the message, because value points into the environment.
    unsetenv(variable);
}

}

void DropMalformedScaleFactors(std::string_view program)
{
    for (const char* variable : FactorVariables) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0' && !IsUsable(variable, value))
            Drop(program, variable, value, "not a positive number");
    }
}

bool ScaleFactorsFitTheScreens(std::string_view program)
{
    bool fit = true;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize room = screen->geometry().size();
        // Sizes are already divided by the ratio: 1280x720 at 2 leaves 640x360, too small. A small
        // screen at ratio 1 is not the factors' doing.
        if (screen->devicePixelRatio() > 1 && (room.width() < SmallestDesktop.width() || room.height() < SmallestDesktop.height()))
            fit = false;
    }
    bool dropped = false;
    for (const char* variable : FactorVariables) {
        const char* value = std::getenv(variable);
        // With neither variable set nothing is dropped, so a misfit still returns true and asks
        // for no restart.
        if (fit || value == nullptr || *value == '\0')
            continue;
        Drop(program, variable, value, "a window would not fit on the screen");
        dropped = true;
    }
    return !dropped;
}
