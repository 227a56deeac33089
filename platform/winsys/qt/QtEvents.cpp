#include "platform/winsys/qt/QtHandles.h"

#include "platform/winsys/WinMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

LPARAM Modifiers(const QKeyEvent& key)
{
    LPARAM modifiers = 0;
    if ((key.modifiers() & Qt::ShiftModifier) != 0 || key.key() == Qt::Key_Backtab)
        modifiers |= KEY_SHIFT;
    if ((key.modifiers() & Qt::AltModifier) != 0)
        modifiers |= KEY_ALT;
    if ((key.modifiers() & Qt::ControlModifier) != 0)
        modifiers |= KEY_CTRL;
    return modifiers;
}

WPARAM VirtualKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_F4:
        return VK_F4;
    default:
        // Letters and digits share their codes with Qt's.
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
            return static_cast<WPARAM>(key);
        return 0;
    }
}

// Alt+F4 that reaches the program, where no window manager took it first (under a
// compositor without a close key, or on a bare X server).
bool IsCloseKey(const TMessage& message)
{
    return message.Msg == WM_KEYDOWN && message.WParam == VK_F4 && (message.LParam & KEY_ALT) != 0;
}

LPARAM Point(const QMouseEvent& mouse)
{
    const QPoint position = mouse.position().toPoint();
    return static_cast<LPARAM>((position.x() & 0xFFFF) | ((position.y() & 0xFFFF) << 16));
}

// The window is being delivered msg for event (none for a message the program sends)
// while the scope lasts; its widget tells whether the window is still there.
auto Delivering(TQtWindow& window, QEvent* event, std::uint32_t msg)
{
    return TDeliveryScope(window.Delivery, event, msg, [widget = QPointer<QWidget>(window.Widget())] {
        return widget != nullptr;
    });
}

}

void TQtWindowSystem::DefWindowProc(HWND handle, TMessage& message)
{
    TQtWindow* window = Find(handle);
    if (window == nullptr)
        return;
    if (message.Msg == WM_CANCELMODE) {
        ReleaseCapture();
        return;
    }
    QEvent* event = window->Delivery.TakeDefault(message.Msg);
    if (event == nullptr)
        return;
    QWidget* widget = window->Widget();
    // The system's own handling of the close key asks the top-level window to close, as
    // its system menu's Close does; whether it goes is the framework's decision.
    if (IsCloseKey(message)) {
        event->accept();
        SendMessage(HandleOf(widget->window()), WM_CLOSE, 0, 0);
        return;
    }
    const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDOWN;
    if (press && (window->Kind == TWindowKind::Edit || window->Kind == TWindowKind::RadioButton) && !widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
    // A window that its focus notice destroyed takes the press no further.
    if (window->Handle != nullptr)
        message.Result = window->BaseEvent(event) ? 1 : 0;
}

LRESULT TQtWindowSystem::SendMessage(HWND handle, std::uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    TQtWindow* window = Find(handle);
    if (window == nullptr || !window->WindowProc)
        return 0;
    TMessage message{msg, wParam, lParam, 0};
    const auto delivery = Delivering(*window, nullptr, msg);
    window->WindowProc(message);
    return message.Result;
}

bool TQtWindowSystem::Dispatch(TQtWindow& window, QEvent* event, TMessage message)
{
    const auto delivery = Delivering(window, event, message.Msg);
    Deliver(window.WindowProc, message);
    if (delivery.WindowAlive() && !window.Delivery.DefaultDone)
        event->accept();
    return true;
}

void TQtWindowSystem::Notify(TQtWindow& window, TMessage message)
{
    if (window.Handle == nullptr || window.Destroying || !window.WindowProc)
        return;
    const auto delivery = Delivering(window, nullptr, message.Msg);
    Deliver(window.WindowProc, message);
}

bool TQtWindowSystem::SystemEvent(TQtWindow& window, QEvent* event)
{
    // The deferred deletion of a destroyed window's widget ends inside this call.
    if (event->type() == QEvent::DeferredDelete)
        return window.BaseEvent(event);
    const TQtHold delivering{&window};
    if (window.Handle == nullptr || window.Destroying || !window.WindowProc)
        return window.BaseEvent(event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        Dispatch(window, event, TMessage{WM_SETFOCUS, 0, 0, 0});
        // The platform's unchecked radio button that receives the focus other than by a
        // press reports a click, so that the keyboard selects as it moves; Qt's does not.
        auto* button = window.Kind == TWindowKind::RadioButton ? qobject_cast<QAbstractButton*>(window.Widget()) : nullptr;
        if (button != nullptr && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason && button->hasFocus()
            && !button->isChecked())
            Notify(window, TMessage{CN_COMMAND, MakeWParam(0, BN_CLICKED), 0, 0});
        // Qt tells assistive tools of this widget's focus only once this delivery is done.
        // When the handlers moved the focus on meanwhile (the click of an item reached by
        // an arrow hands it to the first field), that comes after the newer widget's: the
        // widget that holds the focus is announced again after both.
        if (QApplication::focusWidget() != window.Widget())
            AnnounceFocus();
        return true;
    }
    case QEvent::FocusOut:
        return Dispatch(window, event, TMessage{WM_KILLFOCUS, 0, 0, 0});
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(window, event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool left = mouse->button() == Qt::LeftButton;
        const bool right = mouse->button() == Qt::RightButton;
        if (!left && !right)
            return window.BaseEvent(event);
        std::uint32_t msg = 0;
        if (event->type() == QEvent::MouseButtonPress) {
            msg = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
            FCapture = window.Widget();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            msg = left ? WM_LBUTTONUP : WM_RBUTTONUP;
            FCapture = nullptr;
        } else {
            msg = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDOWN;
            FCapture = window.Widget();
        }
        return Dispatch(window, event, TMessage{msg, 0, Point(*mouse), 0});
    }
    case QEvent::Close:
        Dispatch(window, event, TMessage{WM_CLOSE, 0, 0, 0});
        // Whether the window goes is the framework's decision, made through WM_CLOSE.
        event->ignore();
        return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (window.Kind != TWindowKind::Form)
            return window.BaseEvent(event);
        // A minimised window is not active for the program: offscreen Qt activates every
        // window it shows, minimised or not. Restoring it activates it again.
        if (event->type() == QEvent::WindowActivate && window.Widget()->isMinimized())
            return true;
        if (event->type() == QEvent::WindowDeactivate)
            return Dispatch(window, event, TMessage{WM_ACTIVATE, WA_INACTIVE, 0, 0});
        Dispatch(window, event, TMessage{WM_ACTIVATE, WA_ACTIVE, 0, 0});
        AnnounceFocus();
        return true;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates state = window.Widget()->windowState();
        const WPARAM size = (state & Qt::WindowMinimized) != 0   ? SIZE_MINIMIZED
                            : (state & Qt::WindowMaximized) != 0 ? SIZE_MAXIMIZED
                                                                  : SIZE_RESTORED;
        return Dispatch(window, event, TMessage{WM_SIZE, size, 0, 0});
    }
    case QEvent::LocaleChange:
        if (window.Kind != TWindowKind::Application)
            return window.BaseEvent(event);
        return Dispatch(window, event, TMessage{WM_WININICHANGE, 0, 0, 0});
    default:
        return window.BaseEvent(event);
    }
}

