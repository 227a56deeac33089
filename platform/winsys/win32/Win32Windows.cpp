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

TWin32Window* TWin32WindowSystem::Find(HWND handle) const
{
    return FHandles.Find(handle);
}

TWin32Window* TWin32WindowSystem::Find(Win32::Window system) const
{
    auto found = FWindows.find(system);
    return found != FWindows.end() ? found->second.get() : nullptr;
}

void TWin32WindowSystem::Forget(Win32::Window system)
{
    auto found = FWindows.find(system);
    if (found == FWindows.end())
        return;
    FHandles.Remove(found->second->Handle);
    FWindows.erase(found);
}

Win32::Window SystemWindowOf(HWND handle)
{
    TWin32Window* window = static_cast<const TWin32WindowSystem&>(WindowSystem()).Find(handle);
    return window != nullptr ? window->System : nullptr;
}

HWND HandleOf(Win32::Window system)
{
    TWin32Window* window = static_cast<const TWin32WindowSystem&>(WindowSystem()).Find(system);
    return window != nullptr ? window->Handle : nullptr;
}

HWND TWin32WindowSystem::CreateWindow(TWindowKind kind, HWND parent, TWndMethod windowProc)
{
    const std::optional<Win32::Kind> systemKind = SystemKind(kind);
    if (!systemKind)
        return nullptr;
    Win32::Window parentWindow = SystemWindowOf(parent);
    if (parent != nullptr && parentWindow == nullptr)
        return nullptr;
    Win32::Window system = Win32::Create(*systemKind, parentWindow);
    if (system == nullptr)
        return nullptr;
    // A record left by a window whose end the backend did not see (one destroyed while it
    // was stopped) goes before the system window it named is given again.
    Forget(system);
    auto record = std::make_unique<TWin32Window>();
    TWin32Window& window = *record;
    window.Kind = kind;
    window.System = system;
    window.WindowProc = windowProc;
    window.Handle = FHandles.Add(window);
    FWindows.emplace(system, std::move(record));
    if (windowProc)
        Notify(window.Handle, TMessage{WM_CREATE, 0, 0, 0});
    return window.Handle;
}

// The framework hears of a window's end, and its children's after it, before the system
// takes any of them down; what the system sends on the way goes by.
void TWin32WindowSystem::DestroyWindow(HWND handle)
{
    TWin32Window* root = Find(handle);
    if (root == nullptr || !Win32::Exists(root->System))
        return;
    auto sendDestroy = [this](auto& self, Win32::Window system) -> void {
        if (TWin32Window* window = Find(system); window != nullptr && !window->Destroying) {
            const HWND handle = window->Handle;
            Notify(handle, TMessage{WM_DESTROY, 0, 0, 0});
            // A window that its notice took down has no children left to tell, and its
            // system window may name another one by now.
            TWin32Window* still = Find(handle);
            if (still == nullptr)
                return;
            still->Destroying = true;
        }
        for (Win32::Window child : Win32::Children(system))
            self(self, child);
    };
    sendDestroy(sendDestroy, root->System);
    root = Find(handle);
    if (root == nullptr)
        return;
    // The system would hand the focus of a window it destroys to the window's parent; it
    // goes nowhere instead, as the window that held it goes.
    if (Win32::Contains(root->System, Win32::Focus()))
        Win32::SetFocus(nullptr);
    Win32::Destroy(root->System);
}
