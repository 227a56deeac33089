#include "platform/winsys/win32/Win32WindowSystem.h"

#include "platform/winsys/WinMessages.h"

#include <limits>
#include <utility>

namespace {

// The last message a window gets, after its children are gone.
constexpr std::uint32_t WM_NCDESTROY = 0x0082;
// The key messages the system sends instead of WM_KEYDOWN and WM_KEYUP while Alt is held
// (without Ctrl), and to an active window that holds no focus.
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;

// The framework knows one key-down and one key-up message, with the modifiers held.
std::uint32_t FrameworkMessage(std::uint32_t system)
{
    switch (system) {
    case WM_SYSKEYDOWN:
        return WM_KEYDOWN;
    case WM_SYSKEYUP:
        return WM_KEYUP;
    default:
        return system;
    }
}

// The notices the framework's controls take: an edit's change and a button's click. The
// system tells of more (an edit's update, focus and scrolling); those stay with it.
bool IsFrameworkNotice(TWindowKind kind, WPARAM code)
{
    return (kind == TWindowKind::Edit && code == EN_CHANGE) || (kind == TWindowKind::RadioButton && code == BN_CLICKED);
}

LPARAM Modifiers()
{
    LPARAM modifiers = 0;
    if (Win32::KeyHeld(static_cast<int>(VK_SHIFT)))
        modifiers |= KEY_SHIFT;
    if (Win32::KeyHeld(static_cast<int>(VK_MENU)))
        modifiers |= KEY_ALT;
    if (Win32::KeyHeld(static_cast<int>(VK_CONTROL)))
        modifiers |= KEY_CTRL;
    return modifiers;
}

WPARAM LowWord(WPARAM value)
{
    return value & 0xFFFF;
}

// The window is being delivered msg for event (none for a message the program sends)
// while the scope lasts; its handle, never given again, tells whether it is still there.
auto Delivering(const TWin32WindowSystem& backend, TWin32Window& window, const Win32::Message* event, std::uint32_t msg)
{
    return TDeliveryScope(window.Delivery, event, msg,
                          [&backend, handle = window.Handle] { return backend.Find(handle) != nullptr; });
}

}

void TWin32WindowSystem::DefWindowProc(HWND handle, TMessage& message)
{
    if (message.Msg == WM_CANCELMODE) {
        ReleaseCapture();
        return;
    }
    TWin32Window* window = Find(handle);
    const Win32::Message* current = window != nullptr ? window->Delivery.TakeDefault(message.Msg) : nullptr;
    if (current == nullptr)
        return;
    // Whether a form goes is the framework's decision, made through WM_CLOSE, and where
    // the focus goes on activation is too: the system's own handling would destroy the
    // window and give the focus to the form itself.
    if (message.Msg == WM_CLOSE || message.Msg == WM_ACTIVATE)
        return;
    const Win32::Message system = *current;
    // The system's classic edit has no key to select everything; every other edit a user
    // meets, the Qt backend's too, selects all on Ctrl+A.
    if (system.Msg == WM_KEYDOWN && window->Kind == TWindowKind::Edit && system.WParam == 'A' &&
        Modifiers() == KEY_CTRL) {
        Win32::SetSelection(window->System, 0, std::numeric_limits<std::size_t>::max());
        return;
    }
    if (system.Msg == WM_KEYDOWN || system.Msg == WM_SYSKEYDOWN)
        Win32::TranslateKey(system);
    message.Result = Win32::CallDefault(system);
}

LRESULT TWin32WindowSystem::SendMessage(HWND handle, std::uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    TWin32Window* window = Find(handle);
    TMessage message{msg, wParam, lParam, 0};
    if (window == nullptr || !window->WindowProc)
        return 0;
    const auto delivery = Delivering(*this, *window, nullptr, msg);
    window->WindowProc(message);
    return message.Result;
}

std::intptr_t TWin32WindowSystem::Dispatch(TWin32Window& window, const Win32::Message& system, TMessage message)
{
    const auto delivery = Delivering(*this, window, &system, message.Msg);
    Deliver(window.WindowProc, message);
    return message.Result;
}

void TWin32WindowSystem::Notify(HWND handle, TMessage message)
{
    TWin32Window* window = Find(handle);
    if (window == nullptr || window->Destroying || !window->WindowProc)
        return;
    const auto delivery = Delivering(*this, *window, nullptr, message.Msg);
    Deliver(window->WindowProc, message);
}

