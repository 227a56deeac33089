/*
 * Keeps the registry of class records and answers the name lookups for properties, fields, methods
 * and named values. A TClass enters its address in one shared list when it is constructed and
 * takes it out when destroyed, so GetClass sees only live records. The member lookups walk from a
 * class up its Parent chain, and the nearest declaration wins.
 */
#include "platform/classes/Object.h"

#include "platform/classes/Format.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>

namespace {

// Function-local, so that classes defined in any translation unit can register
// during static initialisation.
std::vector<const TClass*>& Registry()
{
    // Its construction ends before that of the first TClass that registers, so it is destroyed
    // after the static class records, whose destructors still use it.
    static std::vector<const TClass*> classes;
    return classes;
}

// The result points into the vector passed in, so it lasts only as long as the class record that
// owns that vector.
template <class TInfo>
const TInfo* FindNamed(const std::vector<TInfo>& infos, std::string_view name)
{
    auto found = std::find_if(infos.begin(), infos.end(), [&](const TInfo& info) { return SameText(info.Name, name); });
    return found == infos.end() ? nullptr : &*found;
}

}

// Without a parent, it ends each walk up the ancestors that reaches it; without a factory, Create
// on it raises EInvalidOperation.
const TClass TObject::Class{{.Name = "TObject"}};

std::int64_t TEnumInfo::ValueOf(std::string_view name) const
{
    // The position in Names is the value itself, so the third name answers 2.
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (SameText(Names[i], name))
            return static_cast<std::int64_t>(i);
    return -1;
}

std::string_view TEnumInfo::NameOf(std::int64_t value) const
{
    if (value < 0 || value >= static_cast<std::int64_t>(Names.size()))
        return {};
    return Names[static_cast<std::size_t>(value)];
}

// On false, value is left as the caller set it.
bool TIdentMap::ToValue(std::string_view name, std::int64_t& value) const
{
    for (const TEntry& entry : Entries)
        if (SameText(entry.Name, name)) {
            value = entry.Value;
            return true;
        }
    return false;
}

std::string_view TIdentMap::NameOf(std::int64_t value) const
{
    for (const TEntry& entry : Entries)
        if (entry.Value == value)
            return entry.Name;
    return {};
}

TClass::TClass(TDefinition definition) : FDefinition(std::move(definition))
{
    Registry().push_back(this);
}

TClass::~TClass()
{
    auto& classes = Registry();
    classes.erase(std::remove(classes.begin(), classes.end(), this), classes.end());
}

// A class counts as inheriting from itself. Records are compared by address, which works because a
// TClass cannot be copied.
bool TClass::InheritsFrom(const TClass& ancestor) const
{
    for (const TClass* cls = this; cls != nullptr; cls = cls->Parent())
        if (cls == &ancestor)
            return true;
    return false;
}

TComponent* TClass::Create(TComponent* owner) const
{
    if (FDefinition.Create == nullptr)
        throw EInvalidOperation(Format("Cannot create an instance of %s", {Name()}));
    return FDefinition.Create(owner);
}

std::vector<const TPropInfo*> TClass::AllProperties() const
{
    // Collected from this class up to the root, then walked backwards to put the root's properties
    // first. A property declared again in a descendant appears twice here, while FindProperty
    // answers only the descendant's.
    std::vector<const TClass*> lineage;
    for (const TClass* cls = this; cls != nullptr; cls = cls->Parent())
        lineage.push_back(cls);
    std::vector<const TPropInfo*> result;
    for (auto it = lineage.rbegin(); it != lineage.rend(); ++it)
        for (const TPropInfo& info : (*it)->Properties())
            result.push_back(&info);
    return result;
}

const TPropInfo* TClass::FindProperty(std::string_view name) const
{
    for (const TClass* cls = this; cls != nullptr; cls = cls->Parent())
        if (const TPropInfo* info = FindNamed(cls->Properties(), name))
            return info;
    return nullptr;
}

const TFieldInfo* TClass::FindField(std::string_view name) const
{
    for (const TClass* cls = this; cls != nullptr; cls = cls->Parent())
        if (const TFieldInfo* info = FindNamed(cls->Fields(), name))
            return info;
    return nullptr;
}

const TMethodInfo* TClass::FindMethod(std::string_view name) const
{
    for (const TClass* cls = this; cls != nullptr; cls = cls->Parent())
        if (const TMethodInfo* info = FindNamed(cls->Methods(), name))
            return info;
    return nullptr;
}

const TClass* GetClass(std::string_view name)
{
    // Registration order decides between two classes of the same name: the earlier one is found.
    for (const TClass* cls : Registry())
        if (SameText(cls->Name(), name))
            return cls;
    return nullptr;
}

const TClass& FindClass(std::string_view name)
{
    if (const TClass* cls = GetClass(name))
        return *cls;
    throw EClassNotFound(Format("Class %s not found", {name}));
}
