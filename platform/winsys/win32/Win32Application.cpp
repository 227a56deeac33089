#include "platform/winsys/win32/Win32WindowSystem.h"

#include "platform/winsys/WinMessages.h"

namespace {

// The message that ends the message loop; it belongs to no window.
constexpr std::uint32_t WM_QUIT = 0x0012;

std::intptr_t Hook(const Win32::Message& message) noexcept
{
    return static_cast<TWin32WindowSystem&>(WindowSystem()).SystemEvent(message);
}

// Starts and stops pair up: a start inside a running one (a run-time object made by a
// test whose main started the backend) leaves the backend running when it stops.
int Starts = 0;

}

TWindowSystem& WindowSystem()
{
    static TWin32WindowSystem system;
    return system;
}

void InitWindowSystem()
{
    if (Starts++ > 0)
        return;
    Win32::SetHook(&Hook);
    WindowSystem().SetStartupShowCommand(Win32::StartupShowCommand(SW_SHOWDEFAULT));
}

void DoneWindowSystem()
{
    if (Starts == 0 || --Starts > 0)
        return;
    Win32::SetHook(nullptr);
}

int TWin32WindowSystem::RunMessageLoop()
{
    Win32::Message message;
    while (Win32::NextMessage(message))
        QueuedMessage(message);
    return static_cast<int>(message.WParam);
}

bool TWin32WindowSystem::ProcessMessages()
{
    Win32::Message message;
    while (Win32::WaitingMessage(message)) {
        if (message.Target == nullptr && message.Msg == WM_QUIT)
            return true;
        QueuedMessage(message);
    }
    return false;
}

void TWin32WindowSystem::PostQuitMessage(int exitCode)
{
    Win32::PostQuit(exitCode);
}

// The system gives the focus to the owner's window when the box goes; the control that
// had it gets it back, as the framework's error display expects.
int TWin32WindowSystem::ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags)
{
    Win32::Window focus = Win32::Focus();
    const int answer = Win32::ShowMessageBox(SystemWindowOf(owner), text, caption, flags);
    if (focus != nullptr && Win32::Exists(focus) && Win32::Focus() != focus)
        Win32::SetFocus(focus);
    return answer;
}
