#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

// Whether call raises E with the message given; inspect, when given, checks the rest of the
// error. An error of another class goes on to the test, which reports it. Use it as
// EXPECT_TRUE(Raises<E>(...)) so that a failure points at the caller's line.
template <class E>
testing::AssertionResult Raises(const std::function<void()>& call, std::string_view message,
                                const std::function<void(const E&)>& inspect = {})
{
    try {
        call();
    } catch (const E& error) {
        if (inspect)
            inspect(error);
        if (error.Message() == message)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "raised \"" << error.Message() << "\" instead of \"" << message << '"';
    }
    return testing::AssertionFailure() << "raised nothing; expected \"" << message << '"';
}
