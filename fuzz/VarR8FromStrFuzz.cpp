#include "fuzz/FuzzCheck.h"
#include "platform/classes/Unicode.h"
#include "platform/classes/Variants.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Any UTF-8 text, as an edit field holds it, through the locale-aware stage in the locale
// the environment chooses (LC_ALL, LC_NUMERIC, LANG). Only its three result codes may come
// back, a finite value with success, and the value untouched otherwise.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::u16string wide(text.size(), u'\0');
    const std::optional<std::size_t> length = Utf8ToUtf16(text, wide);
    if (!length)
        return -1; // the edit fields hold only well-formed text: not worth keeping
    wide.resize(*length);

    constexpr std::uint64_t untouched = 0x7ff8'dead'beef'0001; // a NaN no conversion gives
    double value = std::bit_cast<double>(untouched);
    const HRESULT result = VarR8FromStr(wide, LOCALE_USER_DEFAULT, 0, value);
    if (result == S_OK) {
        if (!std::isfinite(value))
            Violated("an infinity or a NaN with S_OK", text);
    } else if (result == DISP_E_TYPEMISMATCH || result == DISP_E_OVERFLOW) {
        if (std::bit_cast<std::uint64_t>(value) != untouched)
            Violated("the value written on a failure", text);
    } else {
        Violated("a result code other than S_OK, DISP_E_TYPEMISMATCH and DISP_E_OVERFLOW", text);
    }
    return 0;
}
