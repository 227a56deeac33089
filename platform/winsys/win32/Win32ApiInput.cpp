/*
 * Passes focus, activation, capture and key queries straight to the system.
 */
#include "platform/winsys/win32/Win32Api.h"

#include <windows.h>

namespace Win32 {

void SetFocus(Window window)
{
    ::SetFocus(window);
}

Window Focus()
{
    return GetFocus();
}

void SetActive(Window window)
{
    SetForegroundWindow(window);
    SetActiveWindow(window);
}

Window Active()
{
    return GetActiveWindow();
}

Window Capture()
{
    return GetCapture();
}

void ReleaseCapture()
{
    ::ReleaseCapture();
}

bool KeyHeld(int virtualKey)
{
    // The high bit, which makes the result negative, means held; the low bit is only the toggle
    // state.
    return GetKeyState(virtualKey) < 0;
}

}
