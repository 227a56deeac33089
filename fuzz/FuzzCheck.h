#pragma once

#include <string_view>

// A property that an input broke: writes which, and the input with its unprintable bytes
// escaped, then aborts, so that libFuzzer keeps the input and a seed replay fails.
[[noreturn]] void Violated(std::string_view property, std::string_view input);
