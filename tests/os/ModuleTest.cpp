/*
 * Checks the reported path of the running program and the turning of code addresses into offsets
 * from the load address, with two small functions as addresses known to lie in this program.
 */
#include "platform/os/Module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

int First()
{
    return 1;
}

int Second()
{
    return 2;
}

const char* Code(int (*function)())
{
    return reinterpret_cast<const char*>(function);
}

TEST(ModuleFileName, IsTheRunningProgram)
{
    const std::filesystem::path path(ModuleFileName());
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.stem(), "os_tests") << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

TEST(ModuleOffset, CountsFromWhereTheProgramIsLoaded)
{
    const char* first = static_cast<const char*>(ModuleOffset(Code(&First)));
    const char* second = static_cast<const char*>(ModuleOffset(Code(&Second)));
    // An offset equal to the address would mean that no load address was taken off.
    EXPECT_LT(first, Code(&First));
    // Taking the same base from both addresses keeps their distance, whichever function comes
    // first.
    EXPECT_EQ(second - first, Code(&Second) - Code(&First));
}

TEST(ModuleOffset, AnAddressInNoModuleStaysAsItIs)
{
    const auto block = std::make_unique<char[]>(64);
    EXPECT_EQ(ModuleOffset(block.get()), block.get());
    EXPECT_EQ(ModuleOffset(nullptr), nullptr);
}

}
