/*
 * Tests the conversion between the text of a form and its binary stream in both directions, down
 * to single bytes and error positions. Small helpers wrap one value in a minimal object, as a
 * stream or as text, so a table row needs to give just the value. Most tables run a value through
 * TextToBinary or BinaryToText and compare exactly; the refusal tables check the line, column and
 * reason of an EParserError, or the byte named by an EReadError.
 */
#include "tests/classes/StreamedComponents.h"

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "tests/support/Raises.h"

#include "platform/classes/Stream.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using enum TValueType;

// The bytes of the single property "P = <value>" of an unnamed TX object.
std::vector<std::uint8_t> ValueBytes(const std::vector<std::uint8_t>& stream)
{
    // Four bytes of TPF0, three for the length and letters of TX, one for the empty name, and two
    // for the length and letter of P: the value starts at byte 10.
    const std::size_t header = 4 + 3 + 1 + 2;
    std::vector<std::uint8_t> value;
    // Stops ahead of the two closing zeros. Adding to i instead of subtracting from size() keeps a
    // stream that is too short from wrapping round to a huge bound.
    for (std::size_t i = header; i + 2 < stream.size(); ++i)
        value.push_back(stream[i]);
    return value;
}

std::vector<std::uint8_t> StreamWith(const std::vector<std::uint8_t>& value)
{
    std::vector<std::uint8_t> stream = {'T', 'P', 'F', '0', 2, 'T', 'X', 0, 1, 'P'};
    for (std::uint8_t byte : value)
        stream.push_back(byte);
    // The first zero ends the properties, the second the child objects; with one missing the
    // object would be incomplete.
    stream.push_back(0);
    stream.push_back(0);
    return stream;
}

// A value that needs several lines brings its own breaks and indentation, so nothing is added
// after the equals sign but a space.
std::string TextWith(const std::string& value)
{
    return "object TX\n  P = " + value + "\nend\n";
}

std::vector<std::uint8_t> ExtendedValue(long double number)
{
    const TExtendedBytes bytes = FloatToExtended(number);
    // The vector is filled with the type byte throughout; the copy then overwrites everything but
    // the first element with the number.
    std::vector<std::uint8_t> value(1 + bytes.size(), V(vaExtended));
    std::copy(bytes.begin(), bytes.end(), value.begin() + 1);
    return value;
}

// An ASCII or UTF-8 value as one quoted run, apostrophes doubled.
std::string QuotedOnOneLine(const std::string& value)
{
    std::string text = "'";
    for (char c : value) {
        text += c;
        // Doubling is how a quoted run holds an apostrophe. The writer uses #39 instead, so this
        // gives a second spelling of the same value.
        if (c == '\'')
            text += c;
    }
    return text + "'";
}

