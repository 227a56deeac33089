/*
 * Loads a root component and its children from a binary stream into live objects.
 * ReadRootComponent reads the header and hands over to the root's ReadState; ReadData takes
 * properties and then children, ReadComponent finds or creates a child, and ReadPropValue converts
 * a value to suit the property's kind. References to other components wait in FFixups until the
 * root's data has been read, since their targets may come later. FLoaded and FCreated record which
 * components were touched and which were made here, so that a failure can be undone.
 */
#include "platform/classes/Reader.h"

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/Format.h"
#include "platform/classes/ScopeExit.h"
#include "platform/classes/Stream.h"
#include "platform/classes/Strings.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>
#include <limits>

using enum TValueType;
using enum TComponentStateItem;

namespace {

constexpr std::string_view ReadOnlyProperty = "Property is read-only";
constexpr std::string_view PropertyException = "Error reading %s%s%s: %s";

// The dot appears only with an instance name: Button1 and Caption give "Error reading
// Button1.Caption: ...", an unnamed instance just "Error reading Caption: ...".
std::string PropertyErrorText(std::string_view instanceName, std::string_view propName, std::string_view message)
{
    return Format(PropertyException, {instanceName, instanceName.empty() ? "" : ".", propName, message});
}

// Looks first at the classes of the root's fields, from its own class up through its ancestors, so
// the most derived match wins. FindClass is asked only if no field has that class.
const TClass& FindComponentClass(const TComponent& root, std::string_view className)
{
    for (const TClass* cls = &root.ClassType(); cls != nullptr; cls = cls->Parent())
        for (const TFieldInfo& field : cls->Fields())
            if (SameText(field.FieldClass->Name(), className))
                return *field.FieldClass;
    return FindClass(className);
}

}

TReader::TReader(TStream& stream) : FStream(stream) {}

// The caller holds the returned guard for one recursive step. All users of a reader share its
// FNesting count and this error.
TFilerNesting TReader::Nest()
{
    return {FNesting, [] { throw EReadError(std::string(ErrorTexts::InvalidStreamFormat)); }};
}

void TReader::PropValueError()
{
    throw EReadError(std::string(ErrorTexts::InvalidPropertyValue));
}

void TReader::ReadRootComponent(TComponent& root)
{
    ReadSignature();
    TFilerFlags flags;
    std::int64_t childPos = 0;
    ReadPrefix(flags, childPos);
    // The root already exists, so its stored class name is read only to get past it.
    ReadStr();
    std::string name = ReadStr();
    FRoot = &root;
    FParent = &root;
    // A failure in an earlier load would otherwise leave this set, and the next error would go out
    // without its property name.
    FPropertyErrorRaised = false;
    try {
        root.IncludeState(csLoading);
        root.IncludeState(csReading);
        root.SetName(name);
        // The root is entered before its children are read, so its Loaded is called first and a
        // created parent's comes before that of its children.
        FLoaded.push_back(&root);
        root.ReadState(*this);
        root.ExcludeState(csReading);
        for (TComponent* component : FLoaded)
            component->Loaded();
    } catch (...) {
        // Children that were read completely before the failure are not deleted here; they only
        // stop counting as loading.
        for (TComponent* component : FLoaded) {
            component->ExcludeState(csReading);
            component->ExcludeState(csLoading);
        }
        FLoaded.clear();
        FCreated.clear();
        FFixups.clear();
        // SetName can throw before the root is in FLoaded, so its states are cleared separately as
        // well.
        root.ExcludeState(csReading);
        root.ExcludeState(csLoading);
        throw;
    }
    FLoaded.clear();
    FCreated.clear();
}

