/*
 * Reads forms written as text, converted to binary by TextToBinary, into a TStreamedForm and
 * checks the resulting components, properties, events and references. Reading creates and fills
 * the children first, then resolves the recorded references, and only then calls Loaded; the
 * form's log makes that order visible. The failure tests check the error message and which
 * components survive, since what a failing child created must go while earlier children stay. The
 * parameterized tests at the end splice index bytes into a converted form and require the reader
 * and BinaryToText to accept or refuse the same ones.
 */
#include "tests/classes/StreamedComponents.h"

#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace {

using enum TComponentStateItem;

// Several tests depend on details here. Edit1 refers to Edit2 before Edit2 exists, and Edit2 sits
// inside Panel1, so ownership and parentage differ. The second item spells the name as edit2 to
// exercise case-insensitive lookup, and Edit9 names no component at all.
const char* const SampleForm = R"(object Form1: TStreamedForm
  Caption = 'Sample'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clTestFace
  Font.Style = [fsBold, fsUnderline]
  object Edit1: TTestControl
    Left = 72
    Top = 8
    Caption = 'First'
    Visible = False
    Align = alClient
    Buddy = Edit2
    OnClick = ButtonClick
  end
  object Panel1: TTestControl
    object Edit2: TTestControl
      Items.Strings = (
        'SUM'
        'AVG'
        'MUL')
    end
  end
  object Label1: TTestLabel
    Caption = 'Label'
  end
  object Watch1: TTestWatch
    OnCatch = WatchCatch
    Items = <
      item
        Control = Edit1
        Value = 1
      end
      item
        Control = edit2
      end
      item
        Control = Edit9
      end>
    Left = 8
    Top = 16
  end
end
)";

// GoogleTest builds a new fixture for each test, so Form starts empty every time. Tests that loop
// over several failing inputs declare a local form instead, to keep one case from affecting the
// next.
class ReaderTest : public testing::Test {
protected:
    void Read(std::string_view text) { ReadInto(Form, TextToBinary(text)); }

    // The message of the error that reading text raises, with its class.
    template <class E>
    std::string ReadError(std::string_view text)
    {
        // Only E is caught; an exception of another class escapes and fails the test, so the
        // template argument is part of what is checked. If nothing is thrown, the returned text
        // differs from the expected message and the comparison fails.
        try {
            Read(text);
        } catch (const E& error) {
            return error.Message();
        }
        return "no error";
    }

    // Has no owner, and owns the components that tests create with new, which is why they are
    // never deleted by hand.
    TStreamedForm Form{nullptr};
};

TEST_F(ReaderTest, ChildrenAreOwnedByTheRootInStoredOrderWithNamesAndFields)
{
    Read(SampleForm);
    EXPECT_EQ(Form.Name(), "Form1");
    ASSERT_EQ(Form.ComponentCount(), 5);
    std::vector<std::string> names;
    for (int i = 0; i < Form.ComponentCount(); ++i)
        names.push_back(Form.Components(i)->Name());
    // Edit2 comes third although it is nested in Panel1: the root owns nested components too, in
    // the order their headers appear in the stream.
    EXPECT_EQ(names, (std::vector<std::string>{"Edit1", "Panel1", "Edit2", "Label1", "Watch1"}));
    EXPECT_EQ(Form.Edit1, Form.Components(0));
    EXPECT_EQ(Form.Panel1, Form.Components(1));
    EXPECT_EQ(Form.Edit2, Form.Components(2));
    EXPECT_EQ(Form.Watch1, Form.Components(4));
    EXPECT_EQ(Form.Components(3)->ClassName(), "TTestLabel");
    // The parent follows the nesting in the stream, unlike the owner, so Edit2 reports Panel1 here
    // while still being listed among the form's components.
    EXPECT_EQ(Form.Edit1->GetParentComponent(), &Form);
    EXPECT_EQ(Form.Edit2->GetParentComponent(), Form.Panel1);
}

