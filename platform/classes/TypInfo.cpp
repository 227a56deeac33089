/*
 * Finds a published property by name in the table of the object's run-time class, so a reference
 * to a base type still reaches the properties of the actual class.
 */
#include "platform/classes/TypInfo.h"

#include "platform/classes/Format.h"

namespace {

const TPropInfo& RequirePropInfo(const TObject& object, std::string_view name)
{
    if (const TPropInfo* info = GetPropInfo(object, name))
        return *info;
    throw EPropertyError(Format(ErrorTexts::UnknownProperty, {name}));
}

}

const TPropInfo* GetPropInfo(const TObject& object, std::string_view name)
{
    return object.ClassType().FindProperty(name);
}

bool IsPublishedProp(const TObject& object, std::string_view name)
{
    return GetPropInfo(object, name) != nullptr;
}

std::string GetStrProp(const TObject& object, std::string_view name)
{
    const TPropInfo& info = RequirePropInfo(object, name);
    // Published fills GetStr for string properties alone, hence the kind test before the call.
    return info.Kind == TPropKind::String ? info.GetStr(object) : std::string();
}
