/*
 * Checks the writer twice over: first the exact bytes of single values, then whole forms, compared
 * as form text or read back and written again. The value tests pass a lambda to Written and
 * compare what it leaves in the stream, while the form tests go through the shared helpers for
 * text and streams. Components created with new are given the form as owner, which deletes them
 * with itself.
 */
#include "tests/classes/StreamedComponents.h"

#include "platform/classes/Filer.h"
#include "platform/classes/Stream.h"
#include "platform/classes/Writer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using enum TValueType;

// Returns what the callback wrote to a fresh stream. The bytes are copied while the writer still
// exists, so they must have reached the stream by then. An exception from the callback passes
// through to the test.
std::vector<std::uint8_t> Written(const std::function<void(TWriter&)>& write)
{
    TMemoryStream stream;
    TWriter writer(stream);
    write(writer);
    return {stream.Memory().begin(), stream.Memory().end()};
}

TEST(Writer, IntegersTakeTheSmallestType)
{
    struct TCase {
        std::int64_t Value;
        std::vector<std::uint8_t> Bytes;
    };
    // The values lie at the edges of the types: 127 still fits in one byte, 128 needs two. The low
    // byte comes first, so 32768 as four bytes is 00 80 00 00.
    const TCase cases[] = {
        {0, {V(vaInt8), 0}},
        {-128, {V(vaInt8), 0x80}},
        {127, {V(vaInt8), 0x7F}},
        {128, {V(vaInt16), 0x80, 0x00}},
        {-32768, {V(vaInt16), 0x00, 0x80}},
        {32768, {V(vaInt32), 0x00, 0x80, 0x00, 0x00}},
        {-2147483648LL, {V(vaInt32), 0x00, 0x00, 0x00, 0x80}},
        {2147483648LL, {V(vaInt64), 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Written([&](TWriter& w) { w.WriteInteger(c.Value); }), c.Bytes) << c.Value;
}

TEST(Writer, StringsTakeTheKindTheirContentNeeds)
{
    struct TCase {
        std::string Text;
        TValueType Type;
        std::size_t HeaderSize;
    };
    // The header is the type byte and the length: one length byte makes 2, four make 5. So 255
    // bytes is the most a vaString holds, while a single letter outside ASCII calls for
    // vaUTF8String however short the text is.
    const TCase cases[] = {
        {"", vaString, 2},
        {std::string(255, 'a'), vaString, 2},
        {std::string(256, 'a'), vaLString, 5},
        {"Operaci\u00F3n ", vaUTF8String, 5},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint8_t> bytes = Written([&](TWriter& w) { w.WriteString(c.Text); });
        ASSERT_EQ(bytes.size(), c.HeaderSize + c.Text.size()) << c.Text;
        EXPECT_EQ(bytes[0], V(c.Type)) << c.Text;
        EXPECT_EQ(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(c.HeaderSize), bytes.end()), c.Text);
    }
    // WriteStr has no longer form to fall back on, so one byte over the limit raises.
    EXPECT_THROW(Written([](TWriter& w) { w.WriteStr(std::string(256, 'a')); }), EWriteError);
}

TEST(Writer, IdentifiersForTheWordsOfTheirOwnTypes)
{
    EXPECT_EQ(Written([](TWriter& w) {
                  // Words with a type of their own shrink to that one byte, in any letter case;
                  // any other identifier is written as vaIdent, a length byte and its letters.
                  w.WriteIdent("True");
                  w.WriteIdent("false");
                  w.WriteIdent("nil");
                  w.WriteIdent("Null");
                  w.WriteIdent("Edit1");
              }),
              (std::vector<std::uint8_t>{V(vaTrue), V(vaFalse), V(vaNil), V(vaNull), V(vaIdent), 5, 'E', 'd', 'i', 't', '1'}));
}

TEST(Writer, APrefixOnlyWhenAFlagIsSet)
{
    EXPECT_TRUE(Written([](TWriter& w) { w.WritePrefix({}, 0); }).empty());
    // The two flags make up the 3 in the low half of 0xF3, and the child position follows as an
    // ordinary integer.
    EXPECT_EQ(Written([](TWriter& w) { w.WritePrefix({TFilerFlag::ffInherited, TFilerFlag::ffChildPos}, 3); }),
              (std::vector<std::uint8_t>{0xF3, V(vaInt8), 3}));
}

TEST(Writer, ABuiltFormIsWrittenAsItsFormText)
{
    TStreamedForm form(nullptr);
    form.SetName("Form1");
    form.SetCaption("Caf\u00E9");
    form.Font()->SetColor(clTestFace);
    auto* edit = new TTestControl(&form);
    edit->SetName("Edit1");
    edit->SetLeft(300);
    edit->Items()->Add("SUM");
    edit->SetOnClick(Method<&TStreamedForm::ButtonClick>(&form));
    auto* panel = new TTestControl(&form);
    panel->SetName("Panel1");
    auto* inner = new TTestControl(&form);
    inner->SetName("Edit2");
    // Owned by the form but placed in the panel, so it must be written inside Panel1's block.
    inner->SetParentComponent(panel);
    inner->SetBuddy(edit);
    inner->SetAlign(TTestAlign::alTop);
    auto* watch = new TTestWatch(&form);
    watch->SetName("Watch1");
    // The watch publishes no position: the design position is written after its properties, and
    // the zero Top is left out.
    watch->SetDesignPosition(8, 0);
    static_cast<TTestItem*>(watch->Items()->Add())->SetControl(inner);
    // An event bound to a method that the form does not publish cannot be stored.
    watch->SetOnCatch(TTestCatchEvent(&form, [](void*, TObject*, int) {}));

    // Numbers, booleans, enumerations and sets are written even when unchanged, such as Top = 0,
    // while empty strings, empty lists, null references and unbound events are left out.
    EXPECT_EQ(BinaryToText(WriteRoot(form)), R"(object Form1: TStreamedForm
  Caption = 'Caf'#233
  Font.Height = 0
  Font.Color = clTestFace
  Font.Style = []
  object Edit1: TTestControl
    Left = 300
    Top = 0
    Visible = True
    Align = alNone
    Font.Height = 0
    Font.Color = clTestBlack
    Font.Style = []
    Items.Strings = (
      'SUM')
    OnClick = ButtonClick
  end
  object Panel1: TTestControl
    Left = 0
    Top = 0
    Visible = True
    Align = alNone
    Font.Height = 0
    Font.Color = clTestBlack
    Font.Style = []
    object Edit2: TTestControl
      Left = 0
      Top = 0
      Visible = True
      Align = alTop
      Font.Height = 0
      Font.Color = clTestBlack
      Font.Style = []
      Buddy = Edit1
    end
  end
  object Watch1: TTestWatch
    Items = <
      item
        Control = Edit2
        Value = 0
      end>
    Left = 8
  end
end
)");
    EXPECT_TRUE(form.ComponentState().Empty());
}

TEST(Writer, WhatItWritesReadsBackToTheSameStream)
{
    TStreamedForm form(nullptr);
    // Covers a non-ASCII letter and a trailing space, a control that is its own buddy, a number
    // too large for 16 bits and a design position with only Top.
    std::vector<std::uint8_t> stored = TextToBinary(R"(object Form1: TStreamedForm
  Caption = 'Operaci'#243'n '
  object Edit1: TTestControl
    Caption = 'x'
    Buddy = Edit1
  end
  object Watch1: TTestWatch
    Items = <
      item
        Control = Edit1
        Value = 70000
      end>
    OnCatch = WatchCatch
    Top = 12
  end
end
)");
    ReadInto(form, stored);
    std::vector<std::uint8_t> written = WriteRoot(form);
    TStreamedForm again(nullptr);
    ReadInto(again, written);
    // Compared with the first written stream rather than with stored: writing adds properties the
    // text leaves out, such as Left = 0.
    EXPECT_EQ(WriteRoot(again), written);
    EXPECT_EQ(TextToBinary(BinaryToText(written)), written);
    EXPECT_EQ(again.Watch1->DesignTop(), 12);
    EXPECT_EQ(static_cast<TTestItem*>(again.Watch1->Items()->Items(0))->Value(), 70000);
    EXPECT_EQ(again.Edit1->Buddy(), again.Edit1);
}

// A name longer than a short string holds cannot be stored: the writing stops there, and
// neither the child nor the form it was written with is left marked as being written.
TEST(Writer, AFailedWritingLeavesNoComponentWriting)
{
    TStreamedForm form(nullptr);
    form.SetName("Form1");
    auto* edit = new TTestControl(&form);
    edit->SetName(std::string(256, 'a'));
    EXPECT_THROW(WriteRoot(form), EWriteError);
    // The exception comes up from the child through the form, so both marks have to be taken off
    // on the way out.
    EXPECT_FALSE(form.ComponentState().Contains(TComponentStateItem::csWriting));
    EXPECT_FALSE(edit->ComponentState().Contains(TComponentStateItem::csWriting));
}

}
