#include "platform/winsys/win32/Win32WindowSystem.h"

#include "platform/winsys/WinMessages.h"

#include <algorithm>

// A minimised window keeps no focus and no activation: the system gives the activation
// to the next window, and Wine takes the focus away only once the window manager has
// answered, which the framework's caller would not wait for. With no other window to
// take it, Wine would leave the activation with the minimised one.
void TWin32WindowSystem::ShowWindow(HWND window, int showCommand)
{
    Win32::Show(window, showCommand);
    if (!Win32::IsIconic(window))
        return;
    if (Win32::Contains(window, Win32::Focus()))
        Win32::SetFocus(nullptr);
    if (Win32::Active() == window)
        Win32::SetActive(nullptr);
}

bool TWin32WindowSystem::IsWindowVisible(HWND window) const
{
    return Win32::IsVisible(window);
}

bool TWin32WindowSystem::IsIconic(HWND window) const
{
    return Win32::IsIconic(window);
}

bool TWin32WindowSystem::IsZoomed(HWND window) const
{
    return Win32::IsZoomed(window);
}

void TWin32WindowSystem::MoveWindow(HWND window, int left, int top, int width, int height)
{
    Win32::Move(window, left, top, width, height);
}

void TWin32WindowSystem::EnableWindow(HWND window, bool enable)
{
    Win32::Enable(window, enable);
}

// The system's edit tells of every text it is given, the same one too; the framework's
// rule is that an equal text sends nothing.
void TWin32WindowSystem::SetWindowText(HWND window, std::string_view text)
{
    TWin32Window* record = Find(window);
    if (record != nullptr && record->Kind == TWindowKind::Edit && Win32::Text(window) == text)
        return;
    Win32::SetText(window, text);
}

std::string TWin32WindowSystem::GetWindowText(HWND window) const
{
    return Win32::Text(window);
}

void TWin32WindowSystem::SetWindowIcon(HWND window, std::span<const std::uint8_t> image)
{
    auto found = FWindows.find(window);
    Win32::SetIcon(window, image, found != FWindows.end() && found->second->Kind == TWindowKind::Application);
}

void TWin32WindowSystem::SetWindowFont(HWND window, std::string_view face, int height, bool bold, bool italic)
{
    Win32::SetFont(window, face, height, bold, italic);
}

int TWin32WindowSystem::ScreenPixelsPerInch() const
{
    return Win32::ScreenPixelsPerInch();
}

TSize TWin32WindowSystem::TextExtent(HWND window, std::string_view text) const
{
    const auto [width, height] = Win32::TextExtent(window, text);
    return {width, height};
}

void TWin32WindowSystem::SetSelection(HWND edit, int start, int length)
{
    const auto first = static_cast<std::size_t>(std::max(start, 0));
    Win32::SetSelection(edit, first, first + static_cast<std::size_t>(std::max(length, 0)));
}

int TWin32WindowSystem::SelectionStart(HWND edit) const
{
    return static_cast<int>(Win32::Selection(edit).first);
}

int TWin32WindowSystem::SelectionLength(HWND edit) const
{
    const auto [start, end] = Win32::Selection(edit);
    return static_cast<int>(end - start);
}

void TWin32WindowSystem::SetReadOnly(HWND edit, bool readOnly)
{
    Win32::SetReadOnly(edit, readOnly);
}

void TWin32WindowSystem::CheckButton(HWND button, bool checked)
{
    Win32::SetChecked(button, checked);
}
