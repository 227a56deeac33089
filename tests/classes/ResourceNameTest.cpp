#include "tests/classes/StreamedComponents.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/Resources.h"
#include "platform/classes/SysUtils.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// A form class with an 'i' in its name, whose resource is registered during static
// initialisation, under the C locale, as the program's generated sources do.
constexpr char DigitFormName[] = "TDigitForm";
using TDigitForm = TResourceForm<DigitFormName>;
constexpr char MissingDigitFormName[] = "TMissingDigitForm";
using TMissingDigitForm = TResourceForm<MissingDigitFormName>;

const std::vector<std::uint8_t> DigitFormBytes = TextToBinary("object DigitForm: TDigitForm\n  Caption = 'Digits'\nend\n");
const TResourceRegistration DigitFormResource("TDigitForm", RT_RCDATA, DigitFormBytes);

// The process under Turkish letter case, as the toolkit leaves it once it has taken the
// user's locale: there, 'i' upper-cases to a dotted capital outside ASCII.
class TurkishLocale : public testing::Test {
protected:
    void SetUp() override
    {
        FOld = std::setlocale(LC_ALL, nullptr);
        // The POSIX name, then the Windows C run-time's.
        if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr && std::setlocale(LC_ALL, "Turkish_Turkey.1254") == nullptr)
            GTEST_SKIP() << "the tr_TR.UTF-8 locale is not installed (scripts/setup-deps generates it)";
    }
    void TearDown() override { Restore(); }
    void Restore() { std::setlocale(LC_ALL, FOld.c_str()); }

private:
    std::string FOld;
};

TEST_F(TurkishLocale, UpperCaseTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(UpperCase("TDigitForm"), "TDIGITFORM");
    EXPECT_EQ(UpperCase("i\xC4\xB1\xC3\xA9_9z"), "I\xC4\xB1\xC3\xA9_9Z");
    EXPECT_EQ(UpperCase(""), "");
}

TEST_F(TurkishLocale, AResourceRegisteredBeforeIsFoundByAnyLetterCase)
{
    for (const char* name : {"TDigitForm", "tdigitform", "TDIGITFORM"}) {
        SCOPED_TRACE(name);
        auto bytes = FindResource(name, RT_RCDATA);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->data(), DigitFormBytes.data());
    }
}

TEST_F(TurkishLocale, AResourceRegisteredNowIsFoundUnderTheCLocale)
{
    static const std::vector<std::uint8_t> bytes = {1};
    RegisterResource("Initial", RT_RCDATA, bytes);
    Restore();
    auto found = FindResource("INITIAL", RT_RCDATA);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->data(), bytes.data());
}

TEST_F(TurkishLocale, AFormClassReadsItsResource)
{
    TDigitForm form(nullptr);
    EXPECT_EQ(form.Name(), "DigitForm");
    EXPECT_EQ(form.Caption(), "Digits");
}

TEST_F(TurkishLocale, AMissingResourceIsNamedInAsciiCapitals)
{
    EXPECT_TRUE(Raises<EResNotFound>([] { TMissingDigitForm form(nullptr); }, "Resource TMISSINGDIGITFORM not found"));
}

}
