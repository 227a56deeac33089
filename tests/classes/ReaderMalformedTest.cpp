/*
 * Feeds damaged or over-nested input to ReadInto, BinaryToText and TextToBinary and checks that it
 * is refused with the expected exception. The byte streams come from converting form text, from
 * FormWithProperty, or are built by hand where the nesting must be extreme. After failed reads the
 * tests also inspect the root form for leftover state flags or child components. The last test
 * pins the exact depth at which acceptance turns into refusal, for text and binary alike.
 */
#include "tests/classes/StreamedComponents.h"

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using enum TValueType;

// The truncation test cuts the converted form at each byte, so the values used here decide which
// kinds get cut midway: strings, a string list, references, an event, a collection, and 300, which
// is too large for a signed byte.
const char* const SmallForm = R"(object Form1: TStreamedForm
  Caption = 'Small'
  object Edit1: TTestControl
    Left = 300
    Items.Strings = (
      'A')
    Buddy = Edit1
    OnClick = ButtonClick
  end
  object Watch1: TTestWatch
    Items = <
      item
        Control = Edit1
      end>
    Left = 8
  end
end
)";

// A stream that starts a form and an Edit1 child, then holds the property bytes given.
std::vector<std::uint8_t> FormWithProperty(std::string_view name, std::vector<std::uint8_t> value)
{
    // The root header says TTestForm although the tests read into a TStreamedForm; the errors
    // expected for Edit1 rely on the reader getting past that. The first 0 is the empty root name
    // and the second ends the root's properties, so the next byte starts the child.
    std::vector<std::uint8_t> bytes = {'T', 'P', 'F', '0', 9, 'T', 'T', 'e', 's', 't', 'F', 'o', 'r', 'm', 0, 0,
                                       12, 'T', 'T', 'e', 's', 't', 'C', 'o', 'n', 't', 'r', 'o', 'l',
                                       5, 'E', 'd', 'i', 't', '1'};
    // The length prefix is a single byte, so name must stay under 256 characters.
    bytes.push_back(static_cast<std::uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), value.begin(), value.end());
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    return bytes;
}

TEST(MalformedStream, TruncatedAtEveryByteRaisesReadErrorAndLeaksNothing)
{
    std::vector<std::uint8_t> bytes = TextToBinary(SmallForm);
    {
        TStreamedForm form(nullptr);
        ReadInto(form, bytes);
        ASSERT_EQ(form.ComponentCount(), 2);
    }
    // Stops short of the full size: each proper prefix must fail, even the one that lacks only the
    // final closing byte.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        TStreamedForm form(nullptr);
        EXPECT_THROW(ReadInto(form, truncated), EReadError) << size;
        EXPECT_TRUE(form.ComponentState().Empty()) << size;
        EXPECT_THROW(BinaryToText(truncated), EReadError) << size;
    }
}

