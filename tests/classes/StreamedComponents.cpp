/*
 * Supplies the published tables of the test components, through which the reader and writer find
 * properties, fields and event handlers by name, and the helpers that convert and stream whole
 * forms. While a form is read, its components append events to the log of the form that owns them,
 * so a test can check the order of the steps and the loading state at each one. The conversion
 * helpers share no state: each call works on its own memory streams.
 */
#include "tests/classes/StreamedComponents.h"

#include "platform/classes/ObjectText.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Stream.h"
#include "platform/classes/TypInfo.h"
#include "platform/classes/Writer.h"

namespace {

// The log is that of the owner, not the parent, so a control nested in a panel still reports to
// the form. A component with no owner, or with an owner of another class, is passed over silently.
void Record(const TComponent& component, const std::string& event)
{
    if (auto* form = dynamic_cast<TStreamedForm*>(component.Owner()))
        form->Log.Events.push_back(event + " " + component.Name());
}

// Gives "LR" when both flags are set and an empty text when neither is. In the second case an
// event has two spaces in a row, as in "Loaded  Edit1".
std::string StateText(const TComponent& component)
{
    std::string text;
    if (component.ComponentState().Contains(TComponentStateItem::csLoading))
        text += "L";
    if (component.ComponentState().Contains(TComponentStateItem::csReading))
        text += "R";
    return text;
}

}

// The argument only selects the overload by its type. The map is static so that the returned
// reference stays valid.
const TIdentMap& IdentMap(TTestColor)
{
    static const TIdentMap map{{{0, "clTestBlack"}, {-2147483633, "clTestFace"}}};
    return map;
}

// The names stand in the order of the enumerators, because a name's index serves as its ordinal:
// alTop is 1.
const TEnumInfo& EnumInfo(TTestAlign)
{
    static const TEnumInfo info{"TTestAlign", {"alNone", "alTop", "alClient"}};
    return info;
}

const TEnumInfo& EnumInfo(TTestStyle)
{
    static const TEnumInfo info{"TTestStyle", {"fsBold", "fsItalic", "fsUnderline"}};
    return info;
}

// There is no Create entry: the control and the form each build their own font, and streaming only
// fills it in.
const TClass TTestFont::Class{{
    .Name = "TTestFont",
    .Parent = &TPersistent::Class,
    .Properties = {
        Published<&TTestFont::Name, &TTestFont::SetName>("Name"),
        Published<&TTestFont::Height, &TTestFont::SetHeight>("Height"),
        Published<&TTestFont::Color, &TTestFont::SetColor>("Color"),
        Published<&TTestFont::Style, &TTestFont::SetStyle>("Style"),
    },
}};

const TClass TTestItem::Class{{
    .Name = "TTestItem",
    .Parent = &TCollectionItem::Class,
    .Properties = {
        Published<&TTestItem::Control, &TTestItem::SetControl>("Control"),
        Published<&TTestItem::Value, &TTestItem::SetValue>("Value"),
    },
}};

void TTestItem::SetControl(TTestControl* control)
{
    FControl = control;
    if (control != nullptr)
        Record(*control, "Control");
}

// The writer follows this order, so Left comes first in the form text. Font and Items have a
// getter only, since the control owns those objects and their contents are changed in place.
const TClass TTestControl::Class{{
    .Name = "TTestControl",
    .Parent = &TComponent::Class,
    .Create = Construct<TTestControl>,
    .Properties = {
        Published<&TTestControl::Left, &TTestControl::SetLeft>("Left"),
        Published<&TTestControl::Top, &TTestControl::SetTop>("Top"),
        Published<&TTestControl::Caption, &TTestControl::SetCaption>("Caption"),
        Published<&TTestControl::Visible, &TTestControl::SetVisible>("Visible"),
        Published<&TTestControl::Align, &TTestControl::SetAlign>("Align"),
        Published<&TTestControl::Font>("Font"),
        Published<&TTestControl::Items>("Items"),
        Published<&TTestControl::Buddy, &TTestControl::SetBuddy>("Buddy"),
        Published<&TTestControl::OnClick, &TTestControl::SetOnClick>("OnClick"),
    },
}};

