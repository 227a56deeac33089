/*
 * Describes the group box class to the framework and starts each box at 185 by 105.
 */
#include "platform/controls/GroupBox.h"

const TClass TCustomGroupBox::Class{{
    .Name = "TCustomGroupBox",
    .Parent = &TWinControl::Class,
}};

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 185, 105);
}
