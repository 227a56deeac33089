/*
 * Makes system windows and sets or reads their text, font, icon, selection and state. Create
 * registers the window class on first use and puts WindowProcedure in front of the system's own
 * controls as well, so messages of both kinds go to the hook, and CallDefault leads from there
 * back to the class's handling. The table of fonts is shared: SetFont fills it, Create and
 * TextExtent look in it through FontOf, and Destroy drops the entries of windows that are gone.
 * SetIcon splits an icon file into images and lets the system choose one for each size.
 */
#include "platform/os/win32/WideText.h"
#include "platform/winsys/Utf16Offsets.h"
#include "platform/winsys/win32/Win32Api.h"

#include <windows.h>

#include <map>

namespace {

// Null until SetHook is called; messages then get their default handling.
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
    // The initialiser of a static runs once, so the class is registered by the first Create and
    // later calls do nothing.
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // Without this style a double click arrives as two plain presses.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // The system expects a colour index plus one here, so that index 0 differs from no brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = WindowClassName;
        return RegisterClassExW(&windowClass);
    }();
    static_cast<void>(atom);
}

// The font of the nearest window up the parent chain that owns one, starting with window itself;
// nullptr when none does or window is null.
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
    // One unit more than the length, for the terminator that GetWindowTextW writes. Its result
    // does not count the terminator, so the resize cuts it off: "Net" has length 3, is read into 4
    // units and ends as 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The edit's positions are UTF-16 units of its text.
std::u16string_view Units(const std::wstring& text)
{
    // The cast below relies on wchar_t being 16 bits wide, as it is on Windows. The view borrows
    // text, which has to outlive it.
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
        // SS_NOPREFIX shows an ampersand as it is, instead of underlining the character after it.
        style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
        break;
    }
    // The system chooses place and size for an overlapped window; a child starts at 0, 0 with no
    // size until Move gives it one.
    const int position = parent == nullptr ? CW_USEDEFAULT : 0;
    HWND window = CreateWindowExW(extendedStyle, className, L"", style, position, position, position, position, parent,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        return nullptr;
    // The system's own controls get the backend's procedure in front of their class's,
    // which stays their default handling.
    if (className != WindowClassName) {
        const LONG_PTR own = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));
        // CallDefault finds the class's procedure here. Windows of the backend's own class leave
        // this value zero, which sends them to DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA, own);
    }
    // A null parent has no font, and neither has a parent chain that SetFont was never called for;
    // the control then keeps the system's.
    if (HFONT font = FontOf(parent))
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

void Destroy(Window window)
{
    DestroyWindow(window);
    // Destroying a window takes its children with it, so the whole table is searched for windows
    // that are gone, not just this one's entry. It comes after the destruction because the
    // controls use the font until then.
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
    // The system lists descendants of every depth, so the loop below keeps only the direct
    // children.
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&all));
    std::vector<Window> children;
    for (Window child : all)
        if (GetParent(child) == window)
            children.push_back(child);
    return children;
}

bool Contains(Window window, Window descendant)
{
    // IsChild is false for the window itself, hence the separate comparison; a null descendant is
    // never inside.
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
    // A negative height asks for that character height, a positive one for the height of the whole
    // cell, and 0 for a default.
    HFONT font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, WideFromUtf8(face).c_str());
    if (font == nullptr)
        return;
    // The window and its descendants get the new font before the old one is deleted, so that none
    // is left drawing with a deleted font.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EnumChildWindows(window, SetChildFont, reinterpret_cast<LPARAM>(font));
    // The first call for a window creates a null entry here, so there is nothing to delete then.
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
    // A device context does not start with the window's font, so it is selected for measuring. The
    // previous one goes back before the release, since a font still selected in a context cannot
    // be deleted properly.
    HGDIOBJ previous = font != nullptr ? SelectObject(context, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
    if (previous != nullptr)
        SelectObject(context, previous);
    ReleaseDC(window, context);
    return {size.cx, size.cy};
}

