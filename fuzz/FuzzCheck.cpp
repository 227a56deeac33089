/*
 * Prints a broken property and its input to stderr, then aborts; quotes and backslashes are
 * escaped too, so the input's end cannot be mistaken.
 */
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

void Violated(std::string_view property, std::string_view input)
{
    std::fprintf(stderr, "property violated: %.*s\ninput: \"", static_cast<int>(property.size()), property.data());
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", byte);
    }
    std::fputs("\"\n", stderr);
    std::abort();
}
