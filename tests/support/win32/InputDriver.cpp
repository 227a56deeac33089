#include "tests/support/InputDriver.h"

#include "platform/winsys/win32/Win32Api.h"
#include "platform/winsys/win32/Win32WindowSystem.h"
#include "tests/support/win32/InputApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <thread>
#include <tuple>
#include <utility>

namespace {

// Handles what the input caused through the framework's own loop step, so that keys pass
// its dialog-key step as typed keys do.
void Pump()
{
    WindowSystem().ProcessMessages();
}

Win32::Window KeyTarget()
{
    Win32::Window target = WinInput::KeyTarget();
    if (target == nullptr)
        ADD_FAILURE() << "no window takes keys: none holds the focus and none is active";
    return target;
}

// The system window that the backend's window is.
Win32::Window MouseTarget(HWND window)
{
    Win32::Window target = SystemWindowOf(window);
    if (!Win32::Exists(target)) {
        ADD_FAILURE() << "no window for the mouse";
        return nullptr;
    }
    return target;
}

// The modifiers are down, as the backend and the system's controls read them, while the
// key's messages are handled; the keyboard is as it was afterwards.
class THeldModifiers {
public:
    explicit THeldModifiers(LPARAM modifiers) : FSaved(WinInput::Keyboard())
    {
        WinInput::KeyboardState held = FSaved;
        if ((modifiers & KEY_SHIFT) != 0)
            WinInput::Hold(held, static_cast<int>(VK_SHIFT));
        if ((modifiers & KEY_CTRL) != 0)
            WinInput::Hold(held, static_cast<int>(VK_CONTROL));
        if ((modifiers & KEY_ALT) != 0)
            WinInput::Hold(held, static_cast<int>(VK_MENU));
        WinInput::SetKeyboard(held);
    }
    ~THeldModifiers() { WinInput::SetKeyboard(FSaved); }
    THeldModifiers(const THeldModifiers&) = delete;
    THeldModifiers& operator=(const THeldModifiers&) = delete;

private:
    WinInput::KeyboardState FSaved;
};

void PressKey(WPARAM key, LPARAM modifiers, bool release)
{
    Win32::Window target = KeyTarget();
    if (target == nullptr)
        return;
    const THeldModifiers held(modifiers);
    WinInput::PostKey(target, static_cast<int>(key), release);
    Pump();
}

void Mouse(Win32::Window window, TMouseButton button, WinInput::Press press, int x, int y)
{
    const WinInput::Button system = button == TMouseButton::Left ? WinInput::Button::Left : WinInput::Button::Right;
    WinInput::PostMouse(window, system, press, x, y);
    Pump();
}

// The calls waiting for their timer, by timer id; the serial tells a call from a later one
// that the system gave the same id.
struct TPendingCall {
    std::uint64_t Serial = 0;
    std::function<void()> Call;
};

std::map<std::uintptr_t, TPendingCall>& PendingCalls()
{
    static std::map<std::uintptr_t, TPendingCall> calls;
    return calls;
}

// The system calls this from its message loop; nothing may leave it by an exception.
void Fire(std::uintptr_t id) noexcept
{
    WinInput::StopTimer(id);
    auto found = PendingCalls().find(id);
    if (found == PendingCalls().end())
        return;
    const std::function<void()> call = std::move(found->second.Call);
    PendingCalls().erase(found);
    try {
        call();
    } catch (...) {
        ADD_FAILURE() << "an exception left a call run from the message loop";
    }
}

std::pair<std::uintptr_t, std::uint64_t> RunLater(int milliseconds, std::function<void()> call)
{
    static std::uint64_t serial = 0;
    const std::uintptr_t id = WinInput::StartTimer(milliseconds, &Fire);
    if (id == 0) {
        ADD_FAILURE() << "the system gave no timer";
        return {0, 0};
    }
    PendingCalls()[id] = TPendingCall{++serial, std::move(call)};
    return {id, serial};
}

// The system opens a control's context menu on the right button's release, and its loop
// would hold the caller until the user closed it: the menu is closed as soon as it shows.
void Release(Win32::Window window, int x, int y, TMouseButton button)
{
    if (button == TMouseButton::Right)
        RunLater(10, &WinInput::CloseMenus);
    Mouse(window, button, WinInput::Press::Up, x, y);
}

// A window that its press destroyed gets no release: the button goes up over whatever is
// left there.
void Click(Win32::Window window, int x, int y, TMouseButton button)
{
    Mouse(window, button, WinInput::Press::Down, x, y);
    if (Win32::Exists(window))
        Release(window, x, y, button);
}

// Looks for the box every few milliseconds until it shows; the modal loop of the box
// takes the timer's messages too.
void WatchForBox(TShownBox& shown)
{
    RunLater(10, [&shown] {
        WinInput::MessageBoxSeen seen;
        if (!WinInput::AnswerMessageBox(seen)) {
            WatchForBox(shown);
            return;
        }
        shown = TShownBox{seen.Caption, seen.Text, seen.ErrorIcon};
    });
}

// The window that stands for another program while it has the activation.
Win32::Window OtherWindow = nullptr;

void DropOtherWindow()
{
    if (OtherWindow != nullptr)
        Win32::Destroy(std::exchange(OtherWindow, nullptr));
}

// Makes window active, runs then, and returns once the window manager has given window
// the focus too, so that no focus event of an earlier switch is still on its way. A
// manager that never answers leaves the activation as the program made it, after a few
// seconds.
void Activate(Win32::Window window, void (*then)() = nullptr)
{
    WinInput::WatchManagerFocus();
    Win32::SetActive(window);
    if (then != nullptr)
        then();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    Pump();
    while (!WinInput::ManagerFocused(window) && std::chrono::steady_clock::now() < end) {
        WinInput::WaitForMessages(10);
        Pump();
    }
}

}