TEST(MalformedStream, ValuesThatDoNotFitRaiseReadError)
{
    struct TCase {
        const char* What;
        std::string_view Property;
        std::vector<std::uint8_t> Value;
        const char* Message;
        bool Corrupt = true;
    };
    // The zeros that FormWithProperty appends also count as available bytes. The wide string
    // claims 5 characters, or 10 bytes, but only 4 of its own and 4 zeros follow. A count of
    // 0x7FFFFFFF doubles to 4294967294 bytes, which a signed 32-bit size cannot hold.
    const TCase cases[] = {
        {"unknown value type", "Caption", {0x7F}, "Error reading Edit1.Caption: Invalid stream format"},
        {"value type after the last", "Caption", {LastValueType + 1}, "Error reading Edit1.Caption: Invalid stream format"},
        {"long string longer than the stream", "Caption", {V(vaLString), 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         "Error reading Edit1.Caption: Stream read error"},
        {"UTF-8 string longer than the stream", "Caption", {V(vaUTF8String), 0x00, 0x00, 0x00, 0x40},
         "Error reading Edit1.Caption: Stream read error"},
        {"wide string longer than the stream", "Caption", {V(vaWString), 0x05, 0x00, 0x00, 0x00, 'a', 0, 'b', 0},
         "Error reading Edit1.Caption: Stream read error"},
        {"wide string count that overflows", "Caption", {V(vaWString), 0xFF, 0xFF, 0xFF, 0x7F},
         "Error reading Edit1.Caption: Stream read error"},
        {"short string past the end", "Caption", {V(vaString), 200, 'a'}, "Error reading Edit1.Caption: Stream read error"},
        {"list where a string belongs", "Caption", {V(vaList), 0}, "Error reading Edit1.Caption: Invalid property value", false},
        {"float where an integer belongs", "Left", {V(vaDouble), 0, 0, 0, 0, 0, 0, 0, 0},
         "Error reading Edit1.Left: Invalid property value", false},
        {"set where an identifier belongs", "Align", {V(vaSet), 50, 'a'}, "Error reading Edit1.Align: Invalid property value", false},
        {"collection where strings belong", "Items.Strings", {V(vaCollection), 0},
         "Error reading Edit1.Items.Strings: Invalid property value", false},
    };
    for (const TCase& c : cases) {
        TStreamedForm form(nullptr);
        EXPECT_TRUE(Raises<EReadError>([&] { ReadInto(form, FormWithProperty(c.Property, c.Value)); }, c.Message)) << c.What;
        // Edit1 already exists when its property fails, so a count of 0 shows that it was released
        // again.
        EXPECT_EQ(form.ComponentCount(), 0) << c.What;
        // A value of the wrong type is still a well-formed stream.
        if (c.Corrupt) {
            EXPECT_THROW(BinaryToText(FormWithProperty(c.Property, c.Value)), EReadError) << c.What;
        }
    }
}

TEST(MalformedStream, DeepNestingIsRefusedNotRecursedInto)
{
    std::vector<std::uint8_t> objects = {'T', 'P', 'F', '0'};
    std::vector<std::uint8_t> lists = {'T', 'P', 'F', '0', 9, 'T', 'T', 'e', 's', 't', 'F', 'o', 'r', 'm', 0, 1, 'X'};
    for (int i = 0; i < 100000; ++i) {
        // An empty name and an empty property list follow the class name, so the next object
        // header is read as a child of this one. Nothing closes the objects, which makes each a
        // level deeper.
        objects.insert(objects.end(), {12, 'T', 'T', 'e', 's', 't', 'C', 'o', 'n', 't', 'r', 'o', 'l', 0, 0});
        lists.push_back(V(vaList));
    }
    TStreamedForm form(nullptr);
    EXPECT_THROW(ReadInto(form, objects), EReadError);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_THROW(BinaryToText(objects), EReadError);
    EXPECT_THROW(BinaryToText(lists), EReadError);
}

TEST(MalformedStream, DeepNestingInFormTextIsAParserError)
{
    std::string text = "object Form1: TStreamedForm\n  X = ";
    text.append(100000, '(');
    EXPECT_THROW(TextToBinary(text), EParserError);
}

// Lists nested as deep as the converters allow go both ways; one level more is refused by
// each, as a corrupt input rather than recursed into.
TEST(MalformedStream, NestingUpToTheLimitConvertsAndOneLevelMoreIsRefused)
{
    auto text = [](int lists) {
        return "object Form1: TStreamedForm\n  X = " + std::string(lists, '(') + "1" + std::string(lists, ')') + "\nend\n";
    };
    // The object and the property's value are two levels of their own.
    const int deepest = MaxFilerNesting - 2;
    const std::vector<std::uint8_t> bytes = TextToBinary(text(deepest));
    // Comparing bytes after a full round trip shows that neither converter loses a level at the
    // limit.
    EXPECT_EQ(TextToBinary(BinaryToText(bytes)), bytes);
    EXPECT_TRUE(Raises<EParserError>([&] { TextToBinary(text(deepest + 1)); }, "Nesting too deep on line 2"));
    std::vector<std::uint8_t> deeper = bytes;
    const std::uint8_t property[] = {1, 'X'};
    // The length byte 1 and the letter X locate the property name; adding 2 moves to the first
    // byte of its value.
    auto value = std::search(deeper.begin(), deeper.end(), std::begin(property), std::end(property)) + 2;
    // The list that opens the level too many, at the property's level plus the levels below.
    const auto refused = static_cast<std::size_t>(value - deeper.begin()) + MaxFilerNesting - 1;
    // The offset is taken before this insert because inserting invalidates value. With the added
    // list, MaxFilerNesting - 1 one-byte list markers start at value, so the expected position is
    // just past the last of them.
    deeper.insert(value, V(vaList));
    // The added list needs an end of its own, placed before the two bytes that close the form's
    // properties and its children.
    deeper.insert(deeper.end() - 2, 0);
    EXPECT_TRUE(Raises<EReadError>([&] { BinaryToText(deeper); }, "Invalid stream format at byte " + std::to_string(refused)));
}

}