void TReader::ReadData(TComponent& instance)
{
    const TFilerNesting nesting = Nest();
    while (!EndOfList())
        ReadProperty(instance, instance.Name());
    ReadListEnd();
    {
        TComponent* parent = FParent;
        // ReadComponent gives its component FParent as the parent. The guard puts the previous
        // parent back even if a child throws, so an outer level never sees this one.
        FParent = &instance;
        const TScopeExit parentRestored([this, parent] { FParent = parent; });
        while (!EndOfList())
            ReadComponent();
        ReadListEnd();
    }
    // Only the root resolves references: at a nested level, a component named by a property may
    // still be further on in the stream.
    if (&instance == FRoot)
        ResolveFixups();
}

void TReader::ReadComponent()
{
    const TFilerNesting nesting = Nest();
    TFilerFlags flags;
    std::int64_t childPos = 0;
    ReadPrefix(flags, childPos);
    std::string className = ReadStr();
    std::string name = ReadStr();
    // Both lists only need to be taken back to these sizes to undo what this child and its
    // descendants added, without touching siblings read earlier.
    const std::size_t loadedMark = FLoaded.size();
    const std::size_t fixupMark = FFixups.size();
    const bool created = !flags.Contains(TFilerFlag::ffInherited);
    TComponent* component = nullptr;
    if (created) {
        // The component is created with FRoot, however deep it is nested; its place in the tree
        // comes from SetParentComponent below.
        component = FindComponentClass(*FRoot, className).Create(FRoot);
        FCreated.push_back(component);
    } else {
        component = FRoot->FindComponent(name);
        if (component == nullptr)
            throw EReadError(Format("Ancestor for '%s' not found", {name}));
        // Read as its own child, a component would contain itself.
        for (const TComponent* container = FParent; container != nullptr; container = container->GetParentComponent())
            if (container == component)
                throw EReadError(std::string(ErrorTexts::InvalidStreamFormat));
    }
    // A component is finished once, however often an inherited header names it again.
    if (created || std::find(FLoaded.begin(), FLoaded.end(), component) == FLoaded.end())
        FLoaded.push_back(component);
    try {
        component->IncludeState(csLoading);
        component->IncludeState(csReading);
        // This applies to an inherited component too, which thereby moves to the parent under
        // which its header stands.
        component->SetParentComponent(FParent);
        if (created) {
            component->SetName(name);
            // If the root's class has a field with this name, it is pointed at the new component;
            // Release takes that back on failure.
            if (const TFieldInfo* field = FRoot->ClassType().FindField(name))
                field->Set(*FRoot, component);
        }
        component->ReadState(*this);
        component->ExcludeState(csReading);
    } catch (...) {
        // Pending references point straight at their instances, so they go before any of those are
        // deleted.
        FFixups.resize(fixupMark);
        // What was created while this child was read goes with it, the last created first;
        // a component that was there before stays with the root, no longer loading.
        while (FLoaded.size() > loadedMark) {
            TComponent* loaded = FLoaded.back();
            FLoaded.pop_back();
            // std::erase returns how many entries it removed, so a nonzero count means the
            // component was created by this load.
            if (std::erase(FCreated, loaded) != 0) {
                Release(loaded);
            } else {
                loaded->ExcludeState(csReading);
                loaded->ExcludeState(csLoading);
            }
        }
        // The enclosing ReadComponent then undoes its own part in the same way, down to its own
        // mark.
        throw;
    }
}

void TReader::Release(TComponent* component)
{
    // The root's field would dangle after the delete. It is cleared only if it holds this very
    // component, as a field of that name may refer to another.
    if (const TFieldInfo* field = FRoot->ClassType().FindField(component->Name()))
        if (field->Get(*FRoot) == component)
            field->Set(*FRoot, nullptr);
    delete component;
}

