#pragma once

#include "platform/classes/Object.h"

#include <string>

// An object that can be stored: it knows its owner in the object tree and its path name.
class TPersistent : public TObject {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    // Copies source into this object; the default refuses with EConvertError
    // ("Cannot assign a %s to a %s").
    virtual void Assign(const TPersistent& source);

    virtual TPersistent* GetOwner() const { return nullptr; }
    // The class name, behind the owner's path and a "." when the owner has a path.
    virtual std::string GetNamePath() const;
};
