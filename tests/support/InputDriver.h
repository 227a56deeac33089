#pragma once

#include "platform/winsys/WinMessages.h"
#include "platform/winsys/WinSys.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Input as a user makes it, and the moves a user makes with the windows, named as the
// window system names them, so that the behaviour suites run unchanged over every
// backend. Each call returns once the window system has handled what it caused.
//
// Keys go where the system sends them: to the window holding the keyboard focus, or to
// the active window when none holds it. Keys are virtual key codes (VK_TAB, 'A'), held
// modifiers the KEY_ flags.
void KeyDown(WPARAM key, LPARAM modifiers = 0);
void KeyUp(WPARAM key, LPARAM modifiers = 0);
void KeyClick(WPARAM key, LPARAM modifiers = 0);
// Each character of text (UTF-8) typed in turn.
void TypeText(std::string_view text);
// Text (UTF-8) copied from another program, then pasted with Ctrl+V where keys go.
void PasteText(std::string_view text);

enum class TMouseButton { Left, Right };
// Mouse buttons at client coordinates of window.
void MouseDown(HWND window, int x, int y, TMouseButton button = TMouseButton::Left);
void MouseUp(HWND window, int x, int y, TMouseButton button = TMouseButton::Left);
void MouseClick(HWND window, int x, int y, TMouseButton button = TMouseButton::Left);
void MouseDoubleClick(HWND window, int x, int y, TMouseButton button = TMouseButton::Left);

// A window of another program takes the activation, as when the user switches away;
// and the user comes back to window.
void ActivateOtherWindow();
void ActivateWindow(HWND window);
// The user minimises window from its frame, and restores it.
void Minimise(HWND window);
void Restore(HWND window);
// The user closes window from its frame.
void CloseFromFrame(HWND window);
// The user changes a desktop setting; the system tells every program.
void ChangeSettings();

// Handles everything the window system has waiting.
void WaitIdle();
// Runs call from the message loop, once it takes messages.
void RunFromLoop(std::function<void()> call);
// Runs call from the message loop once milliseconds have passed, unless destroyed first.
class TDelayedCall {
public:
    TDelayedCall(int milliseconds, std::function<void()> call);
    ~TDelayedCall();
    TDelayedCall(const TDelayedCall&) = delete;
    TDelayedCall& operator=(const TDelayedCall&) = delete;

private:
    struct TTimer;
    std::unique_ptr<TTimer> FTimer;
};

// A modal message box as the user saw it.
struct TShownBox {
    std::string Caption;
    std::string Text;
    bool ErrorIcon = false;
};
// While the program shows its next modal box, records it into shown and presses OK.
void AnswerNextBox(TShownBox& shown);

// What the user sees of window: its client area and whether it shows an icon; whether
// a button shows its check.
TSize ClientSize(HWND window);
bool HasIcon(HWND window);
bool ShowsCheck(HWND button);
