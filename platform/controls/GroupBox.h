#pragma once

#include "platform/controls/WinControl.h"

// A frame with a caption around other controls; it takes no focus of its own.
class TCustomGroupBox : public TWinControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TCustomGroupBox(TComponent* owner);

protected:
    TWindowKind WindowKind() const override { return TWindowKind::GroupBox; }
};