std::intptr_t TWin32WindowSystem::SystemEvent(const Win32::Message& system) noexcept
{
    TWin32Window* window = Find(system.Target);
    if (system.Msg == WM_NCDESTROY) {
        const std::intptr_t result = Win32::CallDefault(system);
        Forget(system.Target);
        return result;
    }
    if (window == nullptr || window->Destroying || !window->WindowProc)
        return Win32::CallDefault(system);
    switch (system.Msg) {
    case WM_SETFOCUS:
        if (window->Kind == TWindowKind::RadioButton)
            return ButtonFocus(*window, system);
        return Dispatch(*window, system, TMessage{system.Msg, 0, 0, 0});
    case WM_KILLFOCUS:
        return Dispatch(*window, system, TMessage{system.Msg, 0, 0, 0});
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return Dispatch(*window, system, TMessage{FrameworkMessage(system.Msg), system.WParam, Modifiers(), 0});
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return Dispatch(*window, system, TMessage{system.Msg, 0, system.LParam, 0});
    case WM_CLOSE:
        return Dispatch(*window, system, TMessage{WM_CLOSE, 0, 0, 0});
    case WM_ACTIVATE: {
        if (window->Kind != TWindowKind::Form)
            break;
        const bool active = LowWord(system.WParam) != WA_INACTIVE;
        // A minimised window is not active for the program; restoring it activates it.
        if (active && HiWord(system.WParam) != 0)
            break;
        return Dispatch(*window, system, TMessage{WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0, 0});
    }
    case WM_SIZE:
        if (window->Kind != TWindowKind::Form || system.WParam > SIZE_MAXIMIZED)
            break;
        return Dispatch(*window, system, TMessage{WM_SIZE, system.WParam, 0, 0});
    case WM_WININICHANGE:
        if (window->Kind != TWindowKind::Application)
            break;
        return Dispatch(*window, system, TMessage{WM_WININICHANGE, 0, 0, 0});
    case WM_COMMAND: {
        // The system tells a control's parent of its notifications; the framework hands
        // them to the control itself, also through group boxes, which pass nothing up.
        auto child = reinterpret_cast<Win32::Window>(system.LParam);
        TWin32Window* record = child != nullptr ? Find(child) : nullptr;
        if (record == nullptr)
            break;
        if (child == FFocusedButton && HiWord(system.WParam) == BN_CLICKED)
            FButtonClickReported = true;
        if (IsFrameworkNotice(record->Kind, HiWord(system.WParam)))
            Notify(record->Handle, TMessage{CN_COMMAND, system.WParam, 0, 0});
        return 0;
    }
    default:
        break;
    }
    return Win32::CallDefault(system);
}

// The platform's unchecked radio button that receives the focus other than by a press
// reports a click, so that the keyboard selects as it moves; Wine's reports none, and
// the backend reports it then. A press's own focus change drops the report.
std::intptr_t TWin32WindowSystem::ButtonFocus(TWin32Window& window, const Win32::Message& system)
{
    const HWND handle = window.Handle;
    const Win32::Window button = system.Target;
    const Win32::Window outerButton = std::exchange(FFocusedButton, button);
    const bool outerReported = std::exchange(FButtonClickReported, false);
    const std::intptr_t result = Dispatch(window, system, TMessage{WM_SETFOCUS, 0, 0, 0});
    const bool reported = FButtonClickReported;
    FFocusedButton = outerButton;
    FButtonClickReported = outerReported;
    if (!reported && Find(handle) != nullptr && Win32::Focus() == button && !Win32::Checked(button))
        Notify(handle, TMessage{CN_COMMAND, MakeWParam(0, BN_CLICKED), 0, 0});
    return result;
}

void TWin32WindowSystem::QueuedMessage(const Win32::Message& message)
{
    if (FrameworkMessage(message.Msg) == WM_KEYDOWN)
        KeyEvent(message);
    else
        Win32::HandToWindow(message);
}

// A key goes first through the framework's dialog-key step (CN_KEYDOWN), which may take
// it (Tab, arrows); otherwise it goes to its window, where it is WM_KEYDOWN, whose
// default handling is the system's.
void TWin32WindowSystem::KeyEvent(const Win32::Message& message)
{
    TWin32Window* window = Find(message.Target);
    if (window != nullptr && !window->Destroying && window->WindowProc) {
        const HWND handle = window->Handle;
        TMessage dialogKey{CN_KEYDOWN, message.WParam, Modifiers(), 0};
        Deliver(window->WindowProc, dialogKey);
        // A window that the dialog-key step destroyed takes the key no further.
        if (dialogKey.Result != 0 || Find(handle) == nullptr)
            return;
    }
    Win32::HandToWindow(message);
}

// No handle takes the focus away from every window.
void TWin32WindowSystem::SetFocus(HWND handle)
{
    if (handle == nullptr)
        Win32::SetFocus(nullptr);
    else if (TWin32Window* window = Find(handle))
        Win32::SetFocus(window->System);
}

HWND TWin32WindowSystem::GetFocus() const
{
    return HandleOf(Win32::Focus());
}

// No handle deactivates the active window and activates none.
void TWin32WindowSystem::SetActiveWindow(HWND handle)
{
    if (handle == nullptr)
        Win32::SetActive(nullptr);
    else if (TWin32Window* window = Find(handle))
        Win32::SetActive(window->System);
}

HWND TWin32WindowSystem::GetActiveWindow() const
{
    return HandleOf(Win32::Active());
}

HWND TWin32WindowSystem::GetCapture() const
{
    return HandleOf(Win32::Capture());
}

void TWin32WindowSystem::ReleaseCapture()
{
    Win32::ReleaseCapture();
}
