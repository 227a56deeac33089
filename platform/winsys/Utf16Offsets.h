#pragma once

#include <cstddef>
#include <string_view>

// An edit's positions cross the window-system interface as byte offsets into its UTF-8
// text; the systems' edits count UTF-16 units. A position inside a character, in either
// count, stands for its start.
std::size_t Utf16Index(std::u16string_view text, std::size_t utf8Offset);
std::size_t Utf8Offset(std::u16string_view text, std::size_t utf16Index);