void TReader::ReadProperty(TObject& instance, const std::string& instanceName)
{
    std::string propName = ReadStr();
    try {
        TObject* target = &instance;
        std::string_view rest = propName;
        // Follows a dotted name one object at a time: for Font.Size the target becomes the Font
        // object and rest becomes Size. Each part before the last must be an object property that
        // currently holds an object.
        for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
            const TPropInfo* info = target->ClassType().FindProperty(rest.substr(0, dot));
            TObject* object = info != nullptr && info->Kind == TPropKind::Object ? info->GetObject(*target) : nullptr;
            if (object == nullptr)
                throw EReadError(Format(ErrorTexts::UnknownProperty, {propName}));
            target = object;
            rest = rest.substr(dot + 1);
        }
        // String lists are handled before the published properties: for Lines.Strings the loop has
        // already made Lines the target.
        if (auto* strings = dynamic_cast<TStrings*>(target); strings != nullptr && SameText(rest, "Strings")) {
            ReadStrings(*strings);
            return;
        }
        if (const TPropInfo* info = target->ClassType().FindProperty(rest)) {
            ReadPropValue(*target, *info, instanceName, propName);
            return;
        }
        // A component whose class publishes no position keeps its place on the designer's surface.
        auto* component = dynamic_cast<TComponent*>(target);
        if (component != nullptr && SameText(rest, "Left")) {
            // The two coordinates arrive as separate properties, so each one passes the other on
            // unchanged.
            component->SetDesignPosition(static_cast<int>(ReadInteger()), component->DesignTop());
            return;
        }
        if (component != nullptr && SameText(rest, "Top")) {
            component->SetDesignPosition(component->DesignLeft(), static_cast<int>(ReadInteger()));
            return;
        }
        throw EReadError(Format(ErrorTexts::UnknownProperty, {propName}));
    } catch (const Exception& error) {
        // A property inside a collection item has already said which one failed.
        if (FPropertyErrorRaised)
            throw;
        // The innermost property sets this, so an error in an item keeps its full path, such as
        // Grid1.Columns[2].Width, while the outer Columns property only passes it on.
        FPropertyErrorRaised = true;
        throw EReadError(PropertyErrorText(instanceName, propName, error.Message()));
    }
}

void TReader::ReadPropValue(TObject& instance, const TPropInfo& info, const std::string& instanceName,
                            const std::string& propName)
{
    auto requireOrd = [&] {
        if (info.SetOrd == nullptr)
            throw EReadError(std::string(ReadOnlyProperty));
    };
    switch (info.Kind) {
    case TPropKind::Integer: {
        requireOrd();
        std::int64_t value = 0;
        // A named constant needs an entry in the property's Idents. A plain number must fit 32
        // bits, so 3000000000 is refused.
        if (NextValue() == vaIdent) {
            if (info.Idents == nullptr || !info.Idents->ToValue(ReadIdent(), value))
                PropValueError();
        } else {
            value = ReadInteger();
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
                PropValueError();
        }
        info.SetOrd(instance, value);
        break;
    }
    case TPropKind::Boolean:
        requireOrd();
        info.SetOrd(instance, ReadBoolean() ? 1 : 0);
        break;
    case TPropKind::Enumeration: {
        requireOrd();
        if (NextValue() != vaIdent)
            PropValueError();
        std::int64_t value = info.Enum->ValueOf(ReadIdent());
        if (value < 0)
            PropValueError();
        info.SetOrd(instance, value);
        break;
    }
    case TPropKind::Set: {
        requireOrd();
        std::uint64_t bits = 0;
        for (const std::string& member : ReadSet()) {
            std::int64_t value = info.Enum->ValueOf(member);
            // Each member's ordinal is a bit number, so 64 and above cannot be held. Members 0 and
            // 3 give 1 + 8 = 9, and an empty set gives 0.
            if (value < 0 || value >= 64)
                PropValueError();
            bits |= std::uint64_t{1} << value;
        }
        info.SetOrd(instance, static_cast<std::int64_t>(bits));
        break;
    }
    case TPropKind::String:
        if (info.SetStr == nullptr)
            throw EReadError(std::string(ReadOnlyProperty));
        info.SetStr(instance, ReadString());
        break;
    case TPropKind::Object: {
        // Only a collection can be stored as an object's value here; other objects are filled
        // through dotted names. A null object fails the cast and is refused as well.
        auto* collection = dynamic_cast<TCollection*>(info.GetObject(instance));
        if (collection == nullptr || NextValue() != vaCollection)
            PropValueError();
        ReadCollection(*collection, instanceName.empty() ? propName : instanceName + "." + propName);
        break;
    }
    case TPropKind::Component:
        if (info.SetObject == nullptr)
            throw EReadError(std::string(ReadOnlyProperty));
        // The last value stored for the property is the one that counts.
        std::erase_if(FFixups, [&](const TFixup& fixup) { return fixup.Instance == &instance && fixup.Info == &info; });
        // Nil takes effect at once, while a name can only be resolved later. The instance and
        // property names are kept with it because ResolveFixups runs after ReadProperty has
        // returned.
        if (NextValue() == vaNil) {
            ReadValue();
            info.SetObject(instance, nullptr);
        } else if (NextValue() == vaIdent) {
            FFixups.push_back({&instance, &info, ReadIdent(), instanceName, propName});
        } else {
            PropValueError();
        }
        break;
    case TPropKind::Method: {
        if (info.SetMethod == nullptr)
            throw EReadError(std::string(ReadOnlyProperty));
        if (NextValue() == vaNil) {
            ReadValue();
            info.SetMethod(instance, {});
            break;
        }
        if (NextValue() != vaIdent)
            PropValueError();
        // Handlers are methods of the root, not of the component that has the event, and are bound
        // to the root. The signatures must match, since the event's caller passes arguments by its
        // own.
        const TMethodInfo* method = FRoot->ClassType().FindMethod(ReadIdent());
        if (method == nullptr || method->Signature != info.Signature)
            PropValueError();
        info.SetMethod(instance, method->Bind(*FRoot));
        break;
    }
    }
}

