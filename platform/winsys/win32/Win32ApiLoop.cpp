/*
 * Moves messages between the thread's queue and the backend's own message type, and wraps the
 * message box and the start-up show command. A message taken by NextMessage or WaitingMessage can
 * go through TranslateKey and then to its window by HandToWindow.
 */
#include "platform/os/win32/WideText.h"
#include "platform/winsys/win32/Win32Api.h"

#include <windows.h>

namespace {

Win32::Message FromMsg(const MSG& msg)
{
    return {msg.hwnd, msg.message, msg.wParam, msg.lParam};
}

MSG ToMsg(const Win32::Message& message)
{
    MSG msg{};
    msg.hwnd = message.Target;
    msg.message = message.Msg;
    msg.wParam = message.WParam;
    msg.lParam = message.LParam;
    // Message carries no time, so this is the time of the last message the thread took.
    msg.time = static_cast<DWORD>(GetMessageTime());
    return msg;
}

}

namespace Win32 {

void TranslateKey(const Message& message)
{
    const MSG msg = ToMsg(message);
    TranslateMessage(&msg);
}

bool NextMessage(Message& message)
{
    MSG msg{};
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    message = FromMsg(msg);
    // The result is 0 for the quit message and -1 on an error; both give false.
    return got > 0;
}

bool WaitingMessage(Message& message)
{
    MSG msg{};
    // The quit message also comes out here with true, so a caller has to look for it in Msg.
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) == FALSE)
        return false;
    message = FromMsg(msg);
    return true;
}

void HandToWindow(const Message& message)
{
    const MSG msg = ToMsg(message);
    DispatchMessageW(&msg);
}

void PostQuit(int exitCode)
{
    PostQuitMessage(exitCode);
}

int ShowMessageBox(Window owner, std::string_view text, std::string_view caption, unsigned flags)
{
    return MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), flags);
}

int StartupShowCommand(int defaultCommand)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : defaultCommand;
}

}
