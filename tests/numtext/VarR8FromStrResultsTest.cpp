/*
 * Runs tables of text, expected result code and expected value through VarR8FromStr by way of
 * ExpectConversions. One table is shared by the two locale tests, and each adds its own for the
 * separators of that locale. A locale test first creates a TLocaleEnvironment, because the
 * separators depend on the user's locale, and then asserts the decimal separator before it uses
 * the tables. Separate tests cover rejected arguments, the UTF-8 decoder and the exception that
 * VarResultCheck raises for a result code.
 */
#include "platform/classes/Exceptions.h"
#include "platform/classes/FormatSettings.h"
#include "platform/classes/Unicode.h"
#include "platform/classes/Variants.h"
#include "tests/numtext/ExpectConversions.h"
#include "tests/support/LocaleEnvironment.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

// What every implementation of the first stage of reading a number does, the system's own
// (Windows) as well as the framework's: only three result codes, the value untouched on a
// failure, and the numbers the calculator relies on read right in the user's locale.

namespace {

// Texts of every kind, the loose ones included, whose reading may differ between the
// implementations: whatever it is, it is one of the three results, a finite number or
// the value left as it was.
void ExpectOnlyTheThreeResults()
{
    // The long texts lie outside the range of a double: 1 and 400 zeros is 1e400, above the
    // largest of about 1.8e308, and the one starting with 0. is 1e-401, below the smallest of
    // about 4.9e-324.
    const std::u16string texts[] = {
        u"1,5", u"1.5", u"1,000", u"1.234", u"1.2345", u"1,2.3", u"12.345.678,25", u"\t7", u"1 234",
        u"1.", u"1,", u",5", u".5", u"1e-400", u"1e309", u"-1e309", u"1" + std::u16string(400, u'0'),
        u"0." + std::u16string(400, u'0') + u"1", u"1e99999999999999999999", u"abc", u"", u"+-1",
        u"\u00A0" u"1", u"1\u202F234", u"\uFF11", u"--1", u"1e", u"e5", u"1.5.5", u"1,5,5",
    };
    for (const std::u16string& text : texts) {
        // None of the texts reads as -12345, so finding it afterwards shows that the call wrote
        // nothing.
        double value = -12345;
        const HRESULT result = VarR8FromStr(text, LOCALE_USER_DEFAULT, 0, value);
        EXPECT_TRUE(result == S_OK || result == DISP_E_TYPEMISMATCH || result == DISP_E_OVERFLOW)
            << Narrow(text) << ": " << std::hex << result;
        // Success must not hide an overflow: 1e309 may not come back as S_OK with infinity, while
        // 1e-400 may come back as zero, which is finite.
        if (result == S_OK)
            EXPECT_TRUE(std::isfinite(value)) << Narrow(text);
        else
            EXPECT_EQ(value, -12345) << Narrow(text);
    }
}

// Read right under any locale: no separator in them.
const std::initializer_list<TConversion> PlainNumbers = {
    {u"12", S_OK, 12},
    {u"+3", S_OK, 3},
    {u"-0", S_OK, -0.0},
    {u"007", S_OK, 7},
    {u"2e-2", S_OK, 0.02},
    {u"1E+2", S_OK, 100},
    {u"1e308", S_OK, 1e308},
    {u"1e-400", S_OK, 0},
    {u"1e309", DISP_E_OVERFLOW},
    {u"-1e309", DISP_E_OVERFLOW},
    {u"1" + std::u16string(400, u'0'), DISP_E_OVERFLOW},
    {u"", DISP_E_TYPEMISMATCH},
    {u"abc", DISP_E_TYPEMISMATCH},
    {u"1E", DISP_E_TYPEMISMATCH},
    {u"inf", DISP_E_TYPEMISMATCH},
    {u"nan", DISP_E_TYPEMISMATCH},
    {u"0x1A", DISP_E_TYPEMISMATCH},
    {u"1 234", DISP_E_TYPEMISMATCH}, // a space separates no groups here
    {std::u16string(u"1\0", 2), DISP_E_TYPEMISMATCH},
};

TEST(VarR8FromStrResults, ReadTheNumbersOfTheCLocale)
{
    // Must live until the last conversion: outside Windows its destructor puts LC_ALL back and
    // reads the format settings again.
    TLocaleEnvironment locale("C.UTF-8");
    ASSERT_EQ(FormatSettings.DecimalSeparator, '.');
    ExpectConversions(PlainNumbers);
    // The digits before the separator may be missing, as in -.5, but a separator with no digit on
    // either side is no number.
    ExpectConversions({
        {u"2.5", S_OK, 2.5},
        {u"  2.5 ", S_OK, 2.5},
        {u"-.5", S_OK, -0.5},
        {u"0.1", S_OK, 0.1},
        {u"1.5E+2", S_OK, 150},
        {u"12345678.25", S_OK, 12345678.25},
        {u".", DISP_E_TYPEMISMATCH},
    });
    ExpectOnlyTheThreeResults();
}

TEST(VarR8FromStrResults, ReadTheNumbersOfTheGermanLocale)
{
    TLocaleEnvironment locale("de_DE.UTF-8");
    ASSERT_EQ(FormatSettings.DecimalSeparator, ',') << "de_DE.UTF-8 is not installed (scripts/setup-deps generates it)";
    ExpectConversions(PlainNumbers);
    // Here the dot groups thousands and the comma starts the fraction, so 1.234 is 1234 and
    // 12.345.678,25 is 12345678.25.
    ExpectConversions({
        {u"1,5", S_OK, 1.5},
        {u"  2,5 ", S_OK, 2.5},
        {u"-1,25", S_OK, -1.25},
        {u"0,1", S_OK, 0.1},
        {u"1,5e3", S_OK, 1500},
        {u"1.234", S_OK, 1234},
        {u"12.345.678,25", S_OK, 12345678.25},
        {u"1234567", S_OK, 1234567},
        {u",", DISP_E_TYPEMISMATCH},
    });
    ExpectOnlyTheThreeResults();
}

TEST(VarR8FromStr, KnowsOnlyTheUsersLocaleAndNoFlags)
{
    // Each call below pairs a readable text with one unaccepted argument, so E_INVALIDARG can only
    // come from that argument, and -1 must survive both calls.
    double value = -1;
    EXPECT_EQ(VarR8FromStr(u"1", 0x0409, 0, value), E_INVALIDARG);
    EXPECT_EQ(VarR8FromStr(u"1", LOCALE_USER_DEFAULT, 1, value), E_INVALIDARG);
    EXPECT_EQ(value, -1);
}

TEST(Utf8ToUtf16, DecodesValidTextAndRejectsTheRest)
{
    struct TCase {
        std::string Text;
        // Holds no value where the bytes must be rejected, which differs from the empty text that
        // decodes to an empty string.
        std::optional<std::u16string> Wide;
    };
    const TCase cases[] = {
        {"1.5", u"1.5"},
        {"", u""},
        {"\xe2\x80\xaf", u"\u202F"},
        {"\xc3\xa9", u"\u00E9"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"\xff", std::nullopt},
        {"\xc3", std::nullopt},       // cut short
        {"\xc3\x28", std::nullopt},   // not a continuation
        {"\xc0\xaf", std::nullopt},   // overlong
        {"\xed\xa0\x80", std::nullopt}, // a surrogate
        {"\xf4\x90\x80\x80", std::nullopt}, // beyond U+10FFFF
    };
    for (const TCase& c : cases) {
        // One unit per byte is always enough room: one to three bytes become one unit, and four
        // bytes become a surrogate pair of two.
        std::u16string wide(c.Text.size(), u'?');
        const std::optional<std::size_t> length = Utf8ToUtf16(c.Text, wide);
        // Has to stop the test on a mismatch, since c.Wide is dereferenced below whenever a length
        // came back.
        ASSERT_EQ(length.has_value(), c.Wide.has_value()) << c.Text;
        if (length) {
            // Only the first *length units are the result; what follows is still filler.
            EXPECT_EQ(wide.substr(0, *length), *c.Wide) << c.Text;
        }
    }
}

TEST(VarResultCheck, RaisesTheVariantErrorOfEachCode)
{
    EXPECT_NO_THROW(VarResultCheck(S_OK, "String", "Double"));
    struct TCase {
        HRESULT Result;
        const char* ClassName;
        const char* Message;
    };
    // The last row takes a code that no other row names, to reach the general message.
    const TCase cases[] = {
        {DISP_E_TYPEMISMATCH, "EVariantTypeCastError", "Could not convert variant of type (String) into type (Double)"},
        {DISP_E_OVERFLOW, "EVariantOverflowError", "Overflow while converting variant of type (String) into type (Double)"},
        {E_INVALIDARG, "EVariantError", "Invalid argument"},
        {static_cast<HRESULT>(0x80004005), "EVariantError", "Unexpected variant error"},
    };
    for (const TCase& c : cases) {
        // EVariantError is the type asked for in every row, so it is the ClassName comparison that
        // tells the exceptions apart.
        EXPECT_TRUE(Raises<EVariantError>([&] { VarResultCheck(c.Result, "String", "Double"); }, c.Message,
                                          [&](const EVariantError& error) { EXPECT_EQ(error.ClassName(), c.ClassName); }))
            << std::hex << c.Result;
    }
}

}
