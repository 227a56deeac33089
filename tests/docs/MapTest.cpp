/*
 * Tests the map checker on two levels. The ArchitectureMap tests run it over the project's own
 * docs/ARCHITECTURE.md, once with the real sources and once with a reader that renames a function
 * on the way, to show that a stale map is noticed. The MapCheck cases feed small tables and a
 * made-up source tree held in memory, and compare the reported problems word for word.
 */
#include "tests/docs/MapCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

std::optional<std::string> ReadTreeFile(const std::string& path)
{
    // Paths are relative to the source directory the build passes in. Nothing is returned when the
    // file can't be opened, whereas an empty file gives an empty string.
    std::ifstream in(std::string(TALLYCALC_SOURCE_DIR) + "/" + path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TMapCheck CheckArchitectureMap(const TSourceReader& read)
{
    const std::optional<std::string> map = ReadTreeFile("docs/ARCHITECTURE.md");
    // This check is what catches a missing map: the empty text used in its place has no tables and
    // would yield no problems. It is EXPECT because gtest's ASSERT macros can't be used in a
    // function that returns a value.
    EXPECT_TRUE(map.has_value());
    return CheckMap(map.value_or(""), read);
}

TEST(ArchitectureMap, NamesEveryFunctionInAFileThatDefinesIt)
{
    const TMapCheck check = CheckArchitectureMap(ReadTreeFile);
    EXPECT_THAT(check.Problems, testing::IsEmpty());
    // The roads the map follows: the key through each backend, the focus request through
    // the form, and the text change coming back from the system.
    EXPECT_THAT(check.Checked, testing::IsSupersetOf({"TQtWindowSystem::KeyEvent", "TWin32WindowSystem::KeyEvent",
                                                      "TCustomForm::FocusControl", "TCustomEdit::CNCommand",
                                                      "TQtWindowSystem::Notify", "TWin32WindowSystem::Notify"}));
}

TEST(ArchitectureMap, TellsOfAFunctionThatWasRenamed)
{
    // The rename happens only in the text handed to the checker; the file on disk stays as it is.
    const TMapCheck check = CheckArchitectureMap([](const std::string& path) {
        std::optional<std::string> text = ReadTreeFile(path);
        if (text && path == "platform/controls/WinControl.cpp") {
            // The parenthesis belongs to the search, so that a longer name starting the same way
            // is not taken for this one. Only the first occurrence is replaced.
            const std::string from = "TWinControl::SelectNext(";
            const std::size_t at = text->find(from);
            EXPECT_NE(at, std::string::npos);
            if (at != std::string::npos)
                text->replace(at, from.size(), "TWinControl::SelectNextControl(");
        }
        return text;
    });
    // Must come before the loop, which would pass without checking anything if there were no
    // problems.
    ASSERT_THAT(check.Problems, testing::Not(testing::IsEmpty()));
    // Every problem has to be about the renamed function, so this also fails when the map is wrong
    // elsewhere.
    for (const std::string& problem : check.Problems)
        EXPECT_THAT(problem, testing::HasSubstr("`TWinControl::SelectNext` is not defined in "));
}

// Mixes real definitions with look-alikes the checker must refuse: names in a comment and in a
// string, a qualified call (Baz), a call in a condition with a brace after it (Qux), a call inside
// a lambda (Quux), a declaration and a pure virtual function.
const char* const Source = R"src(// TFoo::Commented(int) { is a comment
void TFoo::Bar(int x)
{
    TFoo::Baz(x);
    if (Qux(x)) {
    }
    Run([&] { Quux(); });
}

TFoo* TFoo::Make() const
{
    return nullptr;
}

void TFoo::Declared(int);

namespace Space {

int Free(int)
{
    return 0;
}

}

template <class Base>
class TWidget final : public Base {
protected:
    bool event(int) override { return true; }
    virtual void Pure() = 0;
};

const char* Text = "void TFoo::InText(int) {";
)src";

// Problems is compared as a whole, so both the wording and the order of the messages count.
struct TMapCase {
    const char* Table;
    std::vector<std::string> Problems;
};

void PrintTo(const TMapCase& c, std::ostream* out)
{
    *out << c.Table;
}

class MapCheck : public testing::TestWithParam<TMapCase> {};

TEST_P(MapCheck, FindsWhatTheTableNamesOrSaysWhatIsNotThere)
{
    // The second file exists but is empty, which sets "not defined in" apart from "does not
    // exist".
    const std::map<std::string, std::string> tree{{"src/a.cpp", Source}, {"src/other.cpp", ""}};
    const TMapCheck check = CheckMap(std::string("# Map\n\n") + GetParam().Table, [&tree](const std::string& path) {
        const auto found = tree.find(path);
        return found != tree.end() ? std::optional<std::string>(found->second) : std::nullopt;
    });
    EXPECT_EQ(check.Problems, GetParam().Problems);
}

// The first case must find everything, with scopes and without; most others each add one reason
// for a problem. In "other scope" Bar and Make do exist, but under TFoo, so the scope has to
// matter. "in its folder" passes only if the bare a.cpp becomes src/a.cpp, just as missing.h is
// reported as src/missing.h. "side by side" names the same function in both column pairs and
// expects a complaint about the second file alone.
INSTANTIATE_TEST_SUITE_P(
    Tables, MapCheck,
    testing::Values(
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n"
                 "| a | src/a.cpp | `TFoo::Bar` -> `TFoo::Make`, `Space::Free` / `TWidget::event` |\n"
                 "| b | src/a.cpp | `Bar`, `Make`, `Free`, `event` |\n",
                 {}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| called | src/a.cpp | `TFoo::Baz` |\n",
                 {"line 5: `TFoo::Baz` is not defined in src/a.cpp"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| in a condition | src/a.cpp | `Qux` |\n",
                 {"line 5: `Qux` is not defined in src/a.cpp"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| in a lambda | src/a.cpp | `Quux` |\n",
                 {"line 5: `Quux` is not defined in src/a.cpp"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| declared | src/a.cpp | `TFoo::Declared` |\n",
                 {"line 5: `TFoo::Declared` is not defined in src/a.cpp"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| pure | src/a.cpp | `TWidget::Pure` |\n",
                 {"line 5: `TWidget::Pure` is not defined in src/a.cpp"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| in words | src/a.cpp | `TFoo::Commented`, `TFoo::InText` |\n",
                 {"line 5: `TFoo::Commented` is not defined in src/a.cpp",
                  "line 5: `TFoo::InText` is not defined in src/a.cpp"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| other scope | src/a.cpp | `TWidget::Bar`, `Space::Make` |\n",
                 {"line 5: `TWidget::Bar` is not defined in src/a.cpp", "line 5: `Space::Make` is not defined in src/a.cpp"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| in its folder | src/other.cpp, a.cpp | `TFoo::Bar` |\n", {}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| missing | src/b.cpp | `TFoo::Bar` |\n",
                 {"line 5: src/b.cpp does not exist", "line 5: `TFoo::Bar` is not defined in src/b.cpp"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| no file | the system | `TFoo::Bar` |\n",
                 {"line 5: names functions and no file"}},
        TMapCase{"| Step | File | Function |\n| --- | --- | --- |\n| an expression | src/a.cpp | `Edit4->SetText` |\n",
                 {"line 5: `Edit4->SetText` is not the name of a function"}},
        TMapCase{"| Step | Qt file | Qt function | Windows file | Windows function |\n| --- | --- | --- | --- | --- |\n"
                 "| side by side | src/a.cpp | `TFoo::Bar` | src/other.cpp | `TFoo::Bar` |\n",
                 {"line 5: `TFoo::Bar` is not defined in src/other.cpp"}},
        TMapCase{"| Contract | Header |\n| --- | --- |\n| headers | src/a.cpp, missing.h |\n",
                 {"line 5: src/missing.h does not exist"}}));

}
