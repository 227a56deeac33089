#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Plain functions over the Windows user-interface API, in standard types and names of our
// own, so that the backend's class never meets <windows.h>, whose macros and types collide
// with the framework's names. Texts are UTF-8 here and UTF-16 towards the system; handles
// are the system's own. Win32ApiWindows.cpp makes windows and sets what they show,
// Win32ApiAccessibility.cpp what assistive tools read, Win32ApiInput.cpp holds the focus,
// the activation, the capture and the keyboard, Win32ApiLoop.cpp the message queue.
struct HWND__;

namespace Win32 {

using Window = HWND__*;

enum class Kind { Hidden, TopLevel, Child, Edit, RadioButton, GroupBox, Label };

// One message as the system delivers it.
struct Message {
    Window Target = nullptr;
    std::uint32_t Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
};

// Every message of the windows made by Create comes to the hook, which answers its result.
// It must not throw: on i686 an exception cannot unwind through a window procedure.
using Hook = std::intptr_t (*)(const Message& message) noexcept;
void SetHook(Hook hook);

// A window of kind; a child one takes its parent's font.
Window Create(Kind kind, Window parent);
void Destroy(Window window);
bool Exists(Window window);
std::vector<Window> Children(Window window);
// Whether descendant is window or lies inside it.
bool Contains(Window window, Window descendant);
// The handling the system window's own class gives message.
std::intptr_t CallDefault(const Message& message);

void Show(Window window, int showCommand);
bool IsVisible(Window window);
bool IsIconic(Window window);
bool IsZoomed(Window window);
void Move(Window window, int left, int top, int width, int height);
void Enable(Window window, bool enable);
void SetText(Window window, std::string_view text);
std::string Text(Window window);
// The window and every child of it take the font.
void SetFont(Window window, std::string_view face, int height, bool bold, bool italic);
std::pair<int, int> TextExtent(Window window, std::string_view text);
// The system's pixels per inch, as a program that declares itself DPI aware is told it.
int ScreenPixelsPerInch();
// An icon file, or one icon image (PNG or bitmap), made into the big and the small icon at
// the system's sizes, each from the image the system picks for it; for every window of
// the program when shared.
void SetIcon(Window window, std::span<const std::uint8_t> image, bool shared);
// What assistive tools call the window; "" gives it back the name the system finds.
void SetAccessibleName(Window window, std::string_view name);
// Puts the label just before control among their siblings, which is where the system
// looks for the name of a control that has no caption of its own.
void PlaceLabelBefore(Window label, Window control);

void SetFocus(Window window);
Window Focus();
void SetActive(Window window);
Window Active();
Window Capture();
void ReleaseCapture();
// Whether the key with that virtual-key code is held down now.
bool KeyHeld(int virtualKey);

// Positions are byte offsets into the edit's UTF-8 text.
void SetSelection(Window edit, std::size_t start, std::size_t end);
std::pair<std::size_t, std::size_t> Selection(Window edit);
void SetReadOnly(Window edit, bool readOnly);
void SetChecked(Window button, bool checked);
bool Checked(Window button);

// The character messages of a key message, as a message loop makes them.
void TranslateKey(const Message& message);
// The next message of the thread, waiting for one; false for the quit message, whose
// exit code is then in WParam.
bool NextMessage(Message& message);
// The next waiting message, if there is one.
bool WaitingMessage(Message& message);
// Hands a message taken from the queue to the procedure of its window.
void HandToWindow(const Message& message);
void PostQuit(int exitCode);
int ShowMessageBox(Window owner, std::string_view text, std::string_view caption, unsigned flags);
// The show command the program was started with, or defaultCommand when none was given.
int StartupShowCommand(int defaultCommand);

}
