/*
 * Puts an optional hook before the backend's message box and a catch-all around window procedures.
 */
#include "platform/winsys/WinSys.h"

int TWindowSystem::MessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags)
{
    if (FMessageBoxHook)
        return FMessageBoxHook(owner, text, caption, flags);
    return ShowMessageBox(owner, text, caption, flags);
}

void TWindowSystem::Deliver(TWndMethod windowProc, TMessage& message) noexcept
{
    try {
        windowProc(message);
    } catch (...) {
        if (!FExceptionHandler)
            return;
        // An exception escaping this noexcept function would terminate the program.
        try {
            // Passed nothing, the handler can reach the error only as the current exception.
            FExceptionHandler();
        } catch (...) {
            // The error display itself failed; there is nobody left to tell.
        }
    }
}