void TReader::ReadCollection(TCollection& collection, const std::string& path)
{
    const TFilerNesting nesting = Nest();
    ReadValue();
    // A stored collection without items leaves the existing ones in place; the first stored item
    // causes them all to be replaced.
    if (!EndOfList()) {
        // The pending references of the entries about to go must not outlive them.
        std::erase_if(FFixups, [&](const TFixup& fixup) {
            auto* item = dynamic_cast<TCollectionItem*>(fixup.Instance);
            return item != nullptr && item->Collection() == &collection;
        });
        collection.Clear();
    }
    for (int index = 0; !EndOfList(); ++index) {
        // The stored index is read and dropped: items are added in stream order, and error paths
        // count them from 0.
        ReadItemIndex();
        ReadListBegin();
        TCollectionItem* item = collection.Add();
        const std::string itemName = Format("%s[%d]", {path, index});
        while (!EndOfList())
            ReadProperty(*item, itemName);
        ReadListEnd();
    }
    ReadListEnd();
}

void TReader::ReadStrings(TStrings& strings)
{
    ReadListBegin();
    // Clearing comes after ReadListBegin, so the old lines survive if that call throws. Unlike a
    // collection, an empty list does empty the target.
    strings.Clear();
    while (!EndOfList())
        strings.Add(ReadString());
    ReadListEnd();
}

void TReader::ResolveFixups()
{
    std::vector<TFixup> fixups = std::move(FFixups);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    FFixups.clear();
    for (const TFixup& fixup : fixups) {
        TComponent* component = FRoot->FindComponent(fixup.ComponentName);
        // A name that the root cannot find is no error; the property keeps the value it had.
        if (component == nullptr)
            continue;
        try {
            fixup.Info->SetObject(*fixup.Instance, component);
        } catch (const EInvalidCast&) {
            throw EReadError(PropertyErrorText(fixup.InstanceName, fixup.PropName, ErrorTexts::InvalidPropertyValue));
        }
    }
}

void InitInheritedComponent(TComponent& instance)
{
    // The resource is named after the class in upper case, so TMainForm is looked up as TMAINFORM.
    TResourceStream stream(UpperCase(instance.ClassName()), RT_RCDATA);
    TReader(stream).ReadRootComponent(instance);
}
