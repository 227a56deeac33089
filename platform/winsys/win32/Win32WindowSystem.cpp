#include "platform/winsys/win32/Win32WindowSystem.h"

#include "platform/winsys/WinMessages.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The last message a window gets, after its children are gone.
constexpr std::uint32_t WM_NCDESTROY = 0x0082;
// The message that ends the message loop; it belongs to no window.
constexpr std::uint32_t WM_QUIT = 0x0012;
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

std::optional<Win32::Kind> SystemKind(TWindowKind kind)
{
    switch (kind) {
    case TWindowKind::Application:
        return Win32::Kind::Hidden;
    case TWindowKind::Form:
        return Win32::Kind::TopLevel;
    case TWindowKind::Edit:
        return Win32::Kind::Edit;
    case TWindowKind::RadioButton:
        return Win32::Kind::RadioButton;
    case TWindowKind::GroupBox:
        return Win32::Kind::GroupBox;
    case TWindowKind::Label:
        return Win32::Kind::Label;
    }
    return std::nullopt;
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

std::intptr_t Hook(const Win32::Message& message) noexcept
{
    return static_cast<TWin32WindowSystem&>(WindowSystem()).WindowMessage(message);
}

// The message a window is being delivered, whose class handling DefWindowProc may call;
// a message delivered inside another gets its own, and the outer one's comes back after
// it, unless the window went meanwhile.
class TDelivery {
public:
    TDelivery(std::unordered_map<HWND, std::unique_ptr<TWin32Window>>& windows, HWND handle, TWin32Window& window,
              const Win32::Message* current)
        : FWindows(windows), FHandle(handle), FWindow(&window), FCurrent(std::exchange(window.Current, current)),
          FDone(std::exchange(window.DefaultDone, false))
    {
    }
    ~TDelivery()
    {
        if (TWin32Window* window = Alive()) {
            window->Current = FCurrent;
            window->DefaultDone = FDone;
        }
    }
    TDelivery(const TDelivery&) = delete;
    TDelivery& operator=(const TDelivery&) = delete;

    TWin32Window* Alive() const
    {
        auto found = FWindows.find(FHandle);
        return found != FWindows.end() && found->second.get() == FWindow ? FWindow : nullptr;
    }

private:
    std::unordered_map<HWND, std::unique_ptr<TWin32Window>>& FWindows;
    HWND FHandle;
    TWin32Window* FWindow;
    const Win32::Message* FCurrent;
    bool FDone;
};

}

TWindowSystem& WindowSystem()
{
    static TWin32WindowSystem system;
    return system;
}

namespace {

// Starts and stops pair up: a start inside a running one (a run-time object made by a
// test whose main started the backend) leaves the backend running when it stops.
int Starts = 0;

}

void InitWindowSystem()
{
    if (Starts++ > 0)
        return;
    Win32::SetHook(&Hook);
    WindowSystem().SetStartupShowCommand(Win32::StartupShowCommand(SW_SHOWDEFAULT));
}

void DoneWindowSystem()
{
    if (Starts == 0 || --Starts > 0)
        return;
    Win32::SetHook(nullptr);
}

TWin32Window* TWin32WindowSystem::WindowOf(HWND window)
{
    auto found = FWindows.find(window);
    return found != FWindows.end() ? found->second.get() : nullptr;
}

HWND TWin32WindowSystem::CreateWindow(TWindowKind kind, HWND parent, TWndMethod windowProc)
{
    const std::optional<Win32::Kind> systemKind = SystemKind(kind);
    if (!systemKind)
        return nullptr;
    HWND handle = Win32::Create(*systemKind, parent);
    if (handle == nullptr)
        return nullptr;
    auto window = std::make_unique<TWin32Window>();
    window->Kind = kind;
    window->WindowProc = windowProc;
    FWindows[handle] = std::move(window);
    if (windowProc)
        Notify(handle, TMessage{WM_CREATE, 0, 0, 0});
    return handle;
}

