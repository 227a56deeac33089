/*
 * Turns the framework's handles into system windows and passes accessible names and label pairings
 * on for them.
 */
#include "platform/winsys/win32/Win32WindowSystem.h"

void TWin32WindowSystem::SetAccessibleName(HWND handle, std::string_view name)
{
    if (Win32::Window window = SystemWindowOf(handle))
        Win32::SetAccessibleName(window, name);
}

void TWin32WindowSystem::SetLabelFor(HWND label, HWND control)
{
    Win32::PlaceLabelBefore(SystemWindowOf(label), SystemWindowOf(control));
}
