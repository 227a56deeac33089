#include "platform/winsys/win32/Win32WindowSystem.h"

#include "platform/winsys/WinMessages.h"

#include <optional>
#include <utility>

namespace {

std::optional<Win32::Kind> SystemKind(TWindowKind kind)
{
    switch (kind) {
    case TWindowKind::Application:
        return Win32::Kind::Hidden;
    case TWindowKind::Form:
        return Win32::Kind::TopLevel;
    case TWindowKind::Container:
        return Win32::Kind::Child;
    case TWindowKind::Edit:
        return Win32::Kind::Edit;
    case TWindowKind::RadioButton:
        return Win32::Kind::RadioButton;
    case TWindowKind::GroupBox:
        return Win32::Kind::GroupBox;
    case TWindowKind::Label:
        return Win32::Kind::Label;
    }
    return std::nullopt;
}

}

TWin32Window* TWin32WindowSystem::Find(HWND handle)
{
    auto found = FWindows.find(handle);
    return found != FWindows.end() ? found->second.get() : nullptr;
}

HWND TWin32WindowSystem::CreateWindow(TWindowKind kind, HWND parent, TWndMethod windowProc)
{
    const std::optional<Win32::Kind> systemKind = SystemKind(kind);
    if (!systemKind)
        return nullptr;
    HWND handle = Win32::Create(*systemKind, parent);
    if (handle == nullptr)
        return nullptr;
    auto window = std::make_unique<TWin32Window>();
    window->Kind = kind;
    window->WindowProc = windowProc;
    FWindows[handle] = std::move(window);
    if (windowProc)
        Notify(handle, TMessage{WM_CREATE, 0, 0, 0});
    return handle;
}

// The framework hears of a window's end, and its children's after it, before the system
// takes any of them down; what the system sends on the way goes by.
void TWin32WindowSystem::DestroyWindow(HWND handle)
{
    if (!Win32::Exists(handle))
        return;
    auto sendDestroy = [this](auto& self, HWND window) -> void {
        if (TWin32Window* record = Find(window); record != nullptr && !record->Destroying) {
            Notify(window, TMessage{WM_DESTROY, 0, 0, 0});
            if (TWin32Window* still = Find(window))
                still->Destroying = true;
        }
        for (HWND child : Win32::Children(window))
            self(self, child);
    };
    sendDestroy(sendDestroy, handle);
    // The system would hand the focus of a window it destroys to the window's parent; it
    // goes nowhere instead, as the window that held it goes.
    if (Win32::Contains(handle, Win32::Focus()))
        Win32::SetFocus(nullptr);
    if (Win32::Exists(handle))
        Win32::Destroy(handle);
}
