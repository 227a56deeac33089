#pragma once

#include <string_view>

// Equal texts with ASCII letter case ignored, as the platform compares identifiers.
bool SameText(std::string_view a, std::string_view b);

// A letter or underscore, then letters, digits and underscores.
bool IsValidIdent(std::string_view text);