void TTestControl::SetBuddy(TTestControl* buddy)
{
    FBuddy = buddy;
    if (buddy != nullptr)
        Record(*buddy, "Buddy");
}

void TTestControl::ReadState(TReader& reader)
{
    // Recorded before the inherited call, so the event shows the state on entry and precedes
    // anything logged during that call.
    Record(*this, "ReadState " + StateText(*this));
    TComponent::ReadState(reader);
}

void TTestControl::Loaded()
{
    Record(*this, "Loaded " + StateText(*this));
    TComponent::Loaded();
}

const TClass TTestLabel::Class{{.Name = "TTestLabel", .Parent = &TTestControl::Class, .Create = Construct<TTestLabel>}};

TTestWatch::TTestWatch(TComponent* owner) : TComponent(owner)
{
    // Copied at once, because the owner's state will have changed by the time a test can look at
    // it.
    if (owner != nullptr)
        OwnerStateAtConstruction = owner->ComponentState();
}

const TClass TTestWatch::Class{{
    .Name = "TTestWatch",
    .Parent = &TComponent::Class,
    .Create = Construct<TTestWatch>,
    .Properties = {
        Published<&TTestWatch::Items>("Items"),
        Published<&TTestWatch::OnCatch, &TTestWatch::SetOnCatch>("OnCatch"),
    },
}};

void TTestWatch::Loaded()
{
    Record(*this, "Loaded " + StateText(*this));
    TComponent::Loaded();
}

// A component read under the name Edit1 is stored in the field of that name. The methods listed
// are the ones an event property can name in a stream.
const TClass TStreamedForm::Class{{
    .Name = "TStreamedForm",
    .Parent = &TComponent::Class,
    .Create = Construct<TStreamedForm>,
    .Properties = {
        Published<&TStreamedForm::Caption, &TStreamedForm::SetCaption>("Caption"),
        Published<&TStreamedForm::Font>("Font"),
    },
    .Fields = {
        PublishedField<&TStreamedForm::Edit1>("Edit1"),
        PublishedField<&TStreamedForm::Edit2>("Edit2"),
        PublishedField<&TStreamedForm::Panel1>("Panel1"),
        PublishedField<&TStreamedForm::Watch1>("Watch1"),
    },
    .Methods = {
        PublishedMethod<&TStreamedForm::ButtonClick>("ButtonClick"),
        PublishedMethod<&TStreamedForm::WatchCatch>("WatchCatch"),
    },
}};

void TStreamedForm::Loaded()
{
    // Goes straight into the form's own log, since Record looks to the owner and a root form may
    // have none. The text has the same shape as Record's.
    Log.Events.push_back("Loaded " + StateText(*this) + " " + Name());
    TComponent::Loaded();
}

std::vector<std::uint8_t> TextToBinary(std::string_view text)
{
    TMemoryStream input;
    input.WriteBuffer(text.data(), text.size());
    // Writing leaves the position at the end, so without this the converter would find nothing to
    // read.
    input.SetPosition(0);
    TMemoryStream output;
    ObjectTextToBinary(input, output);
    return {output.Memory().begin(), output.Memory().end()};
}

std::string BinaryToText(const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream input(bytes);
    TMemoryStream output;
    ObjectBinaryToText(input, output);
    return {output.Memory().begin(), output.Memory().end()};
}

void ReadInto(TComponent& root, const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream(bytes);
    TReader(stream).ReadRootComponent(root);
}

std::vector<std::uint8_t> WriteRoot(TComponent& root)
{
    TMemoryStream stream;
    TWriter(stream).WriteRootComponent(root);
    return {stream.Memory().begin(), stream.Memory().end()};
}