// The framework hears of a window's end, and its children's after it, before the system
// takes any of them down; what the system sends on the way goes by.
void TWin32WindowSystem::DestroyWindow(HWND handle)
{
    if (!Win32::Exists(handle))
        return;
    auto sendDestroy = [this](auto& self, HWND window) -> void {
        if (TWin32Window* record = WindowOf(window); record != nullptr && !record->Destroying) {
            Notify(window, TMessage{WM_DESTROY, 0, 0, 0});
            if (TWin32Window* still = WindowOf(window))
                still->Destroying = true;
        }
        for (HWND child : Win32::Children(window))
            self(self, child);
    };
    sendDestroy(sendDestroy, handle);
    // The system would hand the focus of a window it destroys to the window's parent; it
    // goes nowhere instead, as the window that held it goes.
    if (Win32::Contains(handle, Win32::Focus()))
        Win32::SetFocus(nullptr);
    if (Win32::Exists(handle))
        Win32::Destroy(handle);
}

void TWin32WindowSystem::DefWindowProc(HWND handle, TMessage& message)
{
    if (message.Msg == WM_CANCELMODE) {
        ReleaseCapture();
        return;
    }
    TWin32Window* window = WindowOf(handle);
    if (window == nullptr || window->Current == nullptr || FrameworkMessage(window->Current->Msg) != message.Msg ||
        window->DefaultDone)
        return;
    window->DefaultDone = true;
    // Whether a form goes is the framework's decision, made through WM_CLOSE, and where
    // the focus goes on activation is too: the system's own handling would destroy the
    // window and give the focus to the form itself.
    if (message.Msg == WM_CLOSE || message.Msg == WM_ACTIVATE)
        return;
    const Win32::Message system = *window->Current;
    // The system's classic edit has no key to select everything; every other edit a user
    // meets, the Qt backend's too, selects all on Ctrl+A.
    if (system.Msg == WM_KEYDOWN && window->Kind == TWindowKind::Edit && system.WParam == 'A' &&
        Modifiers() == KEY_CTRL) {
        Win32::SetSelection(handle, 0, std::numeric_limits<std::size_t>::max());
        return;
    }
    if (system.Msg == WM_KEYDOWN || system.Msg == WM_SYSKEYDOWN)
        Win32::TranslateKey(system);
    message.Result = Win32::CallDefault(system);
}

LRESULT TWin32WindowSystem::SendMessage(HWND handle, std::uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    TWin32Window* window = WindowOf(handle);
    TMessage message{msg, wParam, lParam, 0};
    if (window == nullptr || !window->WindowProc)
        return 0;
    TDelivery delivery(FWindows, handle, *window, nullptr);
    window->WindowProc(message);
    return message.Result;
}

std::intptr_t TWin32WindowSystem::Dispatch(const Win32::Message& system, TMessage message)
{
    TWin32Window* window = WindowOf(system.Target);
    TDelivery delivery(FWindows, system.Target, *window, &system);
    Deliver(window->WindowProc, message);
    return message.Result;
}

void TWin32WindowSystem::Notify(HWND handle, TMessage message)
{
    TWin32Window* window = WindowOf(handle);
    if (window == nullptr || window->Destroying || !window->WindowProc)
        return;
    TDelivery delivery(FWindows, handle, *window, nullptr);
    Deliver(window->WindowProc, message);
}

