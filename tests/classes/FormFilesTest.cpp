// Forms as the IDE stores them, through formconv: each fixture in forms/ shows one layout
// rule, and text -> binary -> text gives the fixture back line for line.

#include "tests/classes/FormconvFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// FORM_FIXTURES is a macro that has to name the fixture directory when the tests are compiled.
std::filesystem::path Fixture(const std::string& name)
{
    return std::filesystem::path(FORM_FIXTURES) / name;
}

// The tests compare the exit status that Run returns: 0 for success, 1 for refused input and 2 for
// a wrong command line. FError and FOutput belong to the latest run, so they are checked before
// the next one.
class FormFiles : public FormconvFolder {
protected:
    // The fixture converted to a binary form file and back: the text formconv gives.
    std::string RoundTrip(const std::string& fixture, const std::vector<std::string>& options = {})
    {
        // The options go before the two paths and only to the first conversion. With a code page
        // of 1251 the arguments are --codepage, 1251, the fixture and form.dfm; the way back runs
        // without options.
        std::vector<std::string> toBinary = options;
        toBinary.insert(toBinary.end(), {Fixture(fixture).string(), PathOf("form.dfm")});
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value
        // and so do not compile in a function that returns a string.
        EXPECT_EQ(Run(toBinary), 0) << FError;
        EXPECT_EQ(Run({PathOf("form.dfm"), PathOf("back.txt")}), 0) << FError;
        return ReadOut("back.txt");
    }
};

TEST_F(FormFiles, AWrappedBinaryFormBecomesItsTextAndComesBackByteForByte)
{
    const std::string wrapped = ReadBytes(Fixture("wrapped.bin"));
    ASSERT_EQ(Run({Fixture("wrapped.bin").string(), PathOf("form.txt")}), 0) << FError;
    EXPECT_EQ(ReadOut("form.txt"), ReadBytes(Fixture("wrapped.txt")));
    // Text becomes the IDE's file form by default, the bare stream with --bare.
    ASSERT_EQ(Run({PathOf("form.txt"), PathOf("form.dfm")}), 0) << FError;
    EXPECT_EQ(ReadOut("form.dfm"), wrapped);
    ASSERT_EQ(Run({"--bare", PathOf("form.txt"), PathOf("form.bin")}), 0) << FError;
    const std::size_t header = wrapped.find("TPF0");
    // The resource header takes the 16 bytes before the stream's signature. The check is fatal
    // because a signature that is not found would make substr throw.
    ASSERT_EQ(header, 16u);
    EXPECT_EQ(ReadOut("form.bin"), wrapped.substr(header));
    // The bare stream is read as well.
    ASSERT_EQ(Run({PathOf("form.bin"), PathOf("bare.txt")}), 0) << FError;
    EXPECT_EQ(ReadOut("bare.txt"), ReadBytes(Fixture("wrapped.txt")));
}

TEST_F(FormFiles, AResourceHeaderNamedByOrdinalIsRead)
{
    ASSERT_EQ(Run({Fixture("wrapped-ordinal.bin").string(), PathOf("form.txt")}), 0) << FError;
    // Only the header's way of naming the resource differs, so the text is the same as for the
    // header used above.
    EXPECT_EQ(ReadOut("form.txt"), ReadBytes(Fixture("wrapped.txt")));
}

TEST_F(FormFiles, AHeaderSizeThatDoesNotFitIsRefusedAndNothingWritten)
{
    EXPECT_EQ(Run({Fixture("wrapped-bad-size.bin").string(), PathOf("form.txt")}), 1);
    EXPECT_EQ(FError, Fixture("wrapped-bad-size.bin").string() +
                          ": error: The resource header gives a stream of 100 bytes, but 96 bytes follow it\n");
    // The size is checked before the output is created, so a refused input leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(PathOf("form.txt")));
}

TEST_F(FormFiles, StringsAreCodedAndCutIntoPiecesOf64)
{
    // The fixture is both input and expected result, so it has to be written exactly as formconv
    // lays text out. This holds for the other fixtures compared with themselves too.
    EXPECT_EQ(RoundTrip("strings.txt"), ReadBytes(Fixture("strings.txt")));
}

TEST_F(FormFiles, ExtendedFloatsHave18DecimalsAndTheSuffixedKindsRoundTrip)
{
    EXPECT_EQ(RoundTrip("floats.txt"), ReadBytes(Fixture("floats.txt")));
}

TEST_F(FormFiles, BinaryDataOf32BytesOrMoreGoesOnLinesOf32)
{
    EXPECT_EQ(RoundTrip("binary-data.txt"), ReadBytes(Fixture("binary-data.txt")));
}

TEST_F(FormFiles, AByteOrderMarkAndNonAsciiNamesAreRead)
{
    const std::string marked = ReadBytes(Fixture("bom-cyrillic.txt"));
    ASSERT_TRUE(marked.starts_with("\xEF\xBB\xBF"));
    // The mark is three bytes long and is not written back, so the expected text starts after it.
    EXPECT_EQ(RoundTrip("bom-cyrillic.txt"), marked.substr(3));
}

