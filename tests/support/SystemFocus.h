#pragma once

#include "platform/controls/WinControl.h"
#include "platform/winsys/WinSys.h"

#include <vector>

// The control of the window that holds the system's keyboard focus, as the system itself
// reports it: the window or a control in its tab order; nullptr when none of them does.
inline TWinControl* SystemFocus(TWinControl& window)
{
    HWND focus = WindowSystem().GetFocus();
    std::vector<TWinControl*> all{&window};
    window.GetTabOrderList(all);
    for (TWinControl* control : all)
        if (control->HandleAllocated() && control->Handle() == focus)
            return control;
    return nullptr;
}
