/*
 * Exercises the run-time type tables: how a property's kind follows from its getter, how values
 * are read and set by name, how methods and fields are bound, and how classes are found, created
 * and cast. The sample component publishes at least one property of each kind tested, and its
 * child class adds none, so a lookup that succeeds on the child has gone on to the parent. The
 * tables are static and shared, but the tests make their own objects and don't depend on the order
 * they run in.
 */
#include "platform/classes/Collection.h"
#include "platform/classes/Strings.h"
#include "platform/classes/TypInfo.h"
#include "tests/support/Raises.h"

#include <gtest/gtest.h>

namespace {

enum class TShade { shLight, shDark };
// The argument only selects the overload. A name's place in the list is its ordinal: shLight is 0
// and shDark is 1.
const TEnumInfo& EnumInfo(TShade)
{
    static const TEnumInfo info{"TShade", {"shLight", "shDark"}};
    return info;
}

enum class TTint : std::int32_t {};
constexpr TTint tnRed = TTint(0xFF);
constexpr TTint tnSystem = TTint(-2147483633);
// Having an IdentMap rather than an EnumInfo makes a TTint property an integer, with names for
// some of its values.
const TIdentMap& IdentMap(TTint)
{
    static const TIdentMap map{{{0xFF, "tnRed"}, {-2147483633, "tnSystem"}}};
    return map;
}

class TSample : public TComponent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    using TComponent::TComponent;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& text) { FText = text; }
    int Width() const { return FWidth; }
    void SetWidth(int width) { FWidth = width; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    TShade Shade() const { return FShade; }
    void SetShade(TShade shade) { FShade = shade; }
    TSet<TShade> Shades() const { return FShades; }
    void SetShades(TSet<TShade> shades) { FShades = shades; }
    TTint Tint() const { return FTint; }
    void SetTint(TTint tint) { FTint = tint; }
    // Declared as TStrings although the object is a TStringList: the published class is taken from
    // this return type.
    TStrings* Lines() const { return FLines.get(); }
    // Buddy accepts any component, while Partner below must be a TSample, so only Partner can
    // refuse a plain TComponent.
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* buddy) { FBuddy = buddy; }
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent event) { FOnChange = event; }

    // Has the signature of TNotifyEvent, which is what lets it be bound to OnChange.
    void Changed(TObject* sender) { LastSender = sender; }

    TObject* LastSender = nullptr;
    TSample* Partner = nullptr;

private:
    std::string FText;
    int FWidth = 0;
    bool FVisible = false;
    TShade FShade = TShade::shLight;
    TSet<TShade> FShades;
    TTint FTint = tnRed;
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
    TComponent* FBuddy = nullptr;
    TNotifyEvent FOnChange;
};

// The order of the properties is visible from outside: AllProperties must list Text first and
// OnChange last.
const TClass TSample::Class{{
    .Name = "TSample",
    .Parent = &TComponent::Class,
    .Create = Construct<TSample>,
    .Properties = {
        Published<&TSample::Text, &TSample::SetText>("Text"),
        Published<&TSample::Width, &TSample::SetWidth>("Width"),
        Published<&TSample::Visible, &TSample::SetVisible>("Visible"),
        Published<&TSample::Shade, &TSample::SetShade>("Shade"),
        Published<&TSample::Shades, &TSample::SetShades>("Shades"),
        Published<&TSample::Tint, &TSample::SetTint>("Tint"),
        Published<&TSample::Lines>("Lines"),
        Published<&TSample::Buddy, &TSample::SetBuddy>("Buddy"),
        Published<&TSample::OnChange, &TSample::SetOnChange>("OnChange"),
    },
    .Fields = {PublishedField<&TSample::Partner>("Partner")},
    .Methods = {PublishedMethod<&TSample::Changed>("Changed")},
}};

class TSampleChild : public TSample {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }
    using TSample::TSample;
};

// Publishes nothing itself, so whatever is found by name on the child comes through Parent.
const TClass TSampleChild::Class{{.Name = "TSampleChild", .Parent = &TSample::Class, .Create = Construct<TSampleChild>}};