TEST_F(FormFiles, AnEightBitTextIsReadInTheAnsiCodePageAsAWhole)
{
    // In a string value the letter ó becomes its code, 243, while in a component name it is
    // written as UTF-8.
    EXPECT_EQ(RoundTrip("ansi-1252.txt"), "object Form1: TForm1\n"
                                          "  Caption = 'Operaci'#243'n '\n"
                                          "  object Bot\u00F3n1: TButton\n"
                                          "  end\n"
                                          "end\n");
    // Bytes that would be UTF-8 in a text that is not are its 8-bit characters too.
    EXPECT_EQ(RoundTrip("mixed-bytes.txt"), "object Form1: TForm1\n"
                                            "  Caption = 'Caf'#195#169\n"
                                            "  Hint = 'na'#239've'\n"
                                            "end\n");
}

TEST_F(FormFiles, AnotherCodePageIsNamedByAnOption)
{
    // The codes are Unicode values and not bytes of the code page: the first letter, П, is byte
    // 207 in 1251 but comes out as 1055.
    EXPECT_EQ(RoundTrip("ansi-1251.txt", {"--codepage", "1251"}),
              "object \u0424\u043E\u0440\u043C\u04301: TForm1\n"
              "  Caption = #1055#1088#1080#1074#1077#1090\n"
              "end\n");
}

TEST_F(FormFiles, RawBytesWhereAValueShouldStandAreRefusedWithLineAndColumn)
{
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // formconv runs. The refused conversion must leave it as it is.
    std::ofstream(PathOf("form.dfm")) << "kept";
    EXPECT_EQ(Run({Fixture("raw-bytes-value.txt").string(), PathOf("form.dfm")}), 1);
    EXPECT_EQ(FError, Fixture("raw-bytes-value.txt").string() + ":2:10: error: Invalid character\n");
    EXPECT_EQ(ReadOut("form.dfm"), "kept");
}

TEST_F(FormFiles, AStreamThatEndsEarlySaysAtWhichByte)
{
    EXPECT_EQ(Run({Fixture("truncated.bin").string(), PathOf("form.txt")}), 1);
    // The message gives two positions: where the data ran out and where the unfinished part began.
    EXPECT_EQ(FError, Fixture("truncated.bin").string() +
                          ": error: The stream ends early, at byte 40, in the part that starts at byte 39\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("form.txt")));
}

TEST_F(FormFiles, TheDirectionFollowsTheContentUnlessForced)
{
    const std::string text = ReadBytes(Fixture("wrapped.txt"));
    // No option is given in either run, so formconv has to tell text from binary by what it reads.
    // The resulting form.dfm is used by the runs below.
    ASSERT_EQ(Run({Fixture("wrapped.txt").string(), PathOf("form.dfm")}), 0);
    ASSERT_EQ(Run({PathOf("form.dfm"), PathOf("form.txt")}), 0);
    EXPECT_EQ(ReadOut("form.txt"), text);
    // The older command line, which named the direction to text.
    ASSERT_EQ(Run({"--text", PathOf("form.dfm"), PathOf("forced.txt")}), 0);
    EXPECT_EQ(ReadOut("forced.txt"), text);
    ASSERT_EQ(Run({"--binary", Fixture("wrapped.txt").string(), PathOf("forced.dfm")}), 0);
    // Forcing the direction that would be chosen anyway gives the same bytes.
    EXPECT_EQ(ReadOut("forced.dfm"), ReadOut("form.dfm"));
    // Forced the wrong way, each input is refused as what it is not.
    EXPECT_EQ(Run({"--text", Fixture("wrapped.txt").string(), PathOf("wrong.txt")}), 1);
    EXPECT_EQ(FError, Fixture("wrapped.txt").string() + ": error: Invalid stream format at byte 0\n");
    EXPECT_EQ(Run({"--binary", PathOf("form.dfm"), PathOf("wrong.dfm")}), 1);
    EXPECT_EQ(FError, PathOf("form.dfm") + ":1:1: error: 'object' expected\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("wrong.txt")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("wrong.dfm")));
}

TEST_F(FormFiles, ADashIsTheStandardOutput)
{
    ASSERT_EQ(Run({Fixture("wrapped.bin").string(), "-"}), 0) << FError;
    // Nothing is written to a file here; the text is taken from what the run printed.
    EXPECT_EQ(FOutput, ReadBytes(Fixture("wrapped.txt")));
}

TEST_F(FormFiles, HelpAndWrongCommandLines)
{
    ASSERT_EQ(Run({"--help"}), 0);
    // Help that was asked for goes to the standard output with status 0, while the same usage line
    // after a wrong command line goes to the error output with status 2.
    EXPECT_TRUE(FOutput.starts_with("usage: formconv [--text | --binary] [--bare] [--codepage N] IN OUT\n")) << FOutput;
    EXPECT_NE(FOutput.find("--codepage N"), std::string::npos);
    EXPECT_EQ(FError, "");
    // Covers too few and too many paths, two directions at once, and an option that is not known.
    // After --codepage, both "a" and "x" stand where the number should be.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"only-one"},
        {"a", "b", "c"},
        {"--text", "--binary", "a", "b"},
        {"--codepage", "a", "b"},
        {"--codepage", "x", "a", "b"},
        {"--unknown", "a", "b"},
    };
    for (const std::vector<std::string>& arguments : wrong) {
        EXPECT_EQ(Run(arguments), 2);
        EXPECT_TRUE(FError.starts_with("usage: formconv")) << FError;
    }
}

}
