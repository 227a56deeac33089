/*
 * Posts keyboard and mouse messages in the form Windows gives them, and reads back what windows,
 * icons and message boxes show. Posted input takes effect only once the thread's message loop
 * runs; the hit test, the close command and the settings change are sent and have been handled on
 * return. PostKey looks at the thread's key state, so modifiers have to be set with SetKeyboard
 * first. The timer hook and the record of windows asked about mouse activation are shared by all
 * callers.
 */
#include "platform/os/win32/WideText.h"
#include "platform/winsys/win32/Win32Api.h"
#include "tests/support/win32/InputApi.h"

#include <windows.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr wchar_t OtherWindowClass[] = L"InputDriverOtherWindow";
constexpr wchar_t MessageBoxClass[] = L"#32770";

// One hook serves all timers: StartTimer overwrites it, so an older timer that still runs calls
// the new hook, with its own id.
WinInput::TimerHook TheTimerHook = nullptr;

void CALLBACK TimerProcedure(HWND, UINT, UINT_PTR id, DWORD)
{
    if (TheTimerHook != nullptr)
        TheTimerHook(id);
}

// The windows that were sent WM_MOUSEACTIVATE since the last WatchManagerFocus.
std::set<HWND> ManagerFocusedWindows;

// Sees each sent message before its window procedure does and only takes note of it;
// CallNextHookEx is called in every case, so that other hooks still get theirs.
LRESULT CALLBACK SentMessageHook(int code, WPARAM sentByThisThread, LPARAM call)
{
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(call);
        if (message->message == WM_MOUSEACTIVATE)
            ManagerFocusedWindows.insert(message->hwnd);
    }
    return CallNextHookEx(nullptr, code, sentByThisThread, call);
}

// These keys share their scan codes with the numeric keypad; without the extended bit, an arrow
// would look like the keypad's.
bool IsExtendedKey(int virtualKey)
{
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    default:
        return false;
    }
}

bool IsOfClass(HWND window, const wchar_t* className)
{
    // A class name of more than 63 characters is cut off and so cannot equal the short names
    // compared here.
    wchar_t name[64] = {};
    return GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 && lstrcmpiW(name, className) == 0;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    // TRUE keeps the enumeration going.
    return TRUE;
}

std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// EnumChildWindows descends into children of children, so the list holds all levels.
std::vector<HWND> ChildWindows(HWND window)
{
    std::vector<HWND> windows;
    EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

void RegisterOtherWindowClass()
{
    // A static, so the class is registered once however many windows are created; registering the
    // same name again would fail.
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        // The API takes a system colour as its index plus one, which keeps index 0 apart from a
        // null brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = OtherWindowClass;
        return RegisterClassExW(&windowClass);
    }();
    static_cast<void>(atom);
}

}