void KeyDown(WPARAM key, LPARAM modifiers)
{
    PressKey(key, modifiers, false);
}

void KeyUp(WPARAM key, LPARAM modifiers)
{
    PressKey(key, modifiers, true);
}

void KeyClick(WPARAM key, LPARAM modifiers)
{
    KeyDown(key, modifiers);
    KeyUp(key, modifiers);
}

void TypeText(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        Win32::Window target = KeyTarget();
        if (target == nullptr)
            return;
        WinInput::PostCharacter(target, text.substr(at, end - at));
        Pump();
        at = end;
    }
}

// Under Wine a paste within about a second of the clipboard changing inserts nothing:
// the clipboard is given time to reach the X server's.
void PasteText(std::string_view text)
{
    if (!WinInput::SetClipboardText(text)) {
        ADD_FAILURE() << "the clipboard took no text";
        return;
    }
    for (int waited = 0; waited < 1500; waited += 50) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    KeyClick('V', KEY_CTRL);
}

void MouseDown(HWND window, int x, int y, TMouseButton button)
{
    if (Win32::Window target = MouseTarget(window))
        Mouse(target, button, WinInput::Press::Down, x, y);
}

void MouseUp(HWND window, int x, int y, TMouseButton button)
{
    if (Win32::Window target = MouseTarget(window))
        Release(target, x, y, button);
}

void MouseClick(HWND window, int x, int y, TMouseButton button)
{
    if (Win32::Window target = MouseTarget(window))
        Click(target, x, y, button);
}

// The system's order for a double click: the second press arrives as the double click.
void MouseDoubleClick(HWND window, int x, int y, TMouseButton button)
{
    Win32::Window target = MouseTarget(window);
    if (target == nullptr)
        return;
    Click(target, x, y, button);
    if (!Win32::Exists(target))
        return;
    Mouse(target, button, WinInput::Press::DoubleClick, x, y);
    if (Win32::Exists(target))
        Release(target, x, y, button);
}

// The activations still queued come first, or they would undo it.
void ActivateOtherWindow()
{
    Pump();
    if (OtherWindow == nullptr)
        OtherWindow = WinInput::CreateOtherWindow();
    if (OtherWindow == nullptr) {
        ADD_FAILURE() << "the system made no window to take the activation";
        return;
    }
    Activate(OtherWindow);
}

// The window manager (openbox) refuses a program's own request to take the focus from a
// newer window, and gives the focus back once that window goes.
void ActivateWindow(HWND window)
{
    Activate(SystemWindowOf(window), DropOtherWindow);
}

// Without another window to take it, the system would leave the activation with the
// minimised window.
void Minimise(HWND window)
{
    Win32::Window minimised = SystemWindowOf(window);
    Win32::Show(minimised, SW_MINIMIZE);
    if (Win32::Active() == minimised)
        ActivateOtherWindow();
    Pump();
}

// A window restored from the task bar is made active with it.
void Restore(HWND window)
{
    Win32::Show(SystemWindowOf(window), SW_RESTORE);
    ActivateWindow(window);
}

// The system command is sent, so the close is handled on return; the quit message a main
// form's close posts stays queued for the message loop.
void CloseFromFrame(HWND window)
{
    WinInput::CloseFromFrame(SystemWindowOf(window));
}

void ChangeSettings()
{
    WinInput::BroadcastSettingChange();
}

void WaitIdle()
{
    Pump();
}

void RunFromLoop(std::function<void()> call)
{
    RunLater(0, std::move(call));
}

struct TDelayedCall::TTimer {
    std::uintptr_t Id = 0;
    std::uint64_t Serial = 0;
};

TDelayedCall::TDelayedCall(int milliseconds, std::function<void()> call) : FTimer(std::make_unique<TTimer>())
{
    std::tie(FTimer->Id, FTimer->Serial) = RunLater(milliseconds, std::move(call));
}

TDelayedCall::~TDelayedCall()
{
    auto found = PendingCalls().find(FTimer->Id);
    if (found == PendingCalls().end() || found->second.Serial != FTimer->Serial)
        return;
    WinInput::StopTimer(FTimer->Id);
    PendingCalls().erase(found);
}

void AnswerNextBox(TShownBox& shown)
{
    WatchForBox(shown);
}

TSize ClientSize(HWND window)
{
    const auto [width, height] = WinInput::ClientSize(SystemWindowOf(window));
    return {width, height};
}

bool HasIcon(HWND window)
{
    return WinInput::HasIcon(SystemWindowOf(window));
}

bool ShowsCheck(HWND button)
{
    return WinInput::ShowsCheck(SystemWindowOf(button));
}
