#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Plain functions over the Windows user-interface API for the input driver, in standard
// types and names of our own, so that the driver itself never meets <windows.h>, whose
// macros and types collide with the framework's names: what the backend's own thin layer
// (Win32Api.h) does not offer. Handles are the system's own; what is posted here waits
// in the thread's queue until the message loop takes it.
struct HWND__;

namespace WinInput {

using Window = HWND__*;

// The window holding the keyboard focus, else the active one; nullptr for neither.
Window KeyTarget();

// The thread's key-state array, as GetKeyState reads it.
using KeyboardState = std::array<std::uint8_t, 256>;
KeyboardState Keyboard();
void SetKeyboard(const KeyboardState& state);
// The state with the key marked as held down.
void Hold(KeyboardState& state, int virtualKey);

// A key message with the repeat count, scan code and transition bits a keyboard gives;
// a system key message (WM_SYSKEYDOWN) while Alt is held without Ctrl, as the keyboard
// gives it then.
void PostKey(Window window, int virtualKey, bool release);
// One WM_CHAR for each UTF-16 unit of the character (two for one beyond the BMP).
void PostCharacter(Window window, std::string_view utf8Character);

enum class Button { Left, Right };
enum class Press { Down, Up, DoubleClick };
// A button message at client coordinates of window, with the MK_ flags of the buttons
// then down. As for the user's click, a window that is transparent to the mouse there (a
// group box's frame, a label) leaves the message to its parent; the pointer moves there.
void PostMouse(Window window, Button button, Press press, int x, int y);

// Puts text (UTF-8) on the clipboard as Unicode text; whether it went there.
bool SetClipboardText(std::string_view text);

// Ends the popup menu the thread shows, if any.
void CloseMenus();

// A plain top-level window of the driver's own class, shown.
Window CreateOtherWindow();

// Under Wine a window manager gives a window the X focus some time after the program made
// it active, and Wine asks the window whether it takes the activation (WM_MOUSEACTIVATE)
// as it handles the manager's focus message; until then, the X focus events of an earlier
// switch may still arrive and undo the activation. WatchManagerFocus forgets the windows
// asked so far; ManagerFocused tells whether window was asked since.
void WatchManagerFocus();
bool ManagerFocused(Window window);
// Waits until a message arrives for the thread, or milliseconds pass.
void WaitForMessages(int milliseconds);
// The user's close from the frame: the system command the close box gives.
void CloseFromFrame(Window window);
// WM_SETTINGCHANGE for the user's locale ("intl") to every top-level window of the thread.
void BroadcastSettingChange();

// A thread timer whose expiry the message loop hands to hook with its id; every timer
// started here reports to the hook last given.
using TimerHook = void (*)(std::uintptr_t id) noexcept;
std::uintptr_t StartTimer(int milliseconds, TimerHook hook);
void StopTimer(std::uintptr_t id);

// The modal message box the thread shows ("#32770"), as the user sees it.
struct MessageBoxSeen {
    std::string Caption;
    std::string Text;
    bool ErrorIcon = false;
};
// Reads the thread's visible message box into seen and presses its OK; false when none shows.
bool AnswerMessageBox(MessageBoxSeen& seen);

std::array<int, 2> ClientSize(Window window);
// An icon of the window's own (WM_GETICON, big or small) or of its class.
bool HasIcon(Window window);
// Whether the button shows its check mark.
bool ShowsCheck(Window button);

// An icon as the system holds it: its size and its colour pixels (32-bit, top row first);
// empty for none.
struct IconPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};
// The window's big or small icon: its own (WM_GETICON), else its class's (GetClassLongPtr).
IconPicture WindowIcon(Window window, bool small);
// The icon the system makes of one icon image (a resource of type RT_ICON) at that size.
IconPicture IconOf(std::span<const std::uint8_t> image, int width, int height);
// The sizes the system shows big and small icons at: SM_CXICON, SM_CYICON, SM_CXSMICON, SM_CYSMICON.
std::array<int, 4> SystemIconSizes();

}
