/*
 * Declares a small family of streamable test classes and the helpers that carry them between form
 * text, binary streams and live objects. A form owns controls and a watch; a control holds a font,
 * a string list, an event and a reference to another control, and the watch holds a collection
 * whose items refer to controls. Each streamed class pairs a static Class table with a ClassType
 * override, so code that has only a base reference still reaches the table of the actual class.
 * Setters simply store their value, except the two that take a control reference, which also log
 * it.
 */
#pragma once

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Reader.h"
#include "platform/classes/Strings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Small component classes that exercise every path of the form reader and writer.

enum class TTestColor : std::int32_t {};
// The enum has no enumerators, so any 32-bit value is a valid colour; only these two have names in
// the map.
inline constexpr TTestColor clTestBlack = TTestColor(0);
inline constexpr TTestColor clTestFace = TTestColor(-2147483633);
// Chosen by overload on the enum type. A type with an IdentMap is published as an integer whose
// values may have names, while one with an EnumInfo is published as an enumeration.
const TIdentMap& IdentMap(TTestColor);

enum class TTestAlign { alNone, alTop, alClient };
const TEnumInfo& EnumInfo(TTestAlign);

enum class TTestStyle { fsBold, fsItalic, fsUnderline };
const TEnumInfo& EnumInfo(TTestStyle);

// Not a component, so it gets no object block of its own in the form text: its values appear as
// dotted properties of its holder, such as Font.Height = 0.
class TTestFont : public TPersistent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }
    int Height() const { return FHeight; }
    void SetHeight(int height) { FHeight = height; }
    TTestColor Color() const { return FColor; }
    void SetColor(TTestColor color) { FColor = color; }
    TSet<TTestStyle> Style() const { return FStyle; }
    void SetStyle(TSet<TTestStyle> style) { FStyle = style; }

private:
    std::string FName;
    int FHeight = 0;
    TTestColor FColor = clTestBlack;
    TSet<TTestStyle> FStyle;
};

// Records the reading events of every component of a TStreamedForm.
class TTestLog {
public:
    std::vector<std::string> Events;
};

class TTestControl;

class TTestItem : public TCollectionItem {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    using TCollectionItem::TCollectionItem;

    TTestControl* Control() const { return FControl; }
    // Both record the component they are given in the form's log.
    void SetControl(TTestControl* control);
    int Value() const { return FValue; }
    void SetValue(int value) { FValue = value; }

private:
    // A plain reference, not owned: it is valid only as long as the control it points to.
    TTestControl* FControl = nullptr;
    int FValue = 0;
};

class TTestControl : public TComponent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    using TComponent::TComponent;

    int Left() const { return FLeft; }
    void SetLeft(int left) { FLeft = left; }
    int Top() const { return FTop; }
    void SetTop(int top) { FTop = top; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption) { FCaption = caption; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    TTestAlign Align() const { return FAlign; }
    void SetAlign(TTestAlign align) { FAlign = align; }
    // Hands out the owned font itself, to be changed in place; no setter can replace it.
    TTestFont* Font() const { return FFont.get(); }
    TStringList* Items() const { return FItems.get(); }
    TTestControl* Buddy() const { return FBuddy; }
    void SetBuddy(TTestControl* buddy);
    TNotifyEvent OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent event) { FOnClick = event; }

    // Parent and owner are separate. The parent decides the nesting in the stream: a control owned
    // by the form with a panel as its parent is written inside the panel, and one with no parent
    // directly under the form.
    void SetParentComponent(TComponent* parent) override { FParent = parent; }
    TComponent* GetParentComponent() const override { return FParent; }
    void ReadState(TReader& reader) override;
    void Loaded() override;

private:
    int FLeft = 0;
    int FTop = 0;
    std::string FCaption;
    // The writer does not leave this out at its initial value: an untouched control is written
    // with Visible = True.
    bool FVisible = true;
    TTestAlign FAlign = TTestAlign::alNone;
    std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
    std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
    TTestControl* FBuddy = nullptr;
    TNotifyEvent FOnClick;
    TComponent* FParent = nullptr;
};

// A control class that no form field names: the reader finds it in the class registry.
class TTestLabel : public TTestControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    using TTestControl::TTestControl;
};

using TTestCatchEvent = TMethod<void(TObject* Sender, int code)>;

// A non-visual component: no position of its own, a collection of references.
class TTestWatch : public TComponent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    // Declared rather than inherited, because it has to note the owner's state.
    explicit TTestWatch(TComponent* owner);

    TCollection* Items() const { return FItems.get(); }
    TTestCatchEvent OnCatch() const { return FOnCatch; }
    void SetOnCatch(TTestCatchEvent event) { FOnCatch = event; }
    void Loaded() override;

    // Tells a test which state the form was in when the watch was created. It stays empty if there
    // was no owner.
    TComponentState OwnerStateAtConstruction;

private:
    // The collection makes its items through the given function, so what Add returns as a base
    // pointer can be cast to TTestItem.
    std::unique_ptr<TCollection> FItems = std::make_unique<TCollection>(ConstructItem<TTestItem>);
    TTestCatchEvent FOnCatch;
};

class TStreamedForm : public TComponent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    using TComponent::TComponent;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption) { FCaption = caption; }
    TTestFont* Font() const { return FFont.get(); }
    void Loaded() override;

    // The handlers keep what they receive, so a test can fire an event and see that the bound
    // method ran on this form.
    void ButtonClick(TObject* sender) { Clicked = sender; }
    void WatchCatch(TObject*, int code) { Caught = code; }

    // These start null and are set through the published fields when a component of the same name
    // is read.
    TTestControl* Edit1 = nullptr;
    TTestControl* Edit2 = nullptr;
    TTestControl* Panel1 = nullptr;
    TTestWatch* Watch1 = nullptr;

    TObject* Clicked = nullptr;
    int Caught = 0;
    TTestLog Log;

private:
    std::string FCaption;
    std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
};

// A form class named FormClassName whose constructor reads it, once its members exist, from the
// resource named after its class, as the program's form classes do.
template <const char* FormClassName>
class TResourceForm : public TStreamedForm {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    // In this constructor's body ClassType already gives this class's table, so the resource is
    // looked up under FormClassName; from the TStreamedForm constructor it would give the base's
    // table.
    explicit TResourceForm(TComponent* owner) : TStreamedForm(owner) { InitInheritedComponent(*this); }
};

// Each name gets a table of its own. Published properties such as Caption are not repeated here
// but found through Parent.
template <const char* FormClassName>
const TClass TResourceForm<FormClassName>::Class{{.Name = FormClassName, .Parent = &TStreamedForm::Class}};

// A value type as the byte the stream holds.
inline std::uint8_t V(TValueType type)
{
    return static_cast<std::uint8_t>(type);
}

// The form text as the binary component stream.
std::vector<std::uint8_t> TextToBinary(std::string_view text);
std::string BinaryToText(const std::vector<std::uint8_t>& bytes);
// Reads the stream into root.
void ReadInto(TComponent& root, const std::vector<std::uint8_t>& bytes);
// The root is not const, because it carries a state flag while it is being written.
std::vector<std::uint8_t> WriteRoot(TComponent& root);
