#include "platform/classes/Exceptions.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"
#include "tests/classes/StreamedComponents.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any bytes go to the form reader and to the converters, with and without the resource header. The platform's errors are the
// expected answer to a bad form; anything else escaping, a crash, a leak or a read out of
// bounds is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        TMemoryStream input(bytes);
        TStreamedForm form(nullptr);
        TReader(input).ReadRootComponent(form);
    } catch (const Exception&) {
    }
    try {
        TMemoryStream input(bytes);
        TMemoryStream output;
        ObjectBinaryToText(input, output);
    } catch (const Exception&) {
    }
    try {
        TMemoryStream input(bytes);
        TMemoryStream output;
        ObjectResourceToText(input, output);
    } catch (const Exception&) {
    }
    // A text is read as UTF-8, or else in the system's code page or another one.
    for (unsigned codePage : {0u, 1251u}) {
        try {
            TMemoryStream input(bytes);
            TMemoryStream output;
            ObjectTextToResource(input, output, codePage);
        } catch (const Exception&) {
        }
    }
    return 0;
}
