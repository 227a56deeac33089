#include "platform/os/win32/WideText.h"
#include "platform/winsys/Utf16Offsets.h"
#include "platform/winsys/win32/Win32Api.h"

#include <windows.h>

#include <map>

namespace {

Win32::Hook TheHook = nullptr;

constexpr wchar_t WindowClassName[] = L"TallycalcWindow";

// The fonts made for a window (a form); its children use the same one.
std::map<HWND, HFONT> OwnedFonts;

LRESULT CALLBACK WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const Win32::Message message{window, msg, wParam, lParam};
    return TheHook != nullptr ? TheHook(message) : Win32::CallDefault(message);
}

void RegisterWindowClass()
{
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = WindowClassName;
        return RegisterClassExW(&windowClass);
    }();
    static_cast<void>(atom);
}

HFONT FontOf(HWND window)
{
    for (HWND owner = window; owner != nullptr; owner = GetParent(owner))
        if (auto font = OwnedFonts.find(owner); font != OwnedFonts.end())
            return font->second;
    return nullptr;
}

BOOL CALLBACK SetChildFont(HWND child, LPARAM font)
{
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

std::wstring WideText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The edit's positions are UTF-16 units of its text.
std::u16string_view Units(const std::wstring& text)
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

BOOL CALLBACK CollectChild(HWND child, LPARAM children)
{
    reinterpret_cast<std::vector<Win32::Window>*>(children)->push_back(child);
    return TRUE;
}

}

namespace Win32 {

void SetHook(Hook hook)
{
    TheHook = hook;
}

Window Create(Kind kind, Window parent)
{
    RegisterWindowClass();
    const wchar_t* className = WindowClassName;
    DWORD style = 0;
    DWORD extendedStyle = 0;
    switch (kind) {
    case Kind::Hidden:
        style = WS_POPUP;
        break;
    case Kind::TopLevel:
        style = WS_OVERLAPPEDWINDOW;
        break;
    case Kind::Child:
        style = WS_CHILD | WS_VISIBLE;
        break;
    case Kind::Edit:
        className = L"EDIT";
        style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
    case Kind::RadioButton:
        // The framework checks the items itself, so the button never checks on a click.
        className = L"BUTTON";
        style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON;
        break;
    case Kind::GroupBox:
        className = L"BUTTON";
        style = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
        break;
    case Kind::Label:
        className = L"STATIC";
        style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
        break;
    }
    const int position = parent == nullptr ? CW_USEDEFAULT : 0;
    HWND window = CreateWindowExW(extendedStyle, className, L"", style, position, position, position, position, parent,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        return nullptr;
    // The system's own controls get the backend's procedure in front of their class's,
    // which stays their default handling.
    if (className != WindowClassName) {
        const LONG_PTR own = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));
        SetWindowLongPtrW(window, GWLP_USERDATA, own);
    }
    if (HFONT font = FontOf(parent))
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

void Destroy(Window window)
{
    DestroyWindow(window);
    for (auto font = OwnedFonts.begin(); font != OwnedFonts.end();)
        if (IsWindow(font->first)) {
            ++font;
        } else {
            DeleteObject(font->second);
            font = OwnedFonts.erase(font);
        }
}

bool Exists(Window window)
{
    return window != nullptr && IsWindow(window);
}

std::vector<Window> Children(Window window)
{
    std::vector<Window> all;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&all));
    std::vector<Window> children;
    for (Window child : all)
        if (GetParent(child) == window)
            children.push_back(child);
    return children;
}

bool Contains(Window window, Window descendant)
{
    return descendant != nullptr && (descendant == window || IsChild(window, descendant) != FALSE);
}

std::intptr_t CallDefault(const Message& message)
{
    const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(message.Target, GWLP_USERDATA));
    if (own != nullptr)
        return CallWindowProcW(own, message.Target, message.Msg, message.WParam, message.LParam);
    return DefWindowProcW(message.Target, message.Msg, message.WParam, message.LParam);
}

void Show(Window window, int showCommand)
{
    ShowWindow(window, showCommand);
}

bool IsVisible(Window window)
{
    return IsWindowVisible(window) != FALSE;
}

bool IsIconic(Window window)
{
    return ::IsIconic(window) != FALSE;
}

bool IsZoomed(Window window)
{
    return ::IsZoomed(window) != FALSE;
}

void Move(Window window, int left, int top, int width, int height)
{
    MoveWindow(window, left, top, width, height, TRUE);
}

void Enable(Window window, bool enable)
{
    EnableWindow(window, enable ? TRUE : FALSE);
}

void SetText(Window window, std::string_view text)
{
    SetWindowTextW(window, WideFromUtf8(text).c_str());
}

std::string Text(Window window)
{
    return Utf8FromWide(WideText(window));
}

void SetFont(Window window, std::string_view face, int height, bool bold, bool italic)
{
    HFONT font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, WideFromUtf8(face).c_str());
    if (font == nullptr)
        return;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EnumChildWindows(window, SetChildFont, reinterpret_cast<LPARAM>(font));
    HFONT& owned = OwnedFonts[window];
    if (owned != nullptr)
        DeleteObject(owned);
    owned = font;
}

int ScreenPixelsPerInch()
{
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
}

std::pair<int, int> TextExtent(Window window, std::string_view text)
{
    const std::wstring wide = WideFromUtf8(text);
    HDC context = GetDC(window);
    HFONT font = FontOf(window);
    HGDIOBJ previous = font != nullptr ? SelectObject(context, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
    if (previous != nullptr)
        SelectObject(context, previous);
    ReleaseDC(window, context);
    return {size.cx, size.cy};
}

void SetIcon(Window window, std::span<const std::uint8_t> image, bool shared)
{
    HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()), TRUE,
                                          0x00030000, 0, 0, LR_DEFAULTCOLOR);
    if (icon == nullptr)
        return;
    if (shared) {
        SetClassLongPtrW(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
        return;
    }
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void SetSelection(Window edit, std::size_t start, std::size_t end)
{
    const std::wstring text = WideText(edit);
    SendMessageW(edit, EM_SETSEL, Utf16Index(Units(text), start), static_cast<LPARAM>(Utf16Index(Units(text), end)));
}

std::pair<std::size_t, std::size_t> Selection(Window edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = WideText(edit);
    return {Utf8Offset(Units(text), start), Utf8Offset(Units(text), end)};
}

void SetReadOnly(Window edit, bool readOnly)
{
    SendMessageW(edit, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void SetChecked(Window button, bool checked)
{
    SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Checked(Window button)
{
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}
