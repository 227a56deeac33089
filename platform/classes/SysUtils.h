#pragma once

#include <string>
#include <string_view>

// Equal texts with ASCII letter case ignored, as the platform compares identifiers.
bool SameText(std::string_view a, std::string_view b);
// The text with its ASCII letters upper-cased and every other byte as it stands: the
// process locale plays no part (in Turkish, 'i' upper-cases to a letter outside ASCII).
std::string UpperCase(std::string_view text);

// An ASCII letter or underscore: what an identifier starts with.
bool IsIdentStart(char c);
// An ASCII decimal digit, whatever the locale.
bool IsDigit(char c);
// A letter or underscore, then letters, digits and underscores.
bool IsValidIdent(std::string_view text);
