/*
 * Checks that TextToFloat leaves the allocation count unchanged for accepted, rejected and
 * out-of-range texts, some of them thousands of digits long.
 */
#include "numtext/NumText.h"
#include "tests/numtext/NumberSettings.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextToFloat, NeverAllocates)
{
    TDecimalSeparator dot('.');
    const std::vector<std::string> texts = {
        "12", " 2.5 ", "-.5", "1e500", "1e5000", "abc", "", std::string(6000, '7'),
        "0." + std::string(5000, '0') + "1", "1." + std::string(3000, '5') + "e-200",
    };
    for (const std::string& text : texts) {
        long double value;
        // Taken after the texts are built, so that only the call lies between the counts.
        const std::size_t before = AllocationCount();
        TextToFloat(text, value);
        EXPECT_EQ(AllocationCount(), before) << text.substr(0, 20);
    }
}

}
