#include "numtext/NumText.h"
#include "platform/classes/Exceptions.h"
#include "tests/numtext/NumberSettings.h"
#include "tests/support/LocaleEnvironment.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr double Largest = std::numeric_limits<double>::max();

class TTextToNumber : public testing::Test {
protected:
    TLocaleEnvironment FLocale{"C.UTF-8"};
};

TEST_F(TTextToNumber, TakesTheLocaleStageThenTheFallback)
{
    struct TCase {
        std::string Text;
        long double Value;
    };
    const TCase cases[] = {
        {"1.5", 1.5},
        {" -2.25 ", -2.25},
        {"0.1", 0.1}, // the locale stage's double, not the fallback's extended value
        {"1e308", 1e308},
        {"1E", 1},     // the locale stage rejects, the fallback gives 1
        {"1e+", 1},
        {".", 0},      // the separator alone: fallback zero
        {"-.", -0.0L},
        {"1e500", 1e500L}, // the locale stage overflows, the fallback's extended value counts
    };
    for (const TCase& c : cases) {
        const long double value = TextToNumber(c.Text);
        EXPECT_LE(std::fabs(value - c.Value), std::fabs(c.Value) * 1e-18L) << c.Text;
        EXPECT_EQ(std::signbit(value), std::signbit(c.Value)) << c.Text;
    }
}

TEST_F(TTextToNumber, RaisesTheErrorOfTheLocaleStageWhenBothReject)
{
    const char* castError = "Could not convert variant of type (String) into type (Double)";
    const char* overflowError = "Overflow while converting variant of type (String) into type (Double)";
    for (const std::string text : {"", "abc", "0x1A", "inf", "nan", "1\xff", "\xc3\x28"})
        EXPECT_TRUE(Raises<EVariantTypeCastError>([&] { TextToNumber(text); }, castError)) << text;
    for (const std::string text : {"1e5000", "1e4999", "-1e4999"})
        EXPECT_TRUE(Raises<EVariantOverflowError>([&] { TextToNumber(text); }, overflowError)) << text;
}

// The locale stage reads first, with the locale's separators; the fallback only what it
// rejects, with the format settings' separator.
TEST_F(TTextToNumber, LeavesTheDecisionOnOtherSeparatorsToTheLocaleStage)
{
    TDecimalSeparator comma(',');
    EXPECT_EQ(TextToNumber("1,5"), 15.0L); // the C locale's thousands separator
    EXPECT_EQ(TextToNumber("1.5"), 1.5L);  // the C locale's own decimal separator
    EXPECT_EQ(TextToNumber("1,5E"), 1.5L); // rejected by the locale stage, read by the fallback
    long double ignored;
    EXPECT_FALSE(TextToFloat("1.5", ignored));
}

using TCombiningStep = TTextToNumber;

TEST_F(TCombiningStep, AddsAndMultipliesTheTextsNumber)
{
    struct TCase {
        double (*Step)(double, std::string_view);
        double Running;
        std::string Text;
        double Result;
    };
    const TCase cases[] = {
        {AddText, 0, "2.5", 2.5},
        {AddText, 1, "2", 3}, // numeric, never the texts joined
        {AddText, 1, "1E", 2},
        {AddText, 4, ".", 4},
        {AddText, 1e308, "-1e308", 0},
        {MultiplyText, 2, "3", 6},
        {MultiplyText, -4, "2.5", -10},
        {MultiplyText, 1e-300, "1e-300", 0},  // underflow is quiet
        {MultiplyText, 1e-300, "1e-20", 1e-320}, // and may give a subnormal value
        {MultiplyText, 2, "1e-500", 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Step(c.Running, c.Text), c.Result) << c.Running << " with " << c.Text;
}

TEST_F(TCombiningStep, NegativeZeroIsShownWithoutASign)
{
    const double product = MultiplyText(1, "-0");
    EXPECT_TRUE(std::signbit(product));
    EXPECT_EQ(FloatToStr(product), "0");
}

TEST_F(TCombiningStep, RaisesOverflowInsteadOfAnInfinity)
{
    struct TCase {
        double (*Step)(double, std::string_view);
        double Running;
        std::string Text;
    };
    const TCase cases[] = {
        {AddText, Largest, "1e308"},
        {AddText, -Largest, "-1e308"},
        {MultiplyText, 1e200, "1e200"},
        {MultiplyText, -1e200, "1e200"},
        {AddText, 0, "1e500"},   // the number itself passes the double range
        {MultiplyText, 1, "-1e500"},
        {MultiplyText, 0, "1e500"},
    };
    for (const TCase& c : cases) {
        EXPECT_TRUE(Raises<EOverflow>([&] { c.Step(c.Running, c.Text); }, "Floating point overflow")) << c.Text;
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW)) << "an overflow leaves no pending flag: " << c.Text;
    }
}

TEST_F(TCombiningStep, PassesConversionErrorsOn)
{
    EXPECT_THROW(AddText(1, "abc"), EVariantTypeCastError);
    EXPECT_THROW(MultiplyText(1, "1 000"), EVariantTypeCastError);
    EXPECT_THROW(AddText(1, "1e5000"), EVariantOverflowError);
}

TEST_F(TCombiningStep, AConversionErrorLeavesNoOverflowFlag)
{
    // The fallback passes the extended range while it reads the digits, then meets the letter.
    const std::string text = std::string(5000, '9') + "x";
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_THROW(AddText(1, text), EVariantTypeCastError);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_THROW(MultiplyText(1, text), EVariantTypeCastError);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
}

TEST(TextToNumberGerman, FollowsTheGermanLocale)
{
    TLocaleEnvironment german("de_DE.UTF-8");
    ASSERT_EQ(FormatSettings.DecimalSeparator, ',') << "de_DE.UTF-8 is not installed (scripts/setup-deps generates it)";
    EXPECT_EQ(TextToNumber("1,5"), 1.5L);
    EXPECT_EQ(TextToNumber("1.234,5"), 1234.5L);
    EXPECT_EQ(TextToNumber(",5"), 0.5L);
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    EXPECT_EQ(AddText(1, "1.000"), 1001);
    EXPECT_EQ(MultiplyText(2, "0,25"), 0.5);
    EXPECT_THROW(TextToNumber("abc"), EVariantTypeCastError);
}

#ifndef _WIN32
// Windows fixes the locale when the process starts.
TEST_F(TTextToNumber, FollowsTheGermanLocaleAndTheSettingsChange)
{
    {
        TLocaleEnvironment german("de_DE.UTF-8");
        EXPECT_EQ(TextToNumber("1.5"), 15.0L);
        EXPECT_EQ(TextToNumber("1,5E"), 1.5L);
        EXPECT_EQ(FloatToStr(1.5), "1,5");
    }
    // Leaving the locale is a settings change: both stages read "." again.
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(TextToNumber("1.5"), 1.5L);
    EXPECT_EQ(TextToNumber("1.000,5"), static_cast<long double>(1.0005));
}
#endif

}
