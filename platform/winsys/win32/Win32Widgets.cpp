#include "platform/winsys/win32/Win32WindowSystem.h"

#include "platform/winsys/WinMessages.h"

#include <algorithm>

// A minimised window keeps no focus and no activation: the system gives the activation
// to the next window, and Wine takes the focus away only once the window manager has
// answered, which the framework's caller would not wait for. With no other window to
// take it, Wine would leave the activation with the minimised one.
void TWin32WindowSystem::ShowWindow(HWND handle, int showCommand)
{
    Win32::Window window = SystemWindowOf(handle);
    if (window == nullptr)
        return;
    Win32::Show(window, showCommand);
    if (!Win32::IsIconic(window))
        return;
    if (Win32::Contains(window, Win32::Focus()))
        Win32::SetFocus(nullptr);
    if (Win32::Active() == window)
        Win32::SetActive(nullptr);
}

bool TWin32WindowSystem::IsWindowVisible(HWND handle) const
{
    Win32::Window window = SystemWindowOf(handle);
    return window != nullptr && Win32::IsVisible(window);
}

bool TWin32WindowSystem::IsIconic(HWND handle) const
{
    Win32::Window window = SystemWindowOf(handle);
    return window != nullptr && Win32::IsIconic(window);
}

bool TWin32WindowSystem::IsZoomed(HWND handle) const
{
    Win32::Window window = SystemWindowOf(handle);
    return window != nullptr && Win32::IsZoomed(window);
}

void TWin32WindowSystem::MoveWindow(HWND handle, int left, int top, int width, int height)
{
    if (Win32::Window window = SystemWindowOf(handle))
        Win32::Move(window, left, top, width, height);
}

void TWin32WindowSystem::EnableWindow(HWND handle, bool enable)
{
    if (Win32::Window window = SystemWindowOf(handle))
        Win32::Enable(window, enable);
}

// The system's edit tells of every text it is given, the same one too; the framework's
// rule is that an equal text sends nothing.
void TWin32WindowSystem::SetWindowText(HWND handle, std::string_view text)
{
    TWin32Window* window = Find(handle);
    if (window == nullptr || (window->Kind == TWindowKind::Edit && Win32::Text(window->System) == text))
        return;
    Win32::SetText(window->System, text);
}

std::string TWin32WindowSystem::GetWindowText(HWND handle) const
{
    Win32::Window window = SystemWindowOf(handle);
    return window != nullptr ? Win32::Text(window) : std::string();
}

void TWin32WindowSystem::SetWindowIcon(HWND handle, std::span<const std::uint8_t> image)
{
    if (TWin32Window* window = Find(handle))
        Win32::SetIcon(window->System, image, window->Kind == TWindowKind::Application);
}

void TWin32WindowSystem::SetWindowFont(HWND handle, std::string_view face, int height, bool bold, bool italic)
{
    if (Win32::Window window = SystemWindowOf(handle))
        Win32::SetFont(window, face, height, bold, italic);
}

int TWin32WindowSystem::ScreenPixelsPerInch() const
{
    return Win32::ScreenPixelsPerInch();
}

TSize TWin32WindowSystem::TextExtent(HWND handle, std::string_view text) const
{
    Win32::Window window = SystemWindowOf(handle);
    if (window == nullptr)
        return {};
    const auto [width, height] = Win32::TextExtent(window, text);
    return {width, height};
}

void TWin32WindowSystem::SetSelection(HWND handle, int start, int length)
{
    Win32::Window edit = SystemWindowOf(handle);
    if (edit == nullptr)
        return;
    const auto first = static_cast<std::size_t>(std::max(start, 0));
    Win32::SetSelection(edit, first, first + static_cast<std::size_t>(std::max(length, 0)));
}

int TWin32WindowSystem::SelectionStart(HWND handle) const
{
    Win32::Window edit = SystemWindowOf(handle);
    return edit != nullptr ? static_cast<int>(Win32::Selection(edit).first) : 0;
}

int TWin32WindowSystem::SelectionLength(HWND handle) const
{
    Win32::Window edit = SystemWindowOf(handle);
    if (edit == nullptr)
        return 0;
    const auto [start, end] = Win32::Selection(edit);
    return static_cast<int>(end - start);
}

void TWin32WindowSystem::SetReadOnly(HWND handle, bool readOnly)
{
    if (Win32::Window edit = SystemWindowOf(handle))
        Win32::SetReadOnly(edit, readOnly);
}

void TWin32WindowSystem::CheckButton(HWND handle, bool checked)
{
    if (Win32::Window button = SystemWindowOf(handle))
        Win32::SetChecked(button, checked);
}
