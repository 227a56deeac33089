#pragma once

#include "platform/classes/Variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

// A text, what VarR8FromStr gives for it, and the value on S_OK.
struct TConversion {
    std::u16string Text;
    HRESULT Result;
    double Value = 0;
};

// The text for a failure message, with "?" for what is not ASCII.
inline std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// Each case's result, and its value (sign included) on S_OK; on a failure the value stays.
inline void ExpectConversions(std::initializer_list<TConversion> cases)
{
    for (const TConversion& c : cases) {
        double value = -12345;
        EXPECT_EQ(VarR8FromStr(c.Text, LOCALE_USER_DEFAULT, 0, value), c.Result) << Narrow(c.Text);
        const double expected = c.Result == S_OK ? c.Value : -12345;
        EXPECT_EQ(value, expected) << Narrow(c.Text);
        EXPECT_EQ(std::signbit(value), std::signbit(expected)) << Narrow(c.Text);
    }
}
