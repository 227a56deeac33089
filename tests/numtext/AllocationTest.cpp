#include "numtext/NumText.h"
#include "tests/numtext/NumberSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

std::size_t Allocations = 0;

}

// Kept out of line: inlined, they show GCC a malloc() freed by operator delete.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    ++Allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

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
        const std::size_t before = Allocations;
        TextToFloat(text, value);
        EXPECT_EQ(Allocations, before) << text.substr(0, 20);
    }
}

}