TEST(ObjectText, EachValueTypeHasItsText)
{
    struct TCase {
        std::string Text;
        std::vector<std::uint8_t> Value;
    };
    // Numbers are stored with the low byte first: 1000 is 0x03E8 and becomes E8 03. A currency
    // value is a 64-bit integer scaled by 10000, so -1.5 is stored as -15000, whose low bytes are
    // 68 C5. Strings with a long form carry a four-byte length, short ones a single byte.
    const TCase cases[] = {
        {"Null", {V(vaNull)}},
        {"()", {V(vaList), 0}},
        {"(\n    1\n    'a')", {V(vaList), V(vaInt8), 1, V(vaString), 1, 'a', 0}},
        {"-5", {V(vaInt8), 0xFB}},
        {"1000", {V(vaInt16), 0xE8, 0x03}},
        {"100000", {V(vaInt32), 0xA0, 0x86, 0x01, 0x00}},
        {"1.500000000000000000", {V(vaExtended), 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}},
        {"'It'#39's'", {V(vaString), 4, 'I', 't', '\'', 's'}},
        {"clBtnFace", {V(vaIdent), 9, 'c', 'l', 'B', 't', 'n', 'F', 'a', 'c', 'e'}},
        {"False", {V(vaFalse)}},
        {"True", {V(vaTrue)}},
        {"{}", {V(vaBinary), 0, 0, 0, 0}},
        {"{00FF10}", {V(vaBinary), 3, 0, 0, 0, 0x00, 0xFF, 0x10}},
        {"[]", {V(vaSet), 0}},
        {"[fsBold, fsItalic]", {V(vaSet), 6, 'f', 's', 'B', 'o', 'l', 'd', 8, 'f', 's', 'I', 't', 'a', 'l', 'i', 'c', 0}},
        {"nil", {V(vaNil)}},
        {"<>", {V(vaCollection), 0}},
        {"<\n    item\n      A = 1\n    end\n    item [2]\n    end>",
         {V(vaCollection), V(vaList), 1, 'A', V(vaInt8), 1, 0, V(vaInt8), 2, V(vaList), 0, 0}},
        {"0.25s", {V(vaSingle), 0x00, 0x00, 0x80, 0x3E}},
        {"-1.5c", {V(vaCurrency), 0x68, 0xC5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"0.5d", {V(vaDate), 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}},
        {"3000000000", {V(vaInt64), 0x00, 0x5E, 0xD0, 0xB2, 0, 0, 0, 0}},
        {"'Caf'#233", {V(vaUTF8String), 5, 0, 0, 0, 'C', 'a', 'f', 0xC3, 0xA9}},
        {"0.1f", {V(vaDouble), 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {"'a'#10'b'", {V(vaString), 3, 'a', '\n', 'b'}},
        {"''", {V(vaString), 0}},
    };
    for (const TCase& c : cases) {
        // Both directions run on the same row, so text and bytes must be the exact counterparts of
        // each other.
        std::vector<std::uint8_t> stream = TextToBinary(TextWith(c.Text));
        EXPECT_EQ(ValueBytes(stream), c.Value) << c.Text;
        EXPECT_EQ(BinaryToText(StreamWith(c.Value)), TextWith(c.Text)) << c.Text;
    }
}

TEST(ObjectText, StringKindsTheWriterDoesNotChooseReadAsText)
{
    struct TCase {
        std::vector<std::uint8_t> Value;
        std::string Text;
    };
    // One direction only, as writing the text again would choose another string type. The byte
    // 0x80 becomes #8364, the euro sign as in Windows code page 1252. The wide string counts
    // UTF-16 units, so its two units come out as two codes.
    const TCase cases[] = {
        {{V(vaString), 2, 'n', 0xF3}, "'n'#243"},
        {{V(vaString), 1, 0x80}, "#8364"},
        {{V(vaLString), 1, 0, 0, 0, 'x'}, "'x'"},
        {{V(vaWString), 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}, "#55357#56832"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BinaryToText(StreamWith(c.Value)), TextWith(c.Text)) << c.Text;
}

TEST(ObjectText, TheTextAcceptsWhatItDoesNotWrite)
{
    struct TCase {
        std::string Written;
        std::string Text;
    };
    // These spellings come back in the writer's own form. In the row with 'ab''' the pieces are
    // ab' and ', which join to ab'' and are written as 'ab'#39#39. Code 128512 lies beyond the
    // basic plane and splits into the surrogates 55357 and 56832.
    const TCase cases[] = {
        {"'ab' +\n    'cd'", "'abcd'"},
        {"$FF", "255"},
        {"+7", "7"},
        {"1e3", "1000.000000000000000000"},
        {"#$41'b'", "'Ab'"},
        {"#128512", "#55357#56832"},
        {"'It''s'", "'It'#39's'"},
        {"'ab''' + ''''", "'ab'#39#39"},
        {"true", "True"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BinaryToText(TextToBinary(TextWith(c.Written))), TextWith(c.Text)) << c.Written;
}

// An extended value's text: 16 significant digits in 18 decimals, or exponent form where
// fixed notation would lose them.
TEST(ObjectText, ExtendedValuesHave16DigitsIn18Decimals)
{
    struct TCase {
        long double Value;
        std::string Text;
    };
    // The pairs sit on both sides of a limit. 9999999999999998 still has 16 digits before the
    // point, while 1E16 has 17 and takes the exponent form. 1e-18 just reaches the eighteenth
    // decimal, while 1.5e-18 would need a nineteenth. Two thirds is rounded to 16 digits and then
    // filled up with two zeros.
    const TCase cases[] = {
        {40273, "40273.000000000000000000"},
        {0.5473370486070053L, "0.547337048607005300"},
        {50.00000000000001L, "50.000000000000010000"},
        {-1.25L, "-1.250000000000000000"},
        {0, "0.000000000000000000"},
        {1.0L / 3, "0.333333333333333300"},
        {2.0L / 3, "0.666666666666666700"},
        {9999999999999998, "9999999999999998.000000000000000000"},
        {1e16L, "1E16"},
        {-1.5e20L, "-1.5E20"},
        {1e-18L, "0.000000000000000001"},
        {1.5e-18L, "1.5E-18"},
        {1.25e-300L, "1.25E-300"},
        {123456789.123456789L, "123456789.123456800000000000"},
    };
    for (const TCase& c : cases) {
        const std::string text = BinaryToText(StreamWith(ExtendedValue(c.Value)));
        EXPECT_EQ(text, TextWith(c.Text)) << static_cast<double>(c.Value);
        // What the text says is what it reads back as, and that gives the same text.
        EXPECT_EQ(BinaryToText(TextToBinary(text)), text);
    }
}

TEST(ObjectText, AFloatTheTextCannotWriteIsRefusedAtItsByte)
{
    const long double values[] = {std::numeric_limits<long double>::infinity(),
                                  -std::numeric_limits<long double>::infinity(),
                                  std::numeric_limits<long double>::quiet_NaN()};
    for (long double v : values) {
        // Byte 10 is the value's type byte, right behind the ten bytes that StreamWith puts in
        // front.
        EXPECT_TRUE(Raises<EReadError>([&] { BinaryToText(StreamWith(ExtendedValue(v))); },
                                       "Invalid floating point value at byte 10"));
    }
}

// Where a string's pieces end: 64 UTF-16 units each, a #code one unit, a character
// beyond the basic plane two.
TEST(ObjectText, LongStringsAreCutEvery64Units)
{
    struct TCase {
        std::string Value;
        std::string Text;
    };
    const std::string a64(64, 'a');
    // A string of exactly 64 units stays on the property's line, and one unit more moves it to
    // lines of its own. 63 letters and one apostrophe make 64; a second apostrophe makes 65 and
    // starts a new piece. A character of two units may be cut between its surrogates, and 128
    // units give two full pieces with no empty third.
    const TCase cases[] = {
        {a64, "'" + a64 + "'"},
        {a64 + "b", "\n    '" + a64 + "' +\n    'b'"},
        {std::string(63, 'a') + "'", "'" + std::string(63, 'a') + "'#39"},
        {std::string(63, 'a') + "''", "\n    '" + std::string(63, 'a') + "'#39 +\n    #39"},
        {std::string(63, 'a') + "\U0001F600", "\n    '" + std::string(63, 'a') + "'#55357 +\n    #56832"},
        {std::string(128, 'c'), "\n    '" + std::string(64, 'c') + "' +\n    '" + std::string(64, 'c') + "'"},
    };
    for (const TCase& c : cases) {
        TMemoryStream input;
        std::vector<std::uint8_t> value = {V(vaUTF8String)};
        // Appends the length in bytes, not in characters, as four bytes with the lowest first.
        for (int shift = 0; shift < 32; shift += 8)
            value.push_back(static_cast<std::uint8_t>(c.Value.size() >> shift));
        value.insert(value.end(), c.Value.begin(), c.Value.end());
        const std::string text = BinaryToText(StreamWith(value));
        EXPECT_EQ(text, TextWith(c.Text)) << c.Value;
        // The cut text must give the same stream as the uncut one. The original bytes would not do
        // for comparison, because the text reader picks the string type itself and stores plain
        // ASCII under a shorter one.
        EXPECT_EQ(TextToBinary(text), TextToBinary(TextWith(QuotedOnOneLine(c.Value)))) << c.Value;
    }
}

TEST(ObjectText, BinaryDataFrom32BytesGoesOnLinesOfItsOwn)
{
    auto data = [](std::size_t size) {
        // Just the lowest byte of the length is filled in, so this helper serves sizes below 256.
        std::vector<std::uint8_t> value = {V(vaBinary), static_cast<std::uint8_t>(size), 0, 0, 0};
        for (std::size_t i = 0; i < size; ++i)
            value.push_back(0xAB);
        return value;
    };
    auto hex = [](std::size_t size) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i)
            text += "AB";
        return text;
    };
    EXPECT_EQ(BinaryToText(StreamWith(data(31))), TextWith("{" + hex(31) + "}"));
    EXPECT_EQ(BinaryToText(StreamWith(data(32))), TextWith("{\n    " + hex(32) + "}"));
    // 65 bytes take two full lines of 32 and a third with the one that is left.
    EXPECT_EQ(BinaryToText(StreamWith(data(65))), TextWith("{\n    " + hex(32) + "\n    " + hex(32) + "\n    " + hex(1) + "}"));
}

TEST(ObjectText, NamesBeyondAsciiAreReadAndWrittenAsUtf8)
{
    // Covers an object's name, an event's method name and a set element, each with letters outside
    // ASCII.
    const std::string text = "object \u0424\u043E\u0440\u043C\u04301: TForm1\n"
                             "  Caption = 'x'\n"
                             "  OnClick = \u00C9t\u00E91Click\n"
                             "  Style = [\u03B1\u03B2]\n"
                             "end\n";
    const std::vector<std::uint8_t> binary = TextToBinary(text);
    EXPECT_EQ(BinaryToText(binary), text);
    // An older stream's 8-bit name is taken in the ANSI code page.
    const std::vector<std::uint8_t> ansi = {'T', 'P', 'F', '0', 2, 'T', 'X', 3, 'B', 'o', 0xE9, 0, 0};
    EXPECT_EQ(BinaryToText(ansi), "object Bo\u00E9: TX\nend\n");
}

// A text the reader refuses, and where and why it says it does.
struct TSyntaxError {
    std::string Text;
    // Lines and columns count from 1; an error at the end of the text names the place where the
    // next character would stand.
    int Line;
    int Column;
    std::string Reason;
};

// Checks the same refusal twice: the message has to end with the line number, and the exception's
// own fields have to give the bare reason with line and column.
void ExpectRefused(const TSyntaxError& c)
{
    EXPECT_TRUE(Raises<EParserError>([&] { TextToBinary(c.Text); }, c.Reason + " on line " + std::to_string(c.Line),
                                     [&](const EParserError& error) {
                                         EXPECT_EQ(error.Reason(), c.Reason) << c.Text;
                                         EXPECT_EQ(error.Line(), c.Line) << c.Text;
                                         EXPECT_EQ(error.Column(), c.Column) << c.Text;
                                     }))
        << c.Text;
}

TEST(ObjectText, ColumnsCountCharactersAndSignsAreNoLetters)
{
    // In the first row two spaces, four Cyrillic letters and a space put the 1 in column 8;
    // counted in UTF-8 bytes it would be 12. The multiplication sign lies outside ASCII too, but
    // it does not continue a number or begin a name.
    const TSyntaxError cases[] = {
        {"object \u0424\u043E\u0440\u043C\u04301: TForm1\n  \u041B\u0435\u0432\u043E 1\nend\n", 2, 8, "'=' expected"},
        {"object Form1: TForm1\n  Left = 2\u00D73\nend\n", 2, 11, "Invalid character"},
        {"object Form1: TForm1\n  Left = \u00D7\nend\n", 2, 10, "Invalid character"},
        {"object Form1: TForm1\n  Caption = \u2018x\u2019\nend\n", 2, 13, "Invalid character"},
        {"\xEF\xBB\xBFobject Form1: TForm1\n  Caption = 'Caf\xE9'\nend\n", 2, 17, "Invalid UTF-8 text"},
    };
    for (const TSyntaxError& c : cases)
        ExpectRefused(c);
}

TEST(ObjectText, TheResourceHeaderWrapsTheStream)
{
    const std::string text = "object Form1: TForm1\nend\n";
    TMemoryStream input(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    TMemoryStream wrapped;
    ObjectTextToResource(input, wrapped);
    const std::vector<std::uint8_t> bare = TextToBinary(text);
    // The header takes 16 bytes: three for the type, given as the number 10, seven for the class
    // name in capitals with its closing zero, two fixed bytes, and four for the size. The stream
    // here has 19 bytes, so the three upper bytes of the size are zero.
    std::vector<std::uint8_t> expected = {0xFF, 10, 0, 'T', 'F', 'O', 'R', 'M', '1', 0, 0x30, 0x10,
                                          static_cast<std::uint8_t>(bare.size()), 0, 0, 0};
    expected.insert(expected.end(), bare.begin(), bare.end());
    EXPECT_EQ(std::vector<std::uint8_t>(wrapped.Memory().begin(), wrapped.Memory().end()), expected);
    // Writing left the position at the end, and the next calls read from the current position.
    wrapped.SetPosition(0);
    EXPECT_TRUE(IsBinaryForm(wrapped));
    // The check must not consume what it looks at, since the conversion below starts from the same
    // stream.
    EXPECT_EQ(wrapped.Position(), 0u);
    TMemoryStream back;
    ObjectResourceToText(wrapped, back);
    EXPECT_EQ(std::string(back.Memory().begin(), back.Memory().end()), text);

    // Every cut of the header is refused as one.
    for (std::size_t size = 1; size < 16; ++size) {
        TMemoryStream cut(std::span(expected.data(), size));
        TMemoryStream output;
        EXPECT_THROW(ObjectResourceToText(cut, output), EReadError) << size;
    }
    std::vector<std::uint8_t> otherType = expected;
    // Changes the type number alone, so the rest of the header stays valid and the error has to
    // name byte 1.
    otherType[1] = 3;
    TMemoryStream other(otherType);
    TMemoryStream output;
    EXPECT_TRUE(Raises<EReadError>([&] { ObjectResourceToText(other, output); },
                                   "The resource header's type is not RT_RCDATA (10) at byte 1"));
}

TEST(ObjectText, BytesAfterTheRootObjectAreRefused)
{
    std::vector<std::uint8_t> stream = TextToBinary("object Form1: TForm1\nend\n");
    // Counting from 0, the old size is also the number of the first surplus byte, which the
    // message must name.
    const std::size_t end = stream.size();
    stream.push_back(0);
    EXPECT_TRUE(Raises<EReadError>([&] { BinaryToText(stream); },
                                   "The form ends before the stream does at byte " + std::to_string(end)));
}

TEST(ObjectText, HeadersWithFlagsAndWithoutNames)
{
    const std::string text = "object Form1: TStreamedForm\n"
                             "  inherited Edit1: TTestControl [2]\n"
                             "  end\n"
                             "  inline Frame1: TTestControl\n"
                             "  end\n"
                             "  object TTestControl\n"
                             "  end\n"
                             "end\n";
    std::vector<std::uint8_t> stream = TextToBinary(text);
    // TPF0 takes 4 bytes, the class name 14, the form's name 6 and the end of its properties 1, so
    // the first child starts at byte 25. The upper half of 0xF3 marks a byte of flags; the lower
    // half combines 1 for inherited with 2 for the position that follows, here [2].
    EXPECT_EQ(stream[25], 0xF3);
    EXPECT_EQ(BinaryToText(stream), text);
}

TEST(ObjectText, SyntaxErrorsSayWhereAndWhat)
{
    // The position is that of the offending part, which is not always where reading stopped. An
    // odd number of hex digits is reported at the opening brace, a wrong digit at the digit
    // itself. Code 1114112 is one past the last Unicode character and is reported at its last
    // digit, where the limit is crossed. A name of 256 bytes is one too long for its single length
    // byte, and a property after a child object is refused because properties come first.
    const TSyntaxError cases[] = {
        {"", 1, 1, "'object' expected"},
        {"object Form1: TForm1\n  Caption = 'x\nend\n", 2, 13, "Unterminated string"},
        {"object Form1: TForm1\n  Caption 'x'\nend\n", 2, 11, "'=' expected"},
        {"object Form1: TForm1\n  Left = 12x\nend\n", 2, 10, "Invalid number"},
        {"object Form1: TForm1\n  Left = 99999999999999999999\nend\n", 2, 10, "Invalid number"},
        {"object Form1: TForm1\n  Left = ;\nend\n", 2, 10, "Invalid character"},
        {"object Form1: TForm1\n  Style = [a b]\nend\n", 2, 14, "']' expected"},
        {"object Form1: TForm1\n  Data = {0F1}\nend\n", 2, 10, "Invalid binary value"},
        {"object Form1: TForm1\n  Data = {0G}\nend\n", 2, 12, "Invalid binary value"},
        {"object Form1: TForm1\n  Items = <\n    object\n  >\nend\n", 3, 5, "'item' expected"},
        {"object Form1: TForm1\n  Caption = 'a' + 1\nend\n", 2, 19, "String expected"},
        {"object Form1: TForm1\n  Caption = #\nend\n", 2, 14, "Character code expected"},
        {"object Form1: TForm1\n  Caption = #1114112\nend\n", 2, 20, "Invalid character code"},
        {"object Form1: TForm1\nend\nend\n", 3, 1, "End of file expected"},
        {"object Form1: TForm1\n  object Edit1: TEdit\n  end\n  Left = 1\nend\n", 4, 3, "'end' expected"},
        {"object Form1: TForm1\n  Left =\n", 3, 1, "Invalid property value"},
        {"object Form1: TForm1\n  Left = 1\n", 3, 1, "Identifier expected"},
        {"object Form1: TForm1\n  " + std::string(256, 'a') + " = 1\nend\n", 2, 3, "Identifier too long"},
    };
    for (const TSyntaxError& c : cases)
        ExpectRefused(c);
}

TEST(ObjectText, TheCalculatorsFormRoundTripsExactly)
{
    // Combines dotted property names, a string list, event handlers, an empty set and a collection
    // in nested objects. The layout inside the raw string counts, since the result is compared
    // character by character.
    const std::string text = R"(object Form1: TStreamedForm
  Caption = 'Form1'
  Font.Color = clWindowText
  Font.Style = []
  object RadioGroup1: TTestControl
    Caption = 'Operaci'#243'n '
    Items.Strings = (
      'SUM'
      'AVG'
      'MUL')
    OnClick = RadioGroup1Click
  end
  object Tallywatch1: TTallywatch
    OnCatchEvent = Tallywatch1CatchEvent
    Controls = <
      item
        Control = Edit1
      end
      item
        Control = Edit2
      end>
    Left = 8
    Top = 8
  end
end
)";
    std::vector<std::uint8_t> binary = TextToBinary(text);
    EXPECT_EQ(BinaryToText(binary), text);
    // The text comparison alone could miss two differing streams that print alike, so the bytes
    // are compared as well.
    EXPECT_EQ(TextToBinary(BinaryToText(binary)), binary);
}

}
