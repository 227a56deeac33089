/*
 * Supplies the defaults of a storable object: Assign always throws, naming the source class first,
 * and GetNamePath puts the owner's path, itself found the same way, before the class name.
 */
#include "platform/classes/Persistent.h"

#include "platform/classes/Format.h"

const TClass TPersistent::Class{{.Name = "TPersistent", .Parent = &TObject::Class}};

void TPersistent::Assign(const TPersistent& source)
{
    throw EConvertError(Format(ErrorTexts::AssignError, {source.ClassName(), ClassName()}));
}

std::string TPersistent::GetNamePath() const
{
    std::string result(ClassName());
    if (const TPersistent* owner = GetOwner()) {
        std::string ownerPath = owner->GetNamePath();
        if (!ownerPath.empty())
            result = ownerPath + "." + result;
    }
    return result;
}
