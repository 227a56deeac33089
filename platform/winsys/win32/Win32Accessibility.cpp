#include "platform/winsys/win32/Win32WindowSystem.h"

void TWin32WindowSystem::SetAccessibleName(HWND window, std::string_view name)
{
    Win32::SetAccessibleName(window, name);
}

void TWin32WindowSystem::SetLabelFor(HWND label, HWND control)
{
    Win32::PlaceLabelBefore(label, control);
}
