#pragma once

#include <string_view>

// The scale factors the environment gives the toolkit (QT_SCALE_FACTOR, and per screen
// QT_SCREEN_SCALE_FACTORS). One the toolkit cannot use is dropped, with one line on
// standard error naming it, and the program runs at scale 1: the toolkit would otherwise
// show no window (0), crash painting (a negative factor) or make a window larger than
// the screen.

// Before the toolkit starts: drops a factor that is not a positive number.
void DropMalformedScaleFactors(std::string_view program);

// Once it runs: whether the factors leave every screen the room of the smallest desktop
// the platform's windows are laid out for, 800x600 device-independent pixels. If not,
// drops them and returns false: the toolkit is to be started again.
bool ScaleFactorsFitTheScreens(std::string_view program);