TEST_F(ReaderTest, PlainValuesAndDottedPropertiesAreSet)
{
    Read(SampleForm);
    EXPECT_EQ(Form.Caption(), "Sample");
    EXPECT_EQ(Form.Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(Form.Font()->Height(), -11);
    EXPECT_EQ(Form.Font()->Color(), clTestFace);
    EXPECT_EQ(Form.Font()->Style(), (TSet<TTestStyle>{TTestStyle::fsBold, TTestStyle::fsUnderline}));
    EXPECT_EQ(Form.Edit1->Left(), 72);
    EXPECT_EQ(Form.Edit1->Caption(), "First");
    EXPECT_FALSE(Form.Edit1->Visible());
    EXPECT_EQ(Form.Edit1->Align(), TTestAlign::alClient);
    ASSERT_EQ(Form.Edit2->Items()->Count(), 3);
    EXPECT_EQ(Form.Edit2->Items()->Strings(2), "MUL");
}

TEST_F(ReaderTest, EventsAreBoundToTheRootsPublishedMethods)
{
    Read(SampleForm);
    // Calling the event shows that it is bound to this form instance: the handler stores its
    // argument in Form.Clicked.
    Form.Edit1->OnClick()(Form.Edit1);
    EXPECT_EQ(Form.Clicked, Form.Edit1);
    Form.Watch1->OnCatch()(Form.Watch1, 7);
    EXPECT_EQ(Form.Caught, 7);
}

TEST_F(ReaderTest, ReferencesResolveAfterTheLastChildWithLetterCaseIgnored)
{
    Read(SampleForm);
    EXPECT_EQ(Form.Edit1->Buddy(), Form.Edit2);
    TCollection& items = *Form.Watch1->Items();
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(static_cast<TTestItem*>(items.Items(0))->Control(), Form.Edit1);
    EXPECT_EQ(static_cast<TTestItem*>(items.Items(0))->Value(), 1);
    EXPECT_EQ(static_cast<TTestItem*>(items.Items(1))->Control(), Form.Edit2);
    // Edit9 matches nothing, and an unresolved name is not an error: the reference stays null and
    // reading succeeds.
    EXPECT_EQ(static_cast<TTestItem*>(items.Items(2))->Control(), nullptr);
}

TEST_F(ReaderTest, TheFirstOwnedComponentOfTheNameIsTaken)
{
    // A component created by the root before reading holds the name first.
    auto* early = new TTestControl(&Form);
    early->SetName("Early");
    // The stream never mentions Early, so the lookup must search everything the root owns, not
    // just what the reader created.
    Read("object Form1: TStreamedForm\n  object Edit1: TTestControl\n    Buddy = EARLY\n  end\nend\n");
    EXPECT_EQ(Form.Edit1->Buddy(), early);
}

TEST_F(ReaderTest, ReferenceToAComponentOfTheWrongClassIsAnError)
{
    // Watch1 exists but is of the wrong class for Control. The mismatch can show only once the
    // name is resolved, after the properties are read, yet the message still gives the full path
    // down to Items[0].
    EXPECT_EQ(ReadError<EReadError>("object Form1: TStreamedForm\n  object Watch1: TTestWatch\n    Items = <\n      item\n"
                                    "        Control = Watch1\n      end>\n  end\nend\n"),
              "Error reading Watch1.Items[0].Control: Invalid property value");
}

TEST_F(ReaderTest, ACollectionIsFilledInPlace)
{
    auto* watch = new TTestWatch(&Form);
    watch->SetName("Watch1");
    TCollection* items = watch->Items();
    items->Add();
    items->Add();
    // An inherited component keeps its objects: the stored list replaces the entries.
    Read("object Form1: TStreamedForm\n  inherited Watch1: TTestWatch\n    Items = <\n      item\n        Value = 5\n"
         "      end>\n  end\nend\n");
    // The collection object must be the same one as before, since other code may hold a pointer to
    // it. Its two old entries are replaced by the single stored one, not added to it.
    EXPECT_EQ(watch->Items(), items);
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(static_cast<TTestItem*>(items->Items(0))->Value(), 5);
}

TEST_F(ReaderTest, AnEmptyStoredCollectionKeepsTheEntries)
{
    auto* watch = new TTestWatch(&Form);
    watch->SetName("Watch1");
    watch->Items()->Add();
    // An empty list does not clear the collection, in contrast to a list with items, which
    // replaces what was there.
    Read("object Form1: TStreamedForm\n  inherited Watch1: TTestWatch\n    Items = <>\n  end\nend\n");
    EXPECT_EQ(watch->Items()->Count(), 1);
}

TEST_F(ReaderTest, ANonVisualComponentKeepsItsDesignerPosition)
{
    Read(SampleForm);
    // TTestWatch takes the stored Left and Top as its designer position. Edit1 has a Left property
    // of its own, so its 72 goes there and its DesignLeft stays 0.
    EXPECT_EQ(Form.Watch1->DesignLeft(), 8);
    EXPECT_EQ(Form.Watch1->DesignTop(), 16);
    EXPECT_EQ(Form.Edit1->DesignLeft(), 0);
}

// References resolve in the order they were recorded, after the last child and before
// anything is finished.
TEST_F(ReaderTest, StatesAndTheOrderOfReadingResolvingAndFinishing)
{
    Read(SampleForm);
    // The log pins three phases. The ReadState entries follow stored order with the loading and
    // reading flags set; then come the references in the order recorded, where Edit9 leaves no
    // entry; then Loaded runs for the form before its children, with reading already cleared.
    EXPECT_EQ(Form.Log.Events, (std::vector<std::string>{
                                   "ReadState LR Edit1", "ReadState LR Panel1", "ReadState LR Edit2",
                                   "ReadState LR Label1", "Buddy Edit2", "Control Edit1", "Control Edit2",
                                   "Loaded L Form1", "Loaded L Edit1", "Loaded L Panel1",
                                   "Loaded L Edit2", "Loaded L Label1", "Loaded L Watch1"}));
    // The form enters both states before its first child is constructed, so a component can tell
    // from its owner, even in its constructor, that it is being loaded.
    EXPECT_EQ(Form.Watch1->OwnerStateAtConstruction, (TComponentState{csLoading, csReading}));
    EXPECT_TRUE(Form.ComponentState().Empty());
    for (int i = 0; i < Form.ComponentCount(); ++i)
        EXPECT_TRUE(Form.Components(i)->ComponentState().Empty()) << Form.Components(i)->Name();
}

TEST_F(ReaderTest, NilClearsReferencesAndEvents)
{
    // Each property is set and then cleared within one stream. The name Edit1 is resolved only
    // after the last child, so the later nil must still win over the reference recorded before it.
    Read("object Form1: TStreamedForm\n  object Edit1: TTestControl\n    OnClick = ButtonClick\n    Buddy = Edit1\n"
         "    OnClick = nil\n    Buddy = nil\n  end\nend\n");
    EXPECT_FALSE(Form.Edit1->OnClick());
    EXPECT_EQ(Form.Edit1->Buddy(), nullptr);
}

// Body is inserted between the header and the end of Edit1, so it has to be complete property
// lines, each ending in a newline.
struct TErrorCase {
    const char* Body;
    const char* Message;
};

TEST_F(ReaderTest, FailingPropertiesNameTheObjectAndTheProperty)
{
    // WatchCatch is a handler the form does have, but it takes an extra argument, so it does not
    // fit OnClick. 4294967296 is 2 to the power 32, one more than 32 bits can hold, and must be
    // refused rather than cut down to 0. A missing property is reported with its whole dotted
    // path, while an existing property given an unusable value gets the general message.
    const TErrorCase cases[] = {
        {"    OnClick = NoSuchHandler\n", "Error reading Edit1.OnClick: Invalid property value"},
        {"    OnClick = WatchCatch\n", "Error reading Edit1.OnClick: Invalid property value"},
        {"    OnClick = 'ButtonClick'\n", "Error reading Edit1.OnClick: Invalid property value"},
        {"    Nope = 1\n", "Error reading Edit1.Nope: Property Nope does not exist"},
        {"    Font.Nope = 1\n", "Error reading Edit1.Font.Nope: Property Font.Nope does not exist"},
        {"    Caption.Name = 'x'\n", "Error reading Edit1.Caption.Name: Property Caption.Name does not exist"},
        {"    Align = alLeft\n", "Error reading Edit1.Align: Invalid property value"},
        {"    Align = 1\n", "Error reading Edit1.Align: Invalid property value"},
        {"    Left = 'x'\n", "Error reading Edit1.Left: Invalid property value"},
        {"    Left = 4294967296\n", "Error reading Edit1.Left: Invalid property value"},
        {"    Font.Color = clNoColour\n", "Error reading Edit1.Font.Color: Invalid property value"},
        {"    Font.Style = [fsStrike]\n", "Error reading Edit1.Font.Style: Invalid property value"},
        {"    Visible = 1\n", "Error reading Edit1.Visible: Invalid property value"},
        {"    Caption = 12\n", "Error reading Edit1.Caption: Invalid property value"},
        {"    Buddy = 'Edit1'\n", "Error reading Edit1.Buddy: Invalid property value"},
        {"    Font = 1\n", "Error reading Edit1.Font: Invalid property value"},
        {"    Items.Strings = 'x'\n", "Error reading Edit1.Items.Strings: Invalid property value"},
    };
    for (const TErrorCase& c : cases) {
        TStreamedForm form(nullptr);
        std::string text = std::string("object Form1: TStreamedForm\n  object Edit1: TTestControl\n") + c.Body + "  end\nend\n";
        EXPECT_TRUE(Raises<EReadError>([&] { ReadInto(form, TextToBinary(text)); }, c.Message)) << c.Body;
        EXPECT_EQ(form.ComponentCount(), 0) << c.Body;
        // The field was filled when Edit1 was created, so it has to be cleared with the component
        // or it would dangle.
        EXPECT_EQ(form.Edit1, nullptr) << c.Body;
    }
}

TEST_F(ReaderTest, AnUnknownClassRaisesClassNotFound)
{
    // This message has no object or property prefix: the failure happens before there is a
    // component to name.
    EXPECT_EQ(ReadError<EClassNotFound>("object Form1: TStreamedForm\n  object X1: TNoSuchClass\n  end\nend\n"),
              "Class TNoSuchClass not found");
}

TEST_F(ReaderTest, AFailedChildIsReleasedWithWhatWasReadInsideIt)
{
    // Edit1 is complete before Panel1 starts. X then fails inside Panel1, which takes X, Edit2 and
    // Panel1 with it. Edit2 has a reference to Edit1 still waiting to be resolved, and that must
    // go too, because its target property belongs to a released object.
    std::string message = ReadError<EReadError>(
        "object Form1: TStreamedForm\n  object Edit1: TTestControl\n  end\n  object Panel1: TTestControl\n"
        "    object Edit2: TTestControl\n      Buddy = Edit1\n    end\n    object X: TTestControl\n"
        "      Nope = 1\n    end\n  end\nend\n");
    EXPECT_EQ(message, "Error reading X.Nope: Property Nope does not exist");
    ASSERT_EQ(Form.ComponentCount(), 1);
    EXPECT_EQ(Form.Components(0), Form.Edit1);
    EXPECT_EQ(Form.Panel1, nullptr);
    EXPECT_EQ(Form.Edit2, nullptr);
    // A failed read must also clear the loading flags on the form and on the children that survive
    // it.
    EXPECT_TRUE(Form.ComponentState().Empty());
    EXPECT_TRUE(Form.Edit1->ComponentState().Empty());
}

TEST_F(ReaderTest, ADuplicateNameFailsAndReleasesTheSecondComponent)
{
    // Names are compared without regard to case, so EDIT1 collides with Edit1. The first component
    // stays, which leaves a count of 1.
    EXPECT_EQ(ReadError<EComponentError>("object Form1: TStreamedForm\n  object Edit1: TTestControl\n  end\n"
                                         "  object EDIT1: TTestControl\n  end\nend\n"),
              "A component named EDIT1 already exists");
    EXPECT_EQ(Form.ComponentCount(), 1);
}

TEST_F(ReaderTest, AFieldOfAnotherClassRefusesTheChild)
{
    // The form's Watch1 field expects a TTestWatch. Storing a TTestControl there would leave a
    // pointer of the wrong type, so the child is refused and released, and the field remains null.
    EXPECT_THROW(Read("object Form1: TStreamedForm\n  object Watch1: TTestControl\n  end\nend\n"), EInvalidCast);
    EXPECT_EQ(Form.ComponentCount(), 0);
    EXPECT_EQ(Form.Watch1, nullptr);
}

// Only what the reader created is released: a component named again by an inherited
// header was there before and stays with the root.
TEST_F(ReaderTest, AFailedChildReleasesNoComponentItDidNotCreate)
{
    // Edit1 is finished as a child of the form and then reopened by the inherited header inside
    // Panel1. When X fails, releasing everything read within Panel1 would wrongly take Edit1 too.
    EXPECT_EQ(ReadError<EReadError>("object Form1: TStreamedForm\n  object Edit1: TTestControl\n  end\n"
                                    "  object Panel1: TTestControl\n    inherited Edit1: TTestControl\n    end\n"
                                    "    object X: TTestControl\n      Nope = 1\n    end\n  end\nend\n"),
              "Error reading X.Nope: Property Nope does not exist");
    ASSERT_EQ(Form.ComponentCount(), 1);
    EXPECT_EQ(Form.Components(0), Form.Edit1);
    EXPECT_EQ(Form.Panel1, nullptr);
    EXPECT_TRUE(Form.Edit1->ComponentState().Empty());
}

// A corrupt stream could otherwise make a component contain itself.
TEST_F(ReaderTest, AnInheritedHeaderCannotNameAComponentThatContainsIt)
{
    // The first text names the direct container, the second a container two levels up, so a check
    // of the immediate parent alone would not be enough.
    const char* const cases[] = {
        "object Form1: TStreamedForm\n  object Panel1: TTestControl\n    inherited Panel1: TTestControl\n    end\n"
        "  end\nend\n",
        "object Form1: TStreamedForm\n  object Panel1: TTestControl\n    object Edit2: TTestControl\n"
        "      inherited Panel1: TTestControl\n      end\n    end\n  end\nend\n",
    };
    for (const char* text : cases) {
        TStreamedForm form(nullptr);
        EXPECT_TRUE(Raises<EReadError>([&] { ReadInto(form, TextToBinary(text)); }, "Invalid stream format")) << text;
        EXPECT_EQ(form.ComponentCount(), 0) << text;
    }
}

TEST_F(ReaderTest, AMissingAncestorComponentIsAnError)
{
    // An inherited header never creates a component; it must find one of that name already owned
    // by the root, and here the form is empty.
    EXPECT_EQ(ReadError<EReadError>("object Form1: TStreamedForm\n  inherited Edit1: TTestControl\n  end\nend\n"),
              "Ancestor for 'Edit1' not found");
}

TEST_F(ReaderTest, AStreamWithoutTheSignatureIsRefused)
{
    std::vector<std::uint8_t> bytes = TextToBinary(SampleForm);
    // Changes the last byte of the signature TPF0. The name stays empty afterwards because the
    // signature is checked before the root's header is applied.
    bytes[3] = '1';
    EXPECT_TRUE(Raises<EReadError>([&] { ReadInto(Form, bytes); }, "Invalid stream format"));
    EXPECT_EQ(Form.Name(), "");
}

// The index stored before a collection item, as the reader and the conversion to text see
// it: both take an integer of any size and refuse any other value there.
struct TItemIndexCase {
    const char* What;
    std::vector<std::uint8_t> Index;
    // The index as the text writes it; none for an index that both refuse.
    std::optional<std::string> Text;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const TItemIndexCase& c, std::ostream* os)
{
    *os << c.What;
}

class CollectionItemIndex : public testing::TestWithParam<TItemIndexCase> {
protected:
    // A form whose Watch1 holds one item (Value = 7) stored with the given index bytes.
    static std::vector<std::uint8_t> FormWithIndex(const std::vector<std::uint8_t>& index)
    {
        std::vector<std::uint8_t> bytes =
            TextToBinary("object Form1: TStreamedForm\n  object Watch1: TTestWatch\n    Items = <\n      item\n"
                         "        Value = 7\n      end>\n  end\nend\n");
        // The length-prefixed name and the collection marker make up 7 bytes. Moving past them
        // gives the place where an item's optional index belongs, ahead of the item itself. The
        // pattern must be found, since the iterator is advanced without a check.
        const std::uint8_t items[] = {5, 'I', 't', 'e', 'm', 's', static_cast<std::uint8_t>(TValueType::vaCollection)};
        auto at = std::search(bytes.begin(), bytes.end(), std::begin(items), std::end(items)) + std::size(items);
        bytes.insert(at, index.begin(), index.end());
        return bytes;
    }
};

TEST_P(CollectionItemIndex, TheReaderAndTheConversionToTextAgree)
{
    const TItemIndexCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = FormWithIndex(c.Index);
    TStreamedForm form(nullptr);
    if (!c.Text) {
        // The error names Items without an item number, as the value at fault comes before the
        // item has begun.
        EXPECT_TRUE(Raises<EReadError>([&] { ReadInto(form, bytes); }, "Error reading Watch1.Items: Invalid property value"));
        EXPECT_THROW(BinaryToText(bytes), EReadError);
        return;
    }
    ReadInto(form, bytes);
    ASSERT_NE(form.Watch1, nullptr);
    // The index does not choose a position: even with 300 or a negative number stored, the single
    // item becomes entry 0.
    ASSERT_EQ(form.Watch1->Items()->Count(), 1);
    EXPECT_EQ(static_cast<TTestItem*>(form.Watch1->Items()->Items(0))->Value(), 7);
    const std::string text = BinaryToText(bytes);
    EXPECT_NE(text.find("      item [" + *c.Text + "]\n        Value = 7\n"), std::string::npos) << text;
    // Getting identical bytes back requires the writer to choose the same integer width, so each
    // accepted case stores its number in the narrowest type that holds it.
    EXPECT_EQ(TextToBinary(text), bytes);
}

using enum TValueType;

// Multi-byte values are little-endian: 0x2C, 0x01 is 44 + 256 = 300. The least 64-bit number has
// no positive counterpart, so code that negates before formatting would overflow on it. The float
// bytes encode 1.0, showing that a whole number is still refused when it is not stored as an
// integer.
INSTANTIATE_TEST_SUITE_P(
    IntegersOfEverySize, CollectionItemIndex,
    testing::Values(
        TItemIndexCase{"8 bits", {V(vaInt8), 5}, "5"},
        TItemIndexCase{"16 bits", {V(vaInt16), 0x2C, 0x01}, "300"},
        TItemIndexCase{"32 bits, negative", {V(vaInt32), 0x90, 0xEE, 0xFE, 0xFF}, "-70000"},
        TItemIndexCase{"64 bits, beyond 32", {V(vaInt64), 0x00, 0xF2, 0x05, 0x2A, 0x01, 0, 0, 0}, "5000000000"},
        TItemIndexCase{"64 bits, the least", {V(vaInt64), 0, 0, 0, 0, 0, 0, 0, 0x80}, "-9223372036854775808"},
        TItemIndexCase{"a string", {V(vaString), 1, 'x'}, std::nullopt},
        TItemIndexCase{"a float", {V(vaSingle), 0, 0, 0x80, 0x3F}, std::nullopt}));

}