// A key goes first through the framework's dialog-key step (CN_KEYDOWN), which may take
// it (Tab, arrows); otherwise it is WM_KEYDOWN, whose default handling is Qt's.
bool TQtWindowSystem::KeyEvent(TQtWindow& window, QEvent* event)
{
    // A key the focused child left unhandled travels up to its parents: it was delivered.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != window.Widget())
        return window.BaseEvent(event);
    auto* key = static_cast<QKeyEvent*>(event);
    const WPARAM code = VirtualKey(key->key());
    const LPARAM modifiers = Modifiers(*key);
    if (event->type() == QEvent::KeyRelease)
        return Dispatch(window, event, TMessage{WM_KEYUP, code, modifiers, 0});
    TMessage dialogKey{CN_KEYDOWN, code, modifiers, 0};
    Deliver(window.WindowProc, dialogKey);
    // A window that the dialog-key step destroyed takes the key no further.
    if (window.Handle == nullptr || dialogKey.Result != 0) {
        event->accept();
        return true;
    }
    return Dispatch(window, event, TMessage{WM_KEYDOWN, code, modifiers, 0});
}

void TQtWindowSystem::SetFocus(HWND handle)
{
    if (const TQtHold window{Find(handle)})
        window.Widget()->setFocus(Qt::OtherFocusReason);
}

HWND TQtWindowSystem::GetFocus() const
{
    return HandleOf(QApplication::focusWidget());
}

void MakeActive(QWidget* window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QApplication::setActiveWindow(window);
        return;
    }
    if (window != nullptr)
        window->activateWindow();
}

// No handle deactivates the active window and activates none.
void TQtWindowSystem::SetActiveWindow(HWND handle)
{
    if (handle == nullptr) {
        MakeActive(nullptr);
        return;
    }
    if (const TQtHold window{Find(handle)})
        MakeActive(window.Widget());
}

HWND TQtWindowSystem::GetActiveWindow() const
{
    return HandleOf(QApplication::activeWindow());
}

HWND TQtWindowSystem::GetCapture() const
{
    return HandleOf(FCapture);
}

void TQtWindowSystem::ReleaseCapture()
{
    QWidget* widget = FCapture;
    FCapture = nullptr;
    if (widget == nullptr)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setDown(false);
    widget->releaseMouse();
}
