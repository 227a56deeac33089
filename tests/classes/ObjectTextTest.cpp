#include "tests/classes/StreamedComponents.h"

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

namespace {

using enum TValueType;

// The bytes of the single property "P = <value>" of an unnamed TX object.
std::vector<std::uint8_t> ValueBytes(const std::vector<std::uint8_t>& stream)
{
    const std::size_t header = 4 + 3 + 1 + 2;
    std::vector<std::uint8_t> value;
    for (std::size_t i = header; i + 2 < stream.size(); ++i)
        value.push_back(stream[i]);
    return value;
}

std::vector<std::uint8_t> StreamWith(const std::vector<std::uint8_t>& value)
{
    std::vector<std::uint8_t> stream = {'T', 'P', 'F', '0', 2, 'T', 'X', 0, 1, 'P'};
    for (std::uint8_t byte : value)
        stream.push_back(byte);
    stream.push_back(0);
    stream.push_back(0);
    return stream;
}

std::string TextWith(const std::string& value)
{
    return "object TX\n  P = " + value + "\nend\n";
}

TEST(ObjectText, EachValueTypeHasItsText)
{
    struct TCase {
        std::string Text;
        std::vector<std::uint8_t> Value;
    };
    const TCase cases[] = {
        {"Null", {V(vaNull)}},
        {"()", {V(vaList), 0}},
        {"(\n    1\n    'a')", {V(vaList), V(vaInt8), 1, V(vaString), 1, 'a', 0}},
        {"-5", {V(vaInt8), 0xFB}},
        {"1000", {V(vaInt16), 0xE8, 0x03}},
        {"100000", {V(vaInt32), 0xA0, 0x86, 0x01, 0x00}},
        {"1.5", {V(vaExtended), 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}},
        {"'It''s'", {V(vaString), 4, 'I', 't', '\'', 's'}},
        {"clBtnFace", {V(vaIdent), 9, 'c', 'l', 'B', 't', 'n', 'F', 'a', 'c', 'e'}},
        {"False", {V(vaFalse)}},
        {"True", {V(vaTrue)}},
        {"{}", {V(vaBinary), 0, 0, 0, 0}},
        {"{\n    00FF10}", {V(vaBinary), 3, 0, 0, 0, 0x00, 0xFF, 0x10}},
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
    const TCase cases[] = {
        {{V(vaString), 2, 'n', 0xF3}, "'n'#243"},
        {{V(vaString), 1, 0x80}, "#8364"},
        {{V(vaLString), 1, 0, 0, 0, 'x'}, "'x'"},
        {{V(vaWString), 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}, "#128512"},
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
    const TCase cases[] = {
        {"'ab' +\n    'cd'", "'abcd'"},
        {"$FF", "255"},
        {"+7", "7"},
        {"1e3", "1000.0"},
        {"#$41'b'", "'Ab'"},
        {"#55357#56832", "#128512"},
        {"true", "True"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BinaryToText(TextToBinary(TextWith(c.Written))), TextWith(c.Text)) << c.Written;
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
    EXPECT_EQ(stream[25], 0xF3);
    EXPECT_EQ(BinaryToText(stream), text);
}

TEST(ObjectText, SyntaxErrorsSayWhereAndWhat)
{
    struct TCase {
        std::string Text;
        int Line;
        int Column;
        std::string Reason;
    };
    const TCase cases[] = {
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
    for (const TCase& c : cases) {
        EXPECT_TRUE(Raises<EParserError>([&] { TextToBinary(c.Text); }, c.Reason + " on line " + std::to_string(c.Line),
                                         [&](const EParserError& error) {
                                             EXPECT_EQ(error.Reason(), c.Reason) << c.Text;
                                             EXPECT_EQ(error.Line(), c.Line) << c.Text;
                                             EXPECT_EQ(error.Column(), c.Column) << c.Text;
                                         }))
            << c.Text;
    }
}

TEST(ObjectText, TheCalculatorsFormRoundTripsExactly)
{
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
    EXPECT_EQ(TextToBinary(BinaryToText(binary)), binary);
}

}