namespace {

// Reads from the last byte to the first, so the first ends up lowest: the bytes 0, 1 give 1, then
// 1 * 256 + 0 = 256. Up to four bytes fit; an empty span gives 0.
std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

// The images of an icon file, or the one image given; each the bytes of one icon resource.
std::vector<std::span<const std::uint8_t>> IconImages(std::span<const std::uint8_t> icon)
{
    constexpr std::size_t header = 6;
    constexpr std::size_t entrySize = 16;
    std::vector<std::span<const std::uint8_t>> images;
    const bool file = icon.size() >= header && LittleEndian(icon.subspan(0, 2)) == 0 && LittleEndian(icon.subspan(2, 2)) == 1;
    const std::size_t count = file ? LittleEndian(icon.subspan(4, 2)) : 0;
    // Data that is no icon file, or is too short for its own directory, is taken as a single
    // image. Two entries, for example, need 6 + 2 * 16 = 38 bytes.
    if (count == 0 || icon.size() < header + count * entrySize)
        return {icon};
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = icon.subspan(header + i * entrySize, entrySize);
        const std::size_t size = LittleEndian(entry.subspan(8, 4));
        const std::size_t offset = LittleEndian(entry.subspan(12, 4));
        // The offset is checked first so that the subtraction cannot wrap. In a file of 1000
        // bytes, an image of 200 at offset 900 fails, as only 100 are left. One such entry rejects
        // the whole file, and SetIcon then changes nothing.
        if (offset > icon.size() || size > icon.size() - offset)
            return {};
        images.push_back(icon.subspan(offset, size));
    }
    return images;
}

// The image of an icon file that the system itself picks for an icon of width by height:
// the file's entries, numbered from 1, as the resource directory it picks from.
std::span<const std::uint8_t> ImageFor(std::span<const std::uint8_t> icon,
                                       const std::vector<std::span<const std::uint8_t>>& images, int width, int height)
{
    // With one image there is nothing to choose, and icon may be that bare image, without a
    // directory to copy.
    if (images.size() == 1)
        return images.front();
    constexpr std::size_t header = 6;
    std::vector<BYTE> directory(icon.begin(), icon.begin() + header);
    for (std::size_t i = 0; i < images.size(); ++i) {
        // An entry of the resource directory shares its first 12 bytes with the file's entry, but
        // ends in a two-byte number where the file has a four-byte offset. Image 300 gets the
        // bytes 44 and 1, as 1 * 256 + 44 = 300.
        auto entry = icon.subspan(header + i * 16, 12);
        directory.insert(directory.end(), entry.begin(), entry.end());
        directory.push_back(static_cast<BYTE>(i + 1));
        directory.push_back(static_cast<BYTE>((i + 1) >> 8));
    }
    const int id = LookupIconIdFromDirectoryEx(directory.data(), TRUE, width, height, LR_DEFAULTCOLOR);
    // The numbers start at 1, so 0 means that nothing was picked. The empty result becomes a null
    // icon in MakeIcon.
    if (id < 1 || static_cast<std::size_t>(id) > images.size())
        return {};
    return images[static_cast<std::size_t>(id) - 1];
}

HICON MakeIcon(std::span<const std::uint8_t> image, int width, int height)
{
    if (image.empty())
        return nullptr;
    return CreateIconFromResourceEx(const_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                    width, height, LR_DEFAULTCOLOR);
}

}

void SetIcon(Window window, std::span<const std::uint8_t> icon, bool shared)
{
    const auto images = IconImages(icon);
    if (images.empty())
        return;
    // The sizes the system shows icons at (at 96 dpi 32 and 16, more at more dpi), each
    // from the image the system picks for it, rather than one image shrunk to both.
    const int bigWidth = GetSystemMetrics(SM_CXICON);
    const int bigHeight = GetSystemMetrics(SM_CYICON);
    const int smallWidth = GetSystemMetrics(SM_CXSMICON);
    const int smallHeight = GetSystemMetrics(SM_CYSMICON);
    HICON big = MakeIcon(ImageFor(icon, images, bigWidth, bigHeight), bigWidth, bigHeight);
    HICON small = MakeIcon(ImageFor(icon, images, smallWidth, smallHeight), smallWidth, smallHeight);
    // Either both icons are set or neither: if one could not be made, the other is destroyed and
    // the window keeps what it had.
    if (big == nullptr || small == nullptr) {
        if (big != nullptr)
            DestroyIcon(big);
        if (small != nullptr)
            DestroyIcon(small);
        return;
    }
    if (shared) {
        // These belong to the window class, so window only serves to name it, and every window of
        // the class without an icon of its own shows them.
        SetClassLongPtrW(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(big));
        SetClassLongPtrW(window, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(small));
        return;
    }
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void SetSelection(Window edit, std::size_t start, std::size_t end)
{
    const std::wstring text = WideText(edit);
    // The edit counts UTF-16 units, not bytes, so both ends are converted against the same text.
    // In "aéb" the byte offset 3, just before the b, is unit 2.
    SendMessageW(edit, EM_SETSEL, Utf16Index(Units(text), start), static_cast<LPARAM>(Utf16Index(Units(text), end)));
}

std::pair<std::size_t, std::size_t> Selection(Window edit)
{
    DWORD start = 0;
    DWORD end = 0;
    // The positions are taken through the pointers because the message's own result has only 16
    // bits for each.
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
    // With BS_RADIOBUTTON the system does not clear the other buttons of the group when this one
    // is checked.
    SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Checked(Window button)
{
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

}
