/*
 * Converts 8-bit text to UTF-8 through iconv, in one call with a buffer sized beforehand.
 */
#include "platform/os/CodePage.h"

#include <cerrno>
#include <iconv.h>

unsigned SystemAnsiCodePage()
{
    return 1252;
}

std::optional<std::string> CodePageToUtf8(std::string_view bytes, unsigned codePage)
{
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t converter = iconv_open("UTF-8", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // UTF-8 needs at most four bytes a character, so three input bytes get 16. The unused tail is
    // cut off below, leaving empty input empty.
    std::string result(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = result.data();
    std::size_t outLeft = result.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1))
        return std::nullopt;
    result.resize(result.size() - outLeft);
    return result;
}