TEST(PropertyKinds, FollowTheGetterType)
{
    struct TCase {
        std::string_view Name;
        TPropKind Kind;
    };
    for (const TCase& c : {TCase{"Text", TPropKind::String}, TCase{"Width", TPropKind::Integer},
                           TCase{"Visible", TPropKind::Boolean}, TCase{"Shade", TPropKind::Enumeration},
                           TCase{"Shades", TPropKind::Set}, TCase{"Tint", TPropKind::Integer}, TCase{"Lines", TPropKind::Object},
                           TCase{"Buddy", TPropKind::Component}, TCase{"OnChange", TPropKind::Method}}) {
        const TPropInfo* info = TSample::Class.FindProperty(c.Name);
        // Stops the test here on a missing name, as the next line would otherwise read through a
        // null pointer.
        ASSERT_NE(info, nullptr) << c.Name;
        EXPECT_EQ(info->Kind, c.Kind) << c.Name;
    }
    // A property published without a setter has a null SetObject, so a caller can tell that the
    // object may only be changed in place.
    EXPECT_EQ(TSample::Class.FindProperty("Lines")->SetObject, nullptr);
    EXPECT_EQ(TSample::Class.FindProperty("Lines")->ObjectClass, &TStrings::Class);
    // Enumeration names match in any letter case, and shDark is the second name, hence 1.
    EXPECT_EQ(TSample::Class.FindProperty("Shade")->Enum->ValueOf("SHDARK"), 1);
}

TEST(PropertyAccess, ReadsAndWritesThroughTheTable)
{
    TSampleChild sample(nullptr);
    const TClass& cls = sample.ClassType();
    // The table belongs to the child but Width to its parent, and the name differs in letter case:
    // the lookup must cope with both.
    cls.FindProperty("width")->SetOrd(sample, 121);
    cls.FindProperty("Visible")->SetOrd(sample, 1);
    cls.FindProperty("Shade")->SetOrd(sample, 1);
    // A set travels as a bit mask: 3 is bits 0 and 1, so shLight and shDark are both in it. The
    // ordinal 1 above stands for True and for shDark in the same way.
    cls.FindProperty("Shades")->SetOrd(sample, 3);
    cls.FindProperty("TEXT")->SetStr(sample, "0");
    EXPECT_EQ(sample.Width(), 121);
    EXPECT_TRUE(sample.Visible());
    EXPECT_EQ(sample.Shade(), TShade::shDark);
    EXPECT_EQ(sample.Shades(), (TSet<TShade>{TShade::shLight, TShade::shDark}));
    EXPECT_EQ(GetStrProp(sample, "Text"), "0");
}

TEST(PropertyAccess, IntegerWithNamedValues)
{
    TSample sample(nullptr);
    const TPropInfo* info = sample.ClassType().FindProperty("Tint");
    ASSERT_NE(info->Idents, nullptr);
    std::int64_t value = 0;
    // The result tells whether the name is known, and the number comes back in value, which SetOrd
    // then takes like any other ordinal.
    ASSERT_TRUE(info->Idents->ToValue("TNSYSTEM", value));
    info->SetOrd(sample, value);
    EXPECT_EQ(sample.Tint(), tnSystem);
    EXPECT_EQ(info->Idents->NameOf(info->GetOrd(sample)), "tnSystem");
    // A number with no name gives an empty string and an unknown name gives false; neither raises.
    EXPECT_EQ(info->Idents->NameOf(12), "");
    EXPECT_FALSE(info->Idents->ToValue("tnBlue", value));
}

TEST(PropertyAccess, IsPublishedPropIgnoresLetterCaseAndSeesAncestors)
{
    TSampleChild sample(nullptr);
    EXPECT_TRUE(IsPublishedProp(sample, "text"));
    EXPECT_TRUE(IsPublishedProp(sample, "OnChange"));
    EXPECT_FALSE(IsPublishedProp(sample, "Caption"));
    TComponent plain(nullptr);
    // The object's actual class decides: TComponent is the parent of TSample and does not see what
    // its descendants publish.
    EXPECT_FALSE(IsPublishedProp(plain, "Text"));
}