namespace WinInput {

Window KeyTarget()
{
    // Both calls see only windows of this thread's message queue; the result is null when neither
    // finds one.
    HWND target = GetFocus();
    return target != nullptr ? target : GetActiveWindow();
}

KeyboardState Keyboard()
{
    KeyboardState state{};
    GetKeyboardState(state.data());
    return state;
}

// Changes the key table of this thread, which GetKeyState reads in PostKey, and not the real
// keyboard. The API wants a pointer to non-const, hence the copy.
void SetKeyboard(const KeyboardState& state)
{
    KeyboardState copy = state;
    SetKeyboardState(copy.data());
}

void Hold(KeyboardState& state, int virtualKey)
{
    // The high bit of an entry means that the key is down; the mask keeps the index within 0 to
    // 255.
    state[static_cast<std::size_t>(virtualKey) & 0xFF] |= 0x80;
}

void PostKey(Window window, int virtualKey, bool release)
{
    const auto scanCode = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
    // The low word is the repeat count, the scan code starts at bit 16. The left arrow has scan
    // code 0x4B: 0x004B0001, and 0x014B0001 with the extended bit.
    LPARAM lParam = 1 | (scanCode << 16);
    if (IsExtendedKey(virtualKey))
        lParam |= LPARAM{1} << 24;
    // Alt without Ctrl makes a system key, marked by bit 29. Ctrl+Alt, which is how AltGr arrives,
    // stays an ordinary key.
    const bool system = GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0;
    if (system)
        lParam |= LPARAM{1} << 29;
    // A release says that the key was down before (bit 30) and is going up (bit 31). The unsigned
    // constant keeps bit 31 from spreading into the upper half of a 64-bit LPARAM.
    if (release)
        lParam |= (LPARAM{1} << 30) | static_cast<LPARAM>(0x80000000u);
    const UINT message = system ? (release ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (release ? WM_KEYUP : WM_KEYDOWN);
    PostMessageW(window, message, static_cast<WPARAM>(virtualKey), lParam);
}

void PostCharacter(Window window, std::string_view utf8Character)
{
    // A character outside the basic plane is two UTF-16 units and so becomes two messages, the
    // high surrogate first.
    for (wchar_t unit : WideFromUtf8(utf8Character))
        PostMessageW(window, WM_CHAR, static_cast<WPARAM>(unit), 1);
}

void PostMouse(Window window, Button button, Press press, int x, int y)
{
    const bool left = button == Button::Left;
    UINT message = 0;
    switch (press) {
    case Press::Down:
        message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        break;
    case Press::Up:
        message = left ? WM_LBUTTONUP : WM_RBUTTONUP;
        break;
    case Press::DoubleClick:
        message = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
        break;
    }
    POINT point{x, y};
    // Posting bypasses the hit test that a real click goes through, so it is done here. A child
    // that answers HTTRANSPARENT passes the click to its parent, with the point converted: if its
    // client area starts at (10, 20) in the parent's, (3, 4) becomes (13, 24).
    for (;;) {
        POINT screen = point;
        ClientToScreen(window, &screen);
        const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        HWND parent = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(window) : nullptr;
        if (hit != HTTRANSPARENT || parent == nullptr)
            break;
        MapWindowPoints(window, parent, &point, 1);
        window = parent;
    }
    // The pointer is where the user clicks: a control that follows it while it holds the
    // mouse (an edit selecting as the pointer moves) finds it there.
    POINT screen = point;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    // wParam tells which buttons are down after the event, so a release reports none.
    const WPARAM held = press == Press::Up ? 0 : (left ? MK_LBUTTON : MK_RBUTTON);
    PostMessageW(window, message, held, MAKELPARAM(point.x, point.y));
}

bool SetClipboardText(std::string_view text)
{
    const std::wstring wide = WideFromUtf8(text);
    if (!OpenClipboard(nullptr))
        return false;
    bool placed = false;
    EmptyClipboard();
    // The terminating null belongs to CF_UNICODETEXT and is counted: "ab" takes 3 units, 6 bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* data = GlobalLock(memory)) {
            std::memcpy(data, wide.c_str(), bytes);
            GlobalUnlock(memory);
            placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        // Once SetClipboardData succeeds the system owns the memory; only after a failure is it
        // still ours to free.
        if (!placed)
            GlobalFree(memory);
    }
    CloseClipboard();
    return placed;
}

void CloseMenus()
{
    EndMenu();
}

Window CreateOtherWindow()
{
    RegisterOtherWindowClass();
    HWND window = CreateWindowExW(0, OtherWindowClass, L"Another program", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr)
        ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

void WatchManagerFocus()
{
    // Installed by the first call, for the thread that makes it; later calls only clear the
    // record.
    static const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, SentMessageHook, nullptr, GetCurrentThreadId());
    (void)hook;
    ManagerFocusedWindows.clear();
}

bool ManagerFocused(Window window)
{
    return ManagerFocusedWindows.contains(window);
}

void WaitForMessages(int milliseconds)
{
    // Returns when new input arrives or the time is up. It takes nothing from the queue;
    // dispatching is left to the caller.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds), QS_ALLINPUT);
}

void CloseFromFrame(Window window)
{
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void BroadcastSettingChange()
{
    // The lParam of this message names the settings section that changed; "intl" is the regional
    // one.
    static const wchar_t locale[] = L"intl";
    for (HWND window : ThreadWindows())
        SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(locale));
}

std::uintptr_t StartTimer(int milliseconds, TimerHook hook)
{
    TheTimerHook = hook;
    // Without a window the system picks the id, which StopTimer needs. The procedure runs when the
    // message loop dispatches WM_TIMER, so no loop means no call.
    return SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), TimerProcedure);
}

