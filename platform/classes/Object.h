#pragma once

#include "platform/classes/Exceptions.h"
#include "platform/classes/Method.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TObject;
class TClass;
class TComponent;

// The names of an enumeration's values, in value order; sets use the names of their members.
struct TEnumInfo {
    std::string_view TypeName;
    std::vector<std::string_view> Names;

    // The value named name, letter case ignored; -1 when no value has that name.
    std::int64_t ValueOf(std::string_view name) const;
    std::string_view NameOf(std::int64_t value) const;
};

// Named values of an integer type, such as colours (clBtnFace): a stored form may write
// such a value by its name.
struct TIdentMap {
    struct TEntry {
        std::int64_t Value;
        std::string_view Name;
    };
    std::vector<TEntry> Entries;

    // Letter case ignored; false when no entry has that name.
    bool ToValue(std::string_view name, std::int64_t& value) const;
    // The first entry's name for value; "" for a value without a name.
    std::string_view NameOf(std::int64_t value) const;
};

enum class TPropKind { Integer, Boolean, Enumeration, Set, String, Object, Component, Method };

// A published property: its name, its kind and type-erased accessors for that kind.
// Ordinal kinds (integer, boolean, enumeration, set as bits) use GetOrd/SetOrd; an
// integer may have named values (Idents);
// Object is a sub-object the class owns (a font, a string list, a collection);
// Component is a reference to a component it does not own. Setters may be absent.
struct TPropInfo {
    std::string_view Name;
    TPropKind Kind = TPropKind::Integer;
    const TEnumInfo* Enum = nullptr;
    const TIdentMap* Idents = nullptr;
    const TClass* ObjectClass = nullptr;
    const void* Signature = nullptr;
    std::int64_t (*GetOrd)(const TObject&) = nullptr;
    void (*SetOrd)(TObject&, std::int64_t) = nullptr;
    std::string (*GetStr)(const TObject&) = nullptr;
    void (*SetStr)(TObject&, const std::string&) = nullptr;
    TObject* (*GetObject)(const TObject&) = nullptr;
    void (*SetObject)(TObject&, TObject*) = nullptr;
    TRawMethod (*GetMethod)(const TObject&) = nullptr;
    void (*SetMethod)(TObject&, TRawMethod) = nullptr;
};

// A published component field of a form: the reader points it at the child of that name.
struct TFieldInfo {
    std::string_view Name;
    const TClass* FieldClass = nullptr;
    TComponent* (*Get)(const TObject&) = nullptr;
    void (*Set)(TObject&, TComponent*) = nullptr;
};

// A published method, bound by name to an event of the same signature.
struct TMethodInfo {
    std::string_view Name;
    const void* Signature = nullptr;
    TRawMethod (*Bind)(TObject& instance) = nullptr;
};

// The metaclass record of a framework class.
class TClass {
public:
    using TFactory = TComponent* (*)(TComponent* owner);

    struct TDefinition {
        std::string_view Name;
        const TClass* Parent = nullptr;
        TFactory Create = nullptr;
        std::vector<TPropInfo> Properties = {};
        std::vector<TFieldInfo> Fields = {};
        std::vector<TMethodInfo> Methods = {};
    };

    // Registers the class by name, so that GetClass and FindClass find it.
    explicit TClass(TDefinition definition);
    ~TClass();
    TClass(const TClass&) = delete;
    TClass& operator=(const TClass&) = delete;

    std::string_view Name() const { return FDefinition.Name; }
    const TClass* Parent() const { return FDefinition.Parent; }
    bool InheritsFrom(const TClass& ancestor) const;

    // Raises EInvalidOperation for a class that has no factory.
    TComponent* Create(TComponent* owner) const;

    // Declared by this class alone, in declaration order.
    const std::vector<TPropInfo>& Properties() const { return FDefinition.Properties; }
    const std::vector<TFieldInfo>& Fields() const { return FDefinition.Fields; }
    const std::vector<TMethodInfo>& Methods() const { return FDefinition.Methods; }

    // Every published property, the root class's first, in declaration order.
    std::vector<const TPropInfo*> AllProperties() const;

    // Searched in this class, then in its ancestors; names compared with letter case ignored.
    const TPropInfo* FindProperty(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;

private:
    TDefinition FDefinition;
};

// The registry of classes by name, letter case ignored: GetClass answers nullptr for an
// unknown name, FindClass raises EClassNotFound ("Class %s not found").
const TClass* GetClass(std::string_view name);
const TClass& FindClass(std::string_view name);

class TObject {
public:
    static const TClass Class;

    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    virtual const TClass& ClassType() const { return Class; }
    std::string_view ClassName() const { return ClassType().Name(); }
    bool InheritsFrom(const TClass& ancestor) const { return ClassType().InheritsFrom(ancestor); }
};

// The platform's plain event: Sender is the object that raises it.
using TNotifyEvent = TMethod<void(TObject* Sender)>;

// The platform's verifying conversion ("as"): nullptr passes as nullptr; an object of
// another class raises EInvalidCast ("Invalid class typecast").
template <class T>
T* As(TObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (auto* result = dynamic_cast<T*>(object))
        return result;
    throw EInvalidCast(std::string(ErrorTexts::InvalidCast));
}

// The factory of a component class, for TClass::TDefinition::Create.
template <class T>
TComponent* Construct(TComponent* owner)
{
    return new T(owner);
}