TEST(PropertyAccess, GetStrPropOfAnotherKindIsEmptyAndAnUnknownNameRaises)
{
    TSample sample(nullptr);
    sample.SetWidth(5);
    // Width exists but is not a string property, so the result is empty rather than "5". Only a
    // name that is not published at all raises.
    EXPECT_EQ(GetStrProp(sample, "Width"), "");
    EXPECT_TRUE(Raises<EPropertyError>([&] { GetStrProp(sample, "Caption"); }, "Property Caption does not exist"));
}

TEST(PropertyAccess, ComponentReferenceChecksTheClass)
{
    TSample sample(nullptr);
    TSample buddy(nullptr);
    const TPropInfo* info = sample.ClassType().FindProperty("Buddy");
    info->SetObject(sample, &buddy);
    EXPECT_EQ(sample.Buddy(), &buddy);
    // Null is accepted and clears the reference.
    info->SetObject(sample, nullptr);
    EXPECT_EQ(sample.Buddy(), nullptr);

    const TFieldInfo* field = sample.ClassType().FindField("partner");
    ASSERT_NE(field, nullptr);
    TComponent notASample(nullptr);
    // The value is passed as a base pointer, so the class has to be checked at run time; otherwise
    // a plain TComponent would end up behind a TSample pointer.
    EXPECT_THROW(field->Set(sample, &notASample), EInvalidCast);
    field->Set(sample, &buddy);
    EXPECT_EQ(sample.Partner, &buddy);
}

TEST(PublishedMethods, BindToAnEventOfTheSameSignature)
{
    TSample sample(nullptr);
    TSample source(nullptr);
    const TMethodInfo* method = sample.ClassType().FindMethod("CHANGED");
    const TPropInfo* event = source.ClassType().FindProperty("OnChange");
    ASSERT_NE(method, nullptr);
    // Equal signatures mean that the method can serve the event: both take a single TObject
    // pointer.
    EXPECT_EQ(method->Signature, event->Signature);
    // The event belongs to source but the method is bound to sample, so firing it must leave
    // source in sample.LastSender. With a single object the two roles could not be told apart.
    event->SetMethod(source, method->Bind(sample));
    source.OnChange()(&source);
    EXPECT_EQ(sample.LastSender, &source);
    // Two bindings of one method to the same object compare equal.
    EXPECT_EQ(event->GetMethod(source), method->Bind(sample));
}

TEST(ClassRegistry, FindsClassesByNameWithLetterCaseIgnored)
{
    // No test registers the class; defining its static TClass is enough for it to be found.
    EXPECT_EQ(GetClass("tsample"), &TSample::Class);
    // GetClass answers an unknown name with null, where FindClass raises.
    EXPECT_EQ(GetClass("TNothing"), nullptr);
    EXPECT_TRUE(Raises<EClassNotFound>([] { FindClass("TNothing"); }, "Class TNothing not found"));
    TComponent* made = FindClass("TSampleChild").Create(nullptr);
    EXPECT_EQ(made->ClassName(), "TSampleChild");
    EXPECT_TRUE(made->InheritsFrom(TSample::Class));
    EXPECT_FALSE(TSample::Class.InheritsFrom(TSampleChild::Class));
    // Created without an owner, so nothing else will delete it.
    delete made;
    EXPECT_THROW(TCollection::Class.Create(nullptr), EInvalidOperation);
}

TEST(ClassRegistry, AllPropertiesListsAncestorsFirst)
{
    auto all = TSampleChild::Class.AllProperties();
    // Nine is the number TSample itself publishes: TComponent and the child add none.
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all.front()->Name, "Text");
    EXPECT_EQ(all.back()->Name, "OnChange");
}

TEST(VerifyingConversion, RaisesInvalidCast)
{
    TSample sample(nullptr);
    TComponent plain(nullptr);
    // The cast to TObject gives As a real downcast to verify.
    EXPECT_EQ(As<TSample>(static_cast<TObject*>(&sample)), &sample);
    EXPECT_EQ(As<TSample>(nullptr), nullptr);
    EXPECT_TRUE(Raises<EInvalidCast>([&] { As<TSample>(&plain); }, "Invalid class typecast",
                                     [](const EInvalidCast& e) { EXPECT_EQ(e.ClassName(), "EInvalidCast"); }));
}

}
