#include "numtext/NumText.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/Unicode.h"
#include "platform/classes/Variants.h"
#include "tests/numtext/ExpectConversions.h"
#include "tests/numtext/NumberSettings.h"
#include "tests/support/LocaleEnvironment.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

// glibc keeps, and loses track of, the LOCPATH folder list of every locale that newlocale
// loads from it (allocated in argz_add_sep); nothing of ours allocates there. GCC's
// symbolizer names that function __argz_add_sep, clang's argz_add_sep: a suppression
// matches a part of the name, so the shorter one holds for both.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:argz_add_sep\n";
}

namespace {

TEST(VarR8FromStr, ReadsNumbersOfTheCLocale)
{
    TLocaleEnvironment c("C");
    ExpectConversions({
        {u"12", S_OK, 12},
        {u"  2.5 ", S_OK, 2.5},
        {u"+3", S_OK, 3},
        {u"-.5", S_OK, -0.5},
        {u"5.", S_OK, 5},
        {u"-0", S_OK, -0.0},
        {u"0.1", S_OK, 0.1},
        {u"1.5E+2", S_OK, 150},
        {u"2e-2", S_OK, 0.02},
        {u"1e308", S_OK, 1e308},
        {u"1e-400", S_OK, 0},
        {u"-1e-400", S_OK, -0.0},
        {u"4.9406564584124654e-324", S_OK, std::numeric_limits<double>::denorm_min()},
        {u"1e-99999999999999999999", S_OK, 0},
        {u"1" + std::u16string(299, u'0'), S_OK, 1e299},
        {u"0." + std::u16string(400, u'0') + u"1e401", S_OK, 1},
        {u"1e309", DISP_E_OVERFLOW},
        {u"-1e309", DISP_E_OVERFLOW},
        {u"1e99999999999999999999", DISP_E_OVERFLOW},
        {u"1" + std::u16string(400, u'0'), DISP_E_OVERFLOW},
        {u"", DISP_E_TYPEMISMATCH},
        {u"  ", DISP_E_TYPEMISMATCH},
        {u".", DISP_E_TYPEMISMATCH},
        {u"-", DISP_E_TYPEMISMATCH},
        {u"1E", DISP_E_TYPEMISMATCH},
        {u"1e+", DISP_E_TYPEMISMATCH},
        {u"\t7", DISP_E_TYPEMISMATCH},
        {u"1,000", DISP_E_TYPEMISMATCH}, // the C locale groups no digits
        {u"1.2.3", DISP_E_TYPEMISMATCH},
        {u"inf", DISP_E_TYPEMISMATCH},
        {u"infinity", DISP_E_TYPEMISMATCH},
        {u"nan", DISP_E_TYPEMISMATCH},
        {u"0x1A", DISP_E_TYPEMISMATCH},
        {u"0x1p3", DISP_E_TYPEMISMATCH},
        {u"\uFF11", DISP_E_TYPEMISMATCH}, // a fullwidth digit
        {std::u16string(u"1\0", 2), DISP_E_TYPEMISMATCH},
    });
}

TEST(VarR8FromStr, ReadsTheGermanSeparatorsAndGrouping)
{
    TLocaleEnvironment german("de_DE.UTF-8");
    ASSERT_EQ(FormatSettings.DecimalSeparator, ',') << "de_DE.UTF-8 is not installed (scripts/setup-deps generates it)";
    ExpectConversions({
        {u"1,5", S_OK, 1.5},
        {u"-,5", S_OK, -0.5},
        {u"1.234", S_OK, 1234},
        {u"12.345.678,25", S_OK, 12345678.25},
        {u"1234567", S_OK, 1234567}, // grouping is optional
        {u"1,5e3", S_OK, 1500},
        {u"1.5", DISP_E_TYPEMISMATCH},
        {u"1.23,5", DISP_E_TYPEMISMATCH},
        {u"1.2345", DISP_E_TYPEMISMATCH},
        {u"1234.567", DISP_E_TYPEMISMATCH}, // a group too long on the left of a separator
        {u".123", DISP_E_TYPEMISMATCH},
        {u"1..234", DISP_E_TYPEMISMATCH},
        {u"1.", DISP_E_TYPEMISMATCH},
        {u"1,234.5", DISP_E_TYPEMISMATCH},
    });
}

// fr_FR.UTF-8, whose thousands separator is the narrow no-break space U+202F, compiled
// into a folder of its own and found through LOCPATH for as long as the object lives.
class TFrenchLocale {
public:
    TFrenchLocale()
    {
        if (const char* old = std::getenv("LOCPATH"))
            FOldPath = old;
        std::string folder = (std::filesystem::temp_directory_path() / "numtext-locale-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
            return;
        FFolder = folder;
        const TProcessResult run =
            RunProcess(LOCALEDEF_PROGRAM, {"-i", "fr_FR", "-f", "UTF-8", (FFolder / "fr_FR.UTF-8").string()});
        if (run.ExitCode == 0) {
            setenv("LOCPATH", FFolder.c_str(), 1);
            FBuilt = true;
        }
    }
    ~TFrenchLocale()
    {
        if (FOldPath)
            setenv("LOCPATH", FOldPath->c_str(), 1);
        else
            unsetenv("LOCPATH");
        if (!FFolder.empty())
            std::filesystem::remove_all(FFolder);
    }
    TFrenchLocale(const TFrenchLocale&) = delete;
    TFrenchLocale& operator=(const TFrenchLocale&) = delete;

    bool Built() const { return FBuilt; }

private:
    std::optional<std::string> FOldPath;
    std::filesystem::path FFolder;
    bool FBuilt = false;
};

TEST(VarR8FromStr, ReadsAMultiByteThousandsSeparator)
{
    TFrenchLocale french;
    ASSERT_TRUE(french.Built()) << "localedef could not compile fr_FR.UTF-8 (the locales package has its source)";
    TLocaleEnvironment environment("fr_FR.UTF-8");
    ExpectConversions({
        {u"1\u202F234,5", S_OK, 1234.5},
        {u"12\u202F345\u202F678", S_OK, 12345678},
        {u"-1234,5", S_OK, -1234.5},
        {u"1 234,5", DISP_E_TYPEMISMATCH}, // a plain space is not the separator
        {u"1\u202F23", DISP_E_TYPEMISMATCH},
        {u"1\u202F", DISP_E_TYPEMISMATCH},
        {u"1.5", DISP_E_TYPEMISMATCH},
    });
    // The UTF-8 text of the edit reaches the locale stage as UTF-16.
    EXPECT_EQ(TextToNumber("1\xe2\x80\xaf" "234,5"), 1234.5L);
}

}
