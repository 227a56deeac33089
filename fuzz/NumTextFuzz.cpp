#include "fuzz/FuzzCheck.h"
#include "numtext/NumText.h"
#include "platform/classes/Exceptions.h"

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

namespace {

struct TError {
    std::string_view ClassName;
    std::string_view Message;
};

constexpr TError TypeCastError{"EVariantTypeCastError", "Could not convert variant of type (String) into type (Double)"};
constexpr TError VariantOverflowError{"EVariantOverflowError", "Overflow while converting variant of type (String) into type (Double)"};
constexpr TError Overflow{"EOverflow", "Floating point overflow"};

bool IsOneOf(const Exception& error, std::initializer_list<TError> allowed)
{
    for (const TError& e : allowed)
        if (error.ClassName() == e.ClassName && error.Message() == e.Message)
            return true;
    return false;
}

// Running values an aggregate can hold: the ordinary ones and the edges of the double range.
constexpr double RunningValues[] = {
    0,
    -0.0,
    1,
    -2.5,
    0.1,
    1e200,
    -1e-300,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
};

void CheckStep(double (*step)(double, std::string_view), const std::string& name, double running, std::string_view text)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
        if (!std::isfinite(step(running, text)))
            Violated(name + " returned an infinity or a NaN", text);
    } catch (const Exception& error) {
        if (!IsOneOf(error, {TypeCastError, VariantOverflowError, Overflow}))
            Violated(name + " raised " + std::string(error.ClassName()) + ": " + error.Message(), text);
    }
    if (std::fetestexcept(FE_OVERFLOW))
        Violated(name + " left the overflow flag pending", text);
}

}

// Any bytes as the text of an edit field, through both parsers and both combining steps.
// An infinity or a NaN, an error that no rule names, an overflow flag left pending, a
// crash or a sanitizer report is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    long double fallback = 0;
    const bool fallbackAccepts = TextToFloat(text, fallback);
    if (fallbackAccepts && !std::isfinite(fallback))
        Violated("TextToFloat gave an infinity or a NaN", text);

    bool isNumber = true;
    try {
        if (!std::isfinite(TextToNumber(text)))
            Violated("TextToNumber gave an infinity or a NaN", text);
    } catch (const Exception& error) {
        isNumber = false;
        if (fallbackAccepts)
            Violated("TextToNumber raised although the fallback grammar accepts the text", text);
        if (!IsOneOf(error, {TypeCastError, VariantOverflowError}))
            Violated("TextToNumber raised " + std::string(error.ClassName()) + ": " + error.Message(), text);
    }

    // A text that is no number fails both steps before the running value is used, so one
    // running value does for it; most inputs are such texts, and each error costs.
    for (const double running : RunningValues) {
        CheckStep(AddText, "AddText", running, text);
        CheckStep(MultiplyText, "MultiplyText", running, text);
        if (!isNumber)
            break;
    }
    return 0;
}
