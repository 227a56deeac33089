/*
 * Checks that a TScopeExit runs its callback exactly once, when its scope is left and not before,
 * whether that happens normally or by an exception.
 */
#include "platform/classes/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ScopeExit, RunsOnceWhenTheScopeEndsNormally)
{
    int runs = 0;
    {
        const TScopeExit done([&] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
}

TEST(ScopeExit, RunsOnceWhenAnErrorLeavesTheScope)
{
    int runs = 0;
    EXPECT_THROW(
        {
            const TScopeExit done([&] { ++runs; });
            throw std::runtime_error("leaving");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 1);
}

}