void StopTimer(std::uintptr_t id)
{
    KillTimer(nullptr, id);
}

// False while no box is visible, so a caller can try again; seen is then untouched.
bool AnswerMessageBox(MessageBoxSeen& seen)
{
    for (HWND box : ThreadWindows()) {
        if (!IsOfClass(box, MessageBoxClass) || IsWindowVisible(box) == FALSE)
            continue;
        seen.Caption = Win32::Text(box);
        seen.Text.clear();
        seen.ErrorIcon = false;
        // System icons are shared, so comparing handles is enough to recognise the error icon.
        const auto errorIcon = reinterpret_cast<LPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR)));
        for (HWND child : ChildWindows(box)) {
            if (!IsOfClass(child, L"Static"))
                continue;
            // The type bits of a static control tell the icon from the text.
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                seen.ErrorIcon = SendMessageW(child, STM_GETICON, 0, 0) == errorIcon;
            else
                seen.Text = Win32::Text(child);
        }
        // Posted as a click on OK would arrive, so this returns before the box closes.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        return true;
    }
    return false;
}

std::array<int, 2> ClientSize(Window window)
{
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

bool HasIcon(Window window)
{
    for (WPARAM kind : {ICON_BIG, ICON_SMALL})
        if (SendMessageW(window, WM_GETICON, kind, 0) != 0)
            return true;
    // Reached when the window has no icon of its own; the one of its class counts as well.
    return GetClassLongPtrW(window, GCLP_HICON) != 0;
}

bool ShowsCheck(Window button)
{
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

namespace {

// Gives an empty picture for a null icon. GetIconInfo makes new bitmaps for colour and mask, which
// have to be deleted here; the icon stays the caller's.
IconPicture PictureOf(HICON icon)
{
    IconPicture picture;
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return picture;
    BITMAP bitmap{};
    if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) != 0) {
        picture.Width = bitmap.bmWidth;
        picture.Height = bitmap.bmHeight;
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = bitmap.bmWidth;
        // A negative height asks for the rows from the top down, so the first pixel is the top
        // left one.
        format.bmiHeader.biHeight = -bitmap.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        // At 32 bits a pixel the rows need no padding: 16 by 16 takes 256 entries.
        picture.Pixels.resize(static_cast<std::size_t>(bitmap.bmWidth) * static_cast<std::size_t>(bitmap.bmHeight));
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), picture.Pixels.data(), &format, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        DeleteObject(info.hbmMask);
    return picture;
}

}

IconPicture WindowIcon(Window window, bool small)
{
    // The window's own icon goes before that of its class. Neither belongs to this function, so
    // neither is destroyed.
    auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, small ? ICON_SMALL : ICON_BIG, 0));
    if (icon == nullptr)
        icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, small ? GCLP_HICONSM : GCLP_HICON));
    return PictureOf(icon);
}

IconPicture IconOf(std::span<const std::uint8_t> image, int width, int height)
{
    HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()), TRUE,
                                          0x00030000, width, height, LR_DEFAULTCOLOR);
    IconPicture picture = PictureOf(icon);
    // This icon was created here, so it is destroyed here, once its pixels have been copied.
    if (icon != nullptr)
        DestroyIcon(icon);
    return picture;
}

std::array<int, 4> SystemIconSizes()
{
    return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), GetSystemMetrics(SM_CXSMICON),
            GetSystemMetrics(SM_CYSMICON)};
}

}
