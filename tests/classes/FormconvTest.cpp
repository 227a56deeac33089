/*
 * Follows a form from its text to a live component. The first tests build forms whose constructor
 * reads a resource found by class name; the later ones run the formconv program and the build's
 * script that turns its output into a C++ source. The tool tests work in the folder that
 * FormconvFolder makes, writing inputs there and reading the results back.
 */
#include "tests/classes/StreamedComponents.h"

#include "platform/classes/Reader.h"
#include "platform/classes/TypInfo.h"
#include "tests/support/Process.h"
#include "tests/support/Raises.h"
#include "tests/classes/FormconvFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The build embedded EmbeddedForm.dfm as the resource of this class.
constexpr char EmbeddedFormName[] = "TEmbeddedForm";
using TEmbeddedForm = TResourceForm<EmbeddedFormName>;
// No resource carries this name, which is what the test of the failure needs.
constexpr char MissingFormName[] = "TMissingForm";
using TMissingForm = TResourceForm<MissingFormName>;

TEST(InitInheritedComponent, ReadsTheFormFromTheResourceOfItsClassName)
{
    TEmbeddedForm form(nullptr);
    EXPECT_EQ(form.Name(), "EmbeddedForm");
    EXPECT_EQ(form.Caption(), "Embedded");
    ASSERT_NE(form.Edit1, nullptr);
    EXPECT_EQ(form.Edit1->Caption(), "Fl\u00FCgel");
    // Calls the handler that the form's stream named, with the form as sender; Clicked records who
    // was passed.
    form.Edit1->OnClick()(&form);
    EXPECT_EQ(form.Clicked, &form);
}

TEST(InitInheritedComponent, WithoutAResourceRaisesResNotFound)
{
    // The message gives the class name in capitals, the form in which the resource is looked up.
    EXPECT_TRUE(Raises<EResNotFound>([] { TMissingForm form(nullptr); }, "Resource TMISSINGFORM not found"));
}

class FormconvTool : public FormconvFolder {
protected:
    void WriteText(const std::string& name, const std::string& text) const { std::ofstream(PathOf(name)) << text; }
    // The build's writer of resource sources, as the build runs it; its exit code.
    int WriteResourceSource(const std::string& name, const std::string& input, const std::string& output) const
    {
        // CMake wants the definitions ahead of -P, since the script sees just those that come
        // before it.
        return RunProcess(CMAKE_PATH, {"-DINPUT=" + input, "-DOUTPUT=" + output, "-DNAME=" + name, "-DTYPE=RT_RCDATA",
                                       "-P", RESOURCE_SOURCE_SCRIPT})
            .ExitCode;
    }
};

// Written exactly as the text writer lays it out, with the accented letter as #243, so the round
// trip can compare strings for equality.
const std::string FormText = "object Form1: TStreamedForm\n"
                             "  Caption = 'Operaci'#243'n '\n"
                             "  object Edit1: TTestControl\n"
                             "    Items.Strings = (\n"
                             "      'SUM'\n"
                             "      'AVG')\n"
                             "  end\n"
                             "end\n";

TEST_F(FormconvTool, TextToBinaryAndBack)
{
    WriteText("in.dfm", FormText);
    ASSERT_EQ(Run({"--bare", PathOf("in.dfm"), PathOf("out.bin")}), 0);
    std::string binary = ReadOut("out.bin");
    std::vector<std::uint8_t> bytes(binary.begin(), binary.end());
    // The program's file must match what the library function gives in this process for the same
    // text.
    EXPECT_EQ(bytes, TextToBinary(FormText));
    ASSERT_EQ(Run({"--text", PathOf("out.bin"), PathOf("back.dfm")}), 0);
    EXPECT_EQ(ReadOut("back.dfm"), FormText);
}

// The build embeds a form as formconv's stream, registered by the source that the one writer
// of resource sources makes of it.
TEST_F(FormconvTool, TheResourceSourceRegistersTheStreamUnderTheName)
{
    WriteText("in.dfm", FormText);
    ASSERT_EQ(Run({"--bare", PathOf("in.dfm"), PathOf("form.bin")}), 0);
    ASSERT_EQ(WriteResourceSource("TFORM1", PathOf("form.bin"), PathOf("form.cpp")), 0);
    std::string source = ReadOut("form.cpp");
    EXPECT_NE(source.find("TResourceRegistration Registration(\"TFORM1\", RT_RCDATA, Bytes)"), std::string::npos);
    // The four bytes are TPF0 in ASCII, so the stream was embedded without a resource header.
    EXPECT_NE(source.find("{0x54,0x50,0x46,0x30,"), std::string::npos);
    // A name that starts with a digit is refused, and no source is left that a build could pick
    // up.
    EXPECT_NE(WriteResourceSource("1BAD", PathOf("form.bin"), PathOf("x.cpp")), 0);
    EXPECT_FALSE(std::filesystem::exists(PathOf("x.cpp")));
}

TEST_F(FormconvTool, SyntaxErrorFailsWithFileLineAndColumn)
{
    WriteText("bad.dfm", "object Form1: TStreamedForm\n  Caption 'x'\nend\n");
    EXPECT_EQ(Run({PathOf("bad.dfm"), PathOf("out.bin")}), 1);
    // Columns count from 1: two spaces and the seven letters of Caption fill 1 to 9, a space is
    // 10, and the quote stands at 11.
    EXPECT_EQ(FError, PathOf("bad.dfm") + ":2:11: error: '=' expected\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.bin")));
}

TEST_F(FormconvTool, WrongArgumentsAndMissingInput)
{
    // Exit code 2 stands for a wrong command line, 1 for an input that cannot be read or parsed.
    EXPECT_EQ(Run({"only-one"}), 2);
    EXPECT_EQ(Run({"--text", "only-one"}), 2);
    EXPECT_EQ(Run({PathOf("missing.dfm"), PathOf("out.bin")}), 1);
    EXPECT_TRUE(FError.starts_with("formconv: cannot read " + PathOf("missing.dfm") + ": ")) << FError;
}

}