std::intptr_t TWin32WindowSystem::WindowMessage(const Win32::Message& system) noexcept
{
    TWin32Window* window = WindowOf(system.Target);
    if (system.Msg == WM_NCDESTROY) {
        const std::intptr_t result = Win32::CallDefault(system);
        FWindows.erase(system.Target);
        return result;
    }
    if (window == nullptr || window->Destroying || !window->WindowProc)
        return Win32::CallDefault(system);
    switch (system.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return Dispatch(system, TMessage{system.Msg, 0, 0, 0});
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return Dispatch(system, TMessage{FrameworkMessage(system.Msg), system.WParam, Modifiers(), 0});
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return Dispatch(system, TMessage{system.Msg, 0, system.LParam, 0});
    case WM_CLOSE:
        return Dispatch(system, TMessage{WM_CLOSE, 0, 0, 0});
    case WM_ACTIVATE: {
        if (window->Kind != TWindowKind::Form)
            break;
        const bool active = LowWord(system.WParam) != WA_INACTIVE;
        // A minimised window is not active for the program; restoring it activates it.
        if (active && HiWord(system.WParam) != 0)
            break;
        return Dispatch(system, TMessage{WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0, 0});
    }
    case WM_SIZE:
        if (window->Kind != TWindowKind::Form || system.WParam > SIZE_MAXIMIZED)
            break;
        return Dispatch(system, TMessage{WM_SIZE, system.WParam, 0, 0});
    case WM_WININICHANGE:
        if (window->Kind != TWindowKind::Application)
            break;
        return Dispatch(system, TMessage{WM_WININICHANGE, 0, 0, 0});
    case WM_COMMAND: {
        // The system tells a control's parent of its notifications; the framework hands
        // them to the control itself, also through group boxes, which pass nothing up.
        auto child = reinterpret_cast<HWND>(system.LParam);
        TWin32Window* record = child != nullptr ? WindowOf(child) : nullptr;
        if (record == nullptr)
            break;
        if (IsFrameworkNotice(record->Kind, HiWord(system.WParam)))
            Notify(child, TMessage{CN_COMMAND, system.WParam, 0, 0});
        return 0;
    }
    default:
        break;
    }
    return Win32::CallDefault(system);
}

void TWin32WindowSystem::Process(const Win32::Message& message)
{
    if (FrameworkMessage(message.Msg) == WM_KEYDOWN) {
        TWin32Window* window = WindowOf(message.Target);
        if (window != nullptr && !window->Destroying && window->WindowProc) {
            TMessage dialogKey{CN_KEYDOWN, message.WParam, Modifiers(), 0};
            Deliver(window->WindowProc, dialogKey);
            if (dialogKey.Result != 0 || WindowOf(message.Target) == nullptr)
                return;
        }
    }
    Win32::Dispatch(message);
}

int TWin32WindowSystem::RunMessageLoop()
{
    Win32::Message message;
    while (Win32::NextMessage(message))
        Process(message);
    return static_cast<int>(message.WParam);
}

bool TWin32WindowSystem::ProcessMessages()
{
    Win32::Message message;
    while (Win32::WaitingMessage(message)) {
        if (message.Target == nullptr && message.Msg == WM_QUIT)
            return true;
        Process(message);
    }
    return false;
}

void TWin32WindowSystem::PostQuitMessage(int exitCode)
{
    Win32::PostQuit(exitCode);
}

// The system gives the focus to the owner's window when the box goes; the control that
// had it gets it back, as the framework's error display expects.
int TWin32WindowSystem::ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags)
{
    HWND focus = Win32::Focus();
    const int answer = Win32::ShowMessageBox(owner, text, caption, flags);
    if (focus != nullptr && Win32::Exists(focus) && Win32::Focus() != focus)
        Win32::SetFocus(focus);
    return answer;
}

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
    TWin32Window* record = WindowOf(window);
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

TSize TWin32WindowSystem::TextExtent(HWND window, std::string_view text) const
{
    const auto [width, height] = Win32::TextExtent(window, text);
    return {width, height};
}

void TWin32WindowSystem::SetAccessibleName(HWND window, std::string_view name)
{
    Win32::SetAccessibleName(window, name);
}

void TWin32WindowSystem::SetLabelFor(HWND label, HWND control)
{
    Win32::PlaceLabelBefore(label, control);
}

void TWin32WindowSystem::SetFocus(HWND window)
{
    Win32::SetFocus(window);
}

HWND TWin32WindowSystem::GetFocus() const
{
    return Win32::Focus();
}

void TWin32WindowSystem::SetActiveWindow(HWND window)
{
    Win32::SetActive(window);
}

HWND TWin32WindowSystem::GetActiveWindow() const
{
    return Win32::Active();
}

HWND TWin32WindowSystem::GetCapture() const
{
    return Win32::Capture();
}

void TWin32WindowSystem::ReleaseCapture()
{
    Win32::ReleaseCapture();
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
