#include "numtext/NumText.h"
#include "platform/classes/FormatSettings.h"
#include "platform/classes/Variants.h"
#include "tests/numtext/ExpectConversions.h"
#include "tests/support/LocaleEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The first stage of reading a number, one table per locale, run unchanged against the
// framework's reading (Linux) and the system's own (Windows, under Wine): the two builds
// read every text alike. Where Wine's conversion is known to read a text otherwise than
// Windows does, the row says what Wine gives; the Windows build expects that there.

namespace {

struct TReading {
    std::u16string Text;
    HRESULT Result;
    double Value = 0;
    // What Wine gives instead, and the reason.
    std::optional<TConversion> Wine = std::nullopt;
};

TReading Number(std::u16string text, double value)
{
    return {std::move(text), S_OK, value};
}

TReading NoNumber(std::u16string text)
{
    return {std::move(text), DISP_E_TYPEMISMATCH};
}

TReading Overflow(std::u16string text)
{
    return {std::move(text), DISP_E_OVERFLOW};
}

TReading WineReads(TReading reading, double value)
{
    reading.Wine = TConversion{reading.Text, S_OK, value};
    return reading;
}

TReading WineRejects(TReading reading, HRESULT result = DISP_E_TYPEMISMATCH)
{
    reading.Wine = TConversion{reading.Text, result};
    return reading;
}

void ExpectReadings(const std::vector<TReading>& readings)
{
    for (const TReading& r : readings) {
        TConversion expected{r.Text, r.Result, r.Value};
#ifdef _WIN32
        if (r.Wine)
            expected = *r.Wine;
#endif
        ExpectConversions({expected});
    }
}

// Blanks, signs, parentheses, hexadecimal and octal integers, exponents: what reads alike
// in every locale whose decimal separator is "." and thousands separator ",".
const std::vector<TReading> DotAndComma = {
    Number(u"12", 12),
    Number(u"7\t", 7),
    Number(u"\t 7", 7),
    Number(u" 7\n", 7),
    Number(u"\r7\f", 7),
    Number(u"\v7", 7),
    Number(u"\u00A07\u00A0", 7),
    Number(u"(4)", -4),
    Number(u"(5)", -5),
    Number(u"( 5 )", -5),
    Number(u"5-", -5),
    Number(u"5 -", -5),
    Number(u"0-", -0.0),
    Number(u"-0", -0.0),
    Number(u" + 5", 5),
    Number(u"- 5", -5),
    Number(u"-(5)", -5),
    Number(u"(5)-", -5),
    Number(u"+1e5", 100000),
    Number(u"1e-5-", -1e-5),
    Number(u"&H10", 16),
    Number(u" &H10 ", 16),
    Number(u"&HF800", 63488),
    Number(u"&o0777", 511),
    Number(u"&h1e2", 482),
    Number(u"&H7FFFFFFF", 2147483647),
    Number(u"&h00000000000000000000001", 1),
    Overflow(u"&H100000000"),
    Overflow(u"&O37777777777"),
    NoNumber(u"&o128"),
    NoNumber(u"&ha.2"),
    NoNumber(u"&h1,000"),
    NoNumber(u"&H"),
    NoNumber(u"&H 1"),
    NoNumber(u"0&H1"),
    NoNumber(u"&B101"),
    // Wine reads the number and drops the sign.
    WineReads(Number(u"-&H10", -16), 16),
    WineReads(Number(u"&H10-", -16), 16),
    Number(u"2,5", 25),
    Number(u"1,000", 1000),
    Number(u"1,,000", 1000),
    Number(u"1,", 1),
    Number(u"1,2,3.4,5", 123.45),
    Number(u"1.5,3", 1.53),
    Number(u"1,.5", 1.5),
    Number(u"1,e3", 1000),
    Number(u"1,-", -1),
    NoNumber(u",1,000"),
    NoNumber(u",5"),
    NoNumber(u"-,5"),
    NoNumber(u"1 ,000"),
    NoNumber(u"1, 000"),
    // Wine takes a thousands separator after the exponent as one more mantissa digit.
    WineReads(NoNumber(u"1e3,"), 1000),
    WineReads(NoNumber(u"1e,3"), 1000),
    WineReads(NoNumber(u"1e3,5"), 15000),
    Number(u".2", 0.2),
    Number(u"1.", 1),
    Number(u"1e+01", 10),
    Number(u"1.5e-20", 1.5e-20),
    Number(u"5e+1+", 50),
    NoNumber(u"1 e1"),
    NoNumber(u"1e 5"),
    NoNumber(u"1 .5"),
    NoNumber(u"1e1."),
    NoNumber(u"."),
    NoNumber(u"1..1"),
    NoNumber(u"1.5e"),
    NoNumber(u"5e+"),
    NoNumber(u"e5"),
    NoNumber(u"()"),
    NoNumber(u"0()"),
    NoNumber(u"(5"),
    NoNumber(u"5)"),
    NoNumber(u"1("),
    NoNumber(u"+ +0"),
    NoNumber(u"+0+"),
    NoNumber(u"-5-"),
    // Wine takes a second sign after the number, and an opening parenthesis alone.
    WineReads(NoNumber(u"+5-"), -5),
    WineReads(NoNumber(u"(-5"), -5),
    NoNumber(u"5-5"),
    NoNumber(u"0x0"),
    NoNumber(u"FE"),
    NoNumber(u"-"),
    NoNumber(u"+"),
    NoNumber(u"("),
    NoNumber(u""),
    NoNumber(u" \t "),
    NoNumber(u"1'000"),
    NoNumber(u"1\u2019" u"000"),
    NoNumber(u"1 000"),
    NoNumber(u"1\u00A0" u"000"),
    NoNumber(u"1\u202F" u"000"),
    // Wine skips U+202F as a blank.
    WineReads(NoNumber(u"1\u202F"), 1),
    Number(u"1e308", 1e308),
    Number(u"1e-400", 0),
    Number(u"-1e-400", -0.0),
    Number(u"1e-99999999999999999999", 0),
    // Wine gives no subnormal number.
    WineReads(Number(u"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()), 0),
    Number(u"123456789012345678901234567890", 123456789012345678901234567890.0),
    Number(u"0.1234567890123456789012345", 0.1234567890123456789012345),
    Number(u"0." + std::u16string(400, u'0') + u"1e401", 1),
    Number(u"1" + std::u16string(299, u'0'), 1e299),
    Number(u"0." + std::u16string(400, u'0') + u"1", 0),
    Number(u"0" + std::u16string(30, u'0') + u"12.5", 12.5),
    Overflow(u"0." + std::u16string(30, u'0') + u"1e400"),
    Overflow(u"1e309"),
    Overflow(u"-1e309"),
    Overflow(u"1e99999999999999999999"),
    Overflow(u"1" + std::u16string(400, u'0')),
    NoNumber(u"1E"),
    NoNumber(u"1e+"),
    NoNumber(u"1.2.3"),
    NoNumber(u"0x1p3"),
    NoNumber(u"infinity"),
    NoNumber(u"inf"),
    NoNumber(u"nan"),
    NoNumber(u"\uFF11"), // a fullwidth digit
    NoNumber(std::u16string(u"1\0", 2)),
};

// The currency string of en-US, which Windows gives the C locale as well.
const std::vector<TReading> Dollars = {
    Number(u"$11", 11),
    Number(u"-$11", -11),
    Number(u"$-11", -11),
    Number(u"$ 11", 11),
    Number(u"$ - 5", -5),
    Number(u"5$", 5),
    Number(u"5 $", 5),
    Number(u"5$-", -5),
    Number(u"5-$", -5),
    Number(u"($5)", -5),
    Number(u"(5$)", -5),
    Number(u"$1,234.5", 1234.5),
    Number(u"$.02", 0.02),
    Number(u"1,$", 1),
    NoNumber(u"$$11"),
    NoNumber(u"1$99"),
    NoNumber(u"$"),
    NoNumber(u"$,5"),
    NoNumber(u"$&HF"),
    NoNumber(u"&HF$"),
    // Wine takes a second currency string.
    WineReads(NoNumber(u"5$$"), 5),
    WineReads(NoNumber(u"$5$"), 5),
    NoNumber(u"12 \u20AC"),
    NoNumber(u"zł2"),
    NoNumber(u"3CHF"),
};

TEST(LocaleReading, InTheCLocale)
{
    TLocaleEnvironment locale("C.UTF-8");
    ExpectReadings(DotAndComma);
    ExpectReadings(Dollars);
}

TEST(LocaleReading, In_en_US)
{
    TLocaleEnvironment locale("en_US.UTF-8");
    ASSERT_EQ(FormatSettings.DecimalSeparator, '.') << "en_US.UTF-8 is not installed (scripts/setup-deps generates it)";
    ExpectReadings(DotAndComma);
    ExpectReadings(Dollars);
}

TEST(LocaleReading, In_de_DE)
{
    TLocaleEnvironment locale("de_DE.UTF-8");
    ASSERT_EQ(FormatSettings.DecimalSeparator, ',') << "de_DE.UTF-8 is not installed (scripts/setup-deps generates it)";
    ExpectReadings({
        Number(u"1,5", 1.5),
        Number(u"-,5", -0.5),
        Number(u"1.234", 1234),
        Number(u"12.345.678,25", 12345678.25),
        Number(u"1.2345", 12345),
        Number(u"1.5", 15),
        Number(u"1.000,5", 1000.5),
        Number(u"1,000.5", 1.0005),
        Number(u"1,5e3", 1500),
        Number(u"12 \u20AC", 12),
        Number(u"12,1\u20AC", 12.1),
        Number(u"\u20AC12", 12),
        Number(u"-12 \u20AC", -12),
        Number(u"12\u00A0\u20AC", 12),
        Number(u"(5)", -5),
        Number(u"5-", -5),
        Number(u"&H10", 16),
        NoNumber(u".123"),
        NoNumber(u"1,,5"),
        NoNumber(u"1 000"),
        NoNumber(u"$11"),
        WineReads(NoNumber(u"1e3."), 1000),
        WineReads(NoNumber(u"1\u202F"), 1),
    });
}

// Windows has U+00A0 as the thousands separator of fr-FR and pl-PL, glibc U+202F; the
// user types a plain space as well.
const std::vector<TReading> SpaceGrouping = {
    Number(u"1 000", 1000),
    Number(u"1\u00A0" u"000", 1000),
    // Wine takes only its own separator.
    WineRejects(Number(u"1\u202F" u"000", 1000)),
    WineRejects(Number(u"12\u202F" u"345\u202F" u"678", 12345678)),
    Number(u"1 000,5", 1000.5),
    Number(u"1 234,5", 1234.5),
    Number(u"1 e1", 10),
    Number(u"1,5", 1.5),
    Number(u"-1234,5", -1234.5),
    Number(u"1 ", 1),
    Number(u"(5)", -5),
    Number(u"5 -", -5),
    NoNumber(u"1.5"),
    NoNumber(u"1.000"),
    NoNumber(u"1,5,5"),
};

TEST(LocaleReading, In_fr_FR)
{
    TLocaleEnvironment locale("fr_FR.UTF-8");
    ASSERT_EQ(FormatSettings.DecimalSeparator, ',') << "fr_FR.UTF-8 is not installed (scripts/setup-deps generates it)";
    ExpectReadings(SpaceGrouping);
    ExpectReadings({
        Number(u"12 \u20AC", 12),
        Number(u"12,1\u20AC", 12.1),
        Number(u"12\u20AC", 12),
        Number(u"\u20AC 12", 12),
        Number(u"-12 \u20AC", -12),
        Number(u"12 000,5 \u20AC", 12000.5),
        NoNumber(u"$11"),
        WineReads(NoNumber(u"12 \u20AC\u20AC"), 12),
    });
    // The UTF-8 text of an edit reaches the first stage as UTF-16.
    EXPECT_EQ(TextToNumber("1\xc2\xa0" "234,5"), 1234.5L);
}

TEST(LocaleReading, In_pl_PL)
{
    TLocaleEnvironment locale("pl_PL.UTF-8");
    ASSERT_EQ(FormatSettings.DecimalSeparator, ',') << "pl_PL.UTF-8 is not installed (scripts/setup-deps generates it)";
    ExpectReadings(SpaceGrouping);
    ExpectReadings({
        Number(u"z\u0142" u"2", 2),
        Number(u"2z\u0142", 2),
        Number(u"2 z\u0142", 2),
        Number(u"-2,5 z\u0142", -2.5),
        NoNumber(u"12 \u20AC"),
        NoNumber(u"z\u0142z\u0142" u"2"),
    });
}

// The separators of fr_CH and ar_MA differ between glibc's data and Windows': what
// depends on them reads by each system's own.
TEST(LocaleReading, In_fr_CH)
{
    TLocaleEnvironment locale("fr_CH.UTF-8");
#ifdef _WIN32
    const char decimal = ',';
#else
    const char decimal = '.';
#endif
    ASSERT_EQ(FormatSettings.DecimalSeparator, decimal) << "fr_CH.UTF-8 is not installed (scripts/setup-deps generates it)";
    ExpectReadings({
        Number(u"3CHF", 3),
        Number(u"CHF3", 3),
        Number(u"CHF 3", 3),
        Number(u"3 CHF", 3),
        Number(u"-3 CHF", -3),
        Number(u"(3 CHF)", -3),
        Number(u"12", 12),
        Number(u"5-", -5),
        Number(u"&H10", 16),
        NoNumber(u"CHFCHF3"),
        NoNumber(u"12 \u20AC"),
        NoNumber(u"$11"),
    });
#ifdef _WIN32
    // Windows: decimal separator ",", thousands separator U+00A0.
    ExpectReadings({Number(u"1,5", 1.5), Number(u"1 000", 1000), Number(u"1.000", 1), NoNumber(u"1\u2019" u"000")});
#else
    // glibc: decimal separator ".", thousands separator U+2019.
    ExpectReadings({Number(u"1.5", 1.5), Number(u"1\u2019" u"000", 1000), NoNumber(u"1 000"), NoNumber(u"1,5")});
#endif
}

TEST(LocaleReading, In_ar_MA)
{
    TLocaleEnvironment locale("ar_MA.UTF-8");
    ExpectReadings({
        Number(u"12", 12),
        Number(u"(5)", -5),
        Number(u"5-", -5),
        Number(u"&H10", 16),
        NoNumber(u"$11"),
        NoNumber(u"1 000"),
    });
#ifdef _WIN32
    // Windows: decimal separator ",", thousands separator ".", currency with a closing
    // right-to-left mark.
    ExpectReadings({Number(u"1,5", 1.5), Number(u"1.000,5", 1000.5), Number(u"\u062F.\u0645.\u200F" u"5", 5),
                    NoNumber(u"\u062F.\u0645." u"5")});
#else
    // glibc: decimal separator ".", thousands separator ",", currency without the mark.
    ExpectReadings({Number(u"1.5", 1.5), Number(u"1,000.5", 1000.5), Number(u"\u062F.\u0645." u"5", 5),
                    Number(u"5 \u062F.\u0645.", 5)});
#endif
}

}
