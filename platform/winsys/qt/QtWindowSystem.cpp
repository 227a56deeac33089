/*
 * Runs a message-based window framework on top of Qt widgets. A handle is the address of the
 * TQtWindow part of a widget built by CreateWindow. Qt events enter at WidgetEvent, which turns
 * the ones the framework cares about into messages, and Dispatch gives these to the window's
 * WindowProc. A DefWindowProc call made during that delivery hands the original event back to Qt
 * through BaseEvent; TDelivery keeps the per-window record that ties the two ends together. Notify
 * and SendMessage carry messages with no Qt event behind them. A QApplication must exist before
 * the first window, which InitWindowSystem sees to, and the windows must be gone before
 * DoneWindowSystem.
 */
#include "platform/winsys/qt/QtWindowSystem.h"

#include "platform/winsys/WinMessages.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QWindowStateChangeEvent>

#include <limits>
#include <memory>
#include <utility>

namespace {

// A backend widget: its events go to the window system, and it never moves the focus
// along Qt's own chain, since the framework keeps the Tab order.
template <class Base>
class TWidget final : public Base, public TQtWindow {
public:
    TWidget(TQtWindowSystem& system, QWidget* parent) : Base(parent), FSystem(system) {}

    QWidget* Widget() override { return this; }
    // Names Base::event explicitly, so the call skips the override below; a virtual call would
    // lead back into WidgetEvent and recurse.
    bool BaseEvent(QEvent* event) override { return Base::event(event); }

protected:
    bool event(QEvent* event) override { return FSystem.WidgetEvent(*this, event); }
    // True tells Qt that Tab has been dealt with, so Qt neither moves the focus nor passes the key
    // on to the widget's key handler.
    bool focusNextPrevChild(bool) override { return true; }

private:
    TQtWindowSystem& FSystem;
};

// A radio button whose check mark only the framework sets, and that counts a click
// anywhere on it, as the platform's buttons do.
class TCheckedByFramework : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // With this empty, a click still emits clicked() but leaves the mark alone; the mark changes
    // when CheckButton is called.
    void nextCheckState() override {}
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

TQtWindow* WindowOf(HWND window)
{
    // Valid only for handles that came from a TQtWindow pointer. The QWidget and TQtWindow parts
    // of a TWidget lie at different addresses, so casting a QWidget pointer to a handle directly
    // would give a wrong object here.
    return reinterpret_cast<TQtWindow*>(window);
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

LPARAM Modifiers(const QKeyEvent& key)
{
    LPARAM modifiers = 0;
    // Qt reports Shift+Tab as Key_Backtab. VirtualKey turns that into plain VK_TAB, so the shift
    // has to survive here for the framework to tell backward from forward.
    if ((key.modifiers() & Qt::ShiftModifier) != 0 || key.key() == Qt::Key_Backtab)
        modifiers |= KEY_SHIFT;
    if ((key.modifiers() & Qt::AltModifier) != 0)
        modifiers |= KEY_ALT;
    if ((key.modifiers() & Qt::ControlModifier) != 0)
        modifiers |= KEY_CTRL;
    return modifiers;
}

// Maps a Qt key to a virtual key code, or to 0 where there is no entry. Such a key is still
// delivered with code 0, and the default handling of WM_KEYDOWN works from the original Qt event,
// so Home or Delete keep working in an edit.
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
    default:
        // Letters and digits share their codes with Qt's.
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
            return static_cast<WPARAM>(key);
        return 0;
    }
}

LPARAM Point(const QMouseEvent& mouse)
{
    const QPoint position = mouse.position().toPoint();
    // Packs x into the low 16 bits and y into the next 16: (10, 20) gives 10 + 20 * 65536 =
    // 1310730. The masks matter while the mouse is dragged outside the widget: x = -1 becomes
    // 0xFFFF instead of setting the bits that belong to y.
    return static_cast<LPARAM>((position.x() & 0xFFFF) | ((position.y() & 0xFFFF) << 16));
}

// Flags the whole tree below the widget before it is deleted. From then on WidgetEvent passes
// events straight to Qt and Notify drops its messages, so focus changes and signals raised by the
// deletion do not reach the program.
void MarkDestroying(QWidget* widget)
{
    if (auto* window = dynamic_cast<TQtWindow*>(widget))
        window->Destroying = true;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        MarkDestroying(child);
}

// The platform sends WM_DESTROY to a window before its children.
void SendDestroy(QWidget* widget, TQtWindowSystem& system)
{
    if (HWND handle = HandleOf(widget))
        system.SendMessage(handle, WM_DESTROY, 0, 0);
    // The walk also goes through widgets that have no handle, such as helpers Qt puts inside its
    // own controls; these get no message, but their children are still visited.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SendDestroy(child, system);
}

// The faces a missing one is replaced by, in order of preference.
constexpr const char* SansSerifFaces[] = {"Liberation Sans", "DejaVu Sans", "Arial", "Helvetica"};

// Returns the wanted face if it is installed, else the first installed one from the list above,
// else the family of the system's general font, so the caller gets a usable name in each case.
QString InstalledFace(std::string_view face)
{
    QString wanted = ToQString(face);
    if (QFontDatabase::hasFamily(wanted))
        return wanted;
    for (const char* candidate : SansSerifFaces)
        if (QFontDatabase::hasFamily(QString::fromLatin1(candidate)))
            return QString::fromLatin1(candidate);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}


// A message on its way to a window: the Qt event that its default handling may hand to
// the widget (none for a message the program sends), and whether that has happened. A
// message delivered inside another gets its own; the outer one's comes back after it,
// unless the window went meanwhile.
class TDelivery {
public:
    // Each exchange installs the new value and saves the outer one in a single step. DefaultDone
    // starts as false, so a nested message has its own one chance at default handling, whatever
    // the outer message has used up.
    TDelivery(TQtWindow& window, QEvent* event, std::uint32_t msg)
        : FWindow(window), FAlive(window.Widget()), FEvent(std::exchange(window.CurrentEvent, event)),
          FMsg(std::exchange(window.CurrentMsg, msg)), FDone(std::exchange(window.DefaultDone, false))
    {
    }
    ~TDelivery()
    {
        // The handler may have destroyed the window, which leaves FWindow dangling. This test must
        // come before any access to it.
        if (!WindowAlive())
            return;
        FWindow.CurrentEvent = FEvent;
        FWindow.CurrentMsg = FMsg;
        FWindow.DefaultDone = FDone;
    }
    TDelivery(const TDelivery&) = delete;
    TDelivery& operator=(const TDelivery&) = delete;

    bool WindowAlive() const { return FAlive != nullptr; }

private:
    TQtWindow& FWindow;
    // Qt clears this when the widget is destroyed, which is how a delivery learns that its window
    // went.
    QPointer<QWidget> FAlive;
    QEvent* FEvent;
    std::uint32_t FMsg;
    bool FDone;
};

}

QWidget* WidgetOf(HWND window)
{
    return window != nullptr ? WindowOf(window)->Widget() : nullptr;
}

// Gives null for a null widget and for widgets that are not backend windows, such as a
// QMessageBox, so callers can pass whatever Qt reports as focused or active.
HWND HandleOf(const QWidget* widget)
{
    auto* window = dynamic_cast<const TQtWindow*>(widget);
    return window != nullptr ? reinterpret_cast<HWND>(const_cast<TQtWindow*>(window)) : nullptr;
}

// Builds the widget for a kind and ties it to its window procedure. Application and Form windows
// are top-level and ignore the parent; the other kinds become children of it. Until WindowProc is
// set near the end, WidgetEvent and Notify treat the window as having no listener, so events
// raised during the set-up stay inside Qt.
HWND TQtWindowSystem::CreateWindow(TWindowKind kind, HWND parent, TWndMethod windowProc)
{
    QWidget* parentWidget = WidgetOf(parent);
    TQtWindow* window = nullptr;
    switch (kind) {
    case TWindowKind::Application:
    case TWindowKind::Form:
        window = new TWidget<QWidget>(*this, nullptr);
        break;
    case TWindowKind::Edit: {
        auto* edit = new TWidget<QLineEdit>(*this, parentWidget);
        // The platform's edits have no length limit unless one is set; Qt's cut texts at 32767.
        edit->setMaxLength(std::numeric_limits<int>::max());
        // The signal fires for typing and for SetWindowText alike, so EN_CHANGE follows a change
        // made by the program too. Passing the edit as context ends the connection together with
        // the widget.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit] {
            Notify(*edit, TMessage{CN_COMMAND, MakeWParam(0, EN_CHANGE), 0, 0});
        });
        window = edit;
        break;
    }
    case TWindowKind::RadioButton: {
        auto* button = new TWidget<TCheckedByFramework>(*this, parentWidget);
        // Qt would otherwise uncheck sibling radio buttons by itself, behind the framework's back.
        button->setAutoExclusive(false);
        QObject::connect(button, &QAbstractButton::clicked, button, [this, button] {
            Notify(*button, TMessage{CN_COMMAND, MakeWParam(0, BN_CLICKED), 0, 0});
        });
        window = button;
        break;
    }
    case TWindowKind::GroupBox: {
        auto* group = new TWidget<QGroupBox>(*this, parentWidget);
        // The caption stands on the frame's top line, half a line of text down, as the
        // platform's group boxes have it; Qt's own styles put it above the frame.
        group->setStyleSheet("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
                             "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 1px; }");
        window = group;
        break;
    }
    case TWindowKind::Label: {
        auto* label = new TWidget<QLabel>(*this, parentWidget);
        // Mouse events over a label go to the widget beneath it, so a label sends no mouse
        // messages of its own.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        window = label;
        break;
    }
    }
    window->Kind = kind;
    window->WindowProc = windowProc;
    // Qt must not give focus on a click or Tab by its own rules. Focus moves through SetFocus, or
    // through the press handling in DefWindowProc.
    window->Widget()->setFocusPolicy(Qt::NoFocus);
    HWND handle = reinterpret_cast<HWND>(window);
    // Sent last, because the handler may use the window at once and needs Kind and WindowProc in
    // place.
    if (windowProc)
        Notify(*window, TMessage{WM_CREATE, 0, 0, 0});
    return handle;
}

void TQtWindowSystem::DestroyWindow(HWND window)
{
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return;
    // The order matters: WM_DESTROY goes out while the whole tree still exists and can be queried,
    // then the tree is silenced, and only then deleted. Deleting the widget deletes its Qt
    // children as well.
    SendDestroy(widget, *this);
    MarkDestroying(widget);
    delete widget;
}

// Runs Qt's own handling for the message being delivered, by passing the stored event to
// BaseEvent. It must be called during the delivery, since the event belongs to Qt and is recorded
// only for that time.
void TQtWindowSystem::DefWindowProc(HWND handle, TMessage& message)
{
    TQtWindow* window = WindowOf(handle);
    // Comes before the event test because this message has no Qt event when it is sent through
    // SendMessage.
    if (message.Msg == WM_CANCELMODE) {
        ReleaseCapture();
        return;
    }
    // Three cases have nothing to hand to Qt: the message was sent without an event, the framework
    // passes on a different message from the one being delivered, or the event has already been
    // handed over. The last keeps an edit from inserting one key twice.
    if (window->CurrentEvent == nullptr || window->CurrentMsg != message.Msg || window->DefaultDone)
        return;
    window->DefaultDone = true;
    QPointer<QWidget> widget = window->Widget();
    const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDOWN;
    // Stands in for Qt's click-to-focus, which the NoFocus policy switches off. It comes before
    // the press itself is handled, so the control already has the focus when Qt places the cursor
    // or presses the button.
    if (press && (window->Kind == TWindowKind::Edit || window->Kind == TWindowKind::RadioButton) && !widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
    // setFocus delivers WM_KILLFOCUS and WM_SETFOCUS at once, and a handler may destroy this
    // window; then neither window nor its event record may be touched.
    if (widget != nullptr)
        message.Result = window->BaseEvent(window->CurrentEvent) ? 1 : 0;
}

// Unlike Notify, this does not look at Destroying. It returns the Result the handler left in the
// message, or 0 for a window without a procedure. The null event makes DefWindowProc do nothing
// for the message, apart from WM_CANCELMODE.
LRESULT TQtWindowSystem::SendMessage(HWND handle, std::uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    TQtWindow* window = WindowOf(handle);
    TMessage message{msg, wParam, lParam, 0};
    if (!window->WindowProc)
        return 0;
    TDelivery delivery(*window, nullptr, msg);
    window->WindowProc(message);
    return message.Result;
}

bool TQtWindowSystem::Dispatch(TQtWindow& window, QEvent* event, TMessage message)
{
    TDelivery delivery(window, event, message.Msg);
    Deliver(window.WindowProc, message);
    // If default handling did not run, the framework kept the event for itself. Accepting it stops
    // Qt from offering a key or click to the parent as well. If it did run, Qt's own accept or
    // ignore stands.
    if (delivery.WindowAlive() && !window.DefaultDone)
        event->accept();
    return true;
}

// Delivers a message that comes from a widget signal or from creation rather than from an event.
// Destroying is tested because Qt may still emit signals while a tree is being torn down.
void TQtWindowSystem::Notify(TQtWindow& window, TMessage message)
{
    if (window.Destroying || !window.WindowProc)
        return;
    TDelivery delivery(window, nullptr, message.Msg);
    Deliver(window.WindowProc, message);
}

bool TQtWindowSystem::WidgetEvent(TQtWindow& window, QEvent* event)
{
    // Also covers the time before CreateWindow has set the procedure, when Qt already sends events
    // to the new widget.
    if (window.Destroying || !window.WindowProc)
        return window.BaseEvent(event);
    switch (event->type()) {
    case QEvent::FocusIn:
        return Dispatch(window, event, TMessage{WM_SETFOCUS, 0, 0, 0});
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
            // Records the capture before the message goes out, so GetCapture called from the press
            // handler already names this window. Likewise the release clears it first, and its
            // handler sees no capture.
            FCapture = window.Widget();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            msg = left ? WM_LBUTTONUP : WM_RBUTTONUP;
            FCapture = nullptr;
        } else {
            // Qt sends a double-click in place of the second press, so it takes the capture as a
            // press does. For the right button it is reported as an ordinary WM_RBUTTONDOWN.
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
        // Activation is a matter for forms; for other kinds Qt handles it alone.
        if (window.Kind != TWindowKind::Form)
            return window.BaseEvent(event);
        // A minimised window is not active for the program: offscreen Qt activates every
        // window it shows, minimised or not. Restoring it activates it again.
        if (event->type() == QEvent::WindowActivate && window.Widget()->isMinimized())
            return true;
        return Dispatch(window, event,
                        TMessage{WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0, 0});
    case QEvent::WindowStateChange: {
        const Qt::WindowStates state = window.Widget()->windowState();
        // Minimised is tested first because both bits can be set at once: a maximised window that
        // is then minimised keeps its maximised bit, and must report SIZE_MINIMIZED.
        const WPARAM size = (state & Qt::WindowMinimized) != 0   ? SIZE_MINIMIZED
                            : (state & Qt::WindowMaximized) != 0 ? SIZE_MAXIMIZED
                                                                  : SIZE_RESTORED;
        return Dispatch(window, event, TMessage{WM_SIZE, size, 0, 0});
    }
    case QEvent::LocaleChange:
        // Qt sends the locale change to many widgets; answering only for the application window
        // keeps the program from hearing of one change once per form.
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
    // The dialog-key step may close the form, for instance on Escape, and so delete this widget.
    // The pointer is checked first below, and a vanished window counts as a key that was taken.
    QPointer<QWidget> alive = window.Widget();
    Deliver(window.WindowProc, dialogKey);
    if (alive == nullptr || dialogKey.Result != 0) {
        event->accept();
        return true;
    }
    // The same key is now offered as an ordinary message. Only here is the Qt event attached, so
    // an edit inserts the character when the handler calls DefWindowProc.
    return Dispatch(window, event, TMessage{WM_KEYDOWN, code, modifiers, 0});
}

void TQtWindowSystem::ShowWindow(HWND handle, int showCommand)
{
    QWidget* widget = WidgetOf(handle);
    if (!widget->isWindow()) {
        widget->setVisible(showCommand != SW_HIDE);
        return;
    }
    // Both states are read before anything is shown, since showing the window changes them and the
    // steps below depend on how it was.
    const bool active = QApplication::activeWindow() == widget;
    const bool minimized = widget->isMinimized();
    auto activate = [widget, active, minimized] {
        // Qt ignores setActiveWindow for the window that is already active. Since WidgetEvent
        // swallows the activation of a minimised window, the active window is cleared first so
        // that restoring it produces a fresh WindowActivate and the program gets WM_ACTIVATE.
        if (active && minimized)
            QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(widget);
        widget->activateWindow();
    };
    switch (showCommand) {
    case SW_HIDE:
        widget->hide();
        if (active)
            QApplication::setActiveWindow(nullptr);
        break;
    case SW_SHOWNOACTIVATE:
        widget->show();
        break;
    case SW_SHOW:
        widget->show();
        activate();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        activate();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        widget->showMinimized();
        // Minimising deactivates, as it does on the platform; offscreen Qt would not.
        if (active)
            QApplication::setActiveWindow(nullptr);
        break;
    // Any other command, a plain restore among them, brings the window back to its normal size and
    // activates it.
    default:
        widget->showNormal();
        activate();
    }
}

bool TQtWindowSystem::IsWindowVisible(HWND window) const
{
    return WidgetOf(window)->isVisible();
}

bool TQtWindowSystem::IsIconic(HWND window) const
{
    return WidgetOf(window)->isMinimized();
}

bool TQtWindowSystem::IsZoomed(HWND window) const
{
    return WidgetOf(window)->isMaximized();
}

void TQtWindowSystem::MoveWindow(HWND window, int left, int top, int width, int height)
{
    QWidget* widget = WidgetOf(window);
    // A child's rectangle is used as it stands, relative to its parent. Only top-level windows
    // have a frame to subtract.
    if (!widget->isWindow()) {
        widget->setGeometry(left, top, width, height);
        return;
    }
    // A stored size is the outer size of a sizeable window with a caption on the platform
    // the forms were designed on. The client area is what that platform's standard frame
    // (4-pixel borders, a 19-pixel caption) leaves, so the controls have the room they
    // were laid out in, whatever frame this desktop then draws around it.
    const QSize frame(2 * 4, 2 * 4 + 19);
    widget->move(left, top);
    // A stored 408 x 327 becomes a client area of 400 x 300, as the frame takes 8 and 27. Sizes
    // smaller than the frame stop at 0 instead of going negative.
    widget->resize(std::max(0, width - frame.width()), std::max(0, height - frame.height()));
}

void TQtWindowSystem::SetWindowIcon(HWND window, std::span<const std::uint8_t> image)
{
    QPixmap pixmap;
    // Data that Qt cannot decode leaves the pixmap null, and the window then gets an empty icon.
    pixmap.loadFromData(image.data(), static_cast<uint>(image.size()));
    const QIcon icon(pixmap);
    QWidget* widget = WidgetOf(window);
    widget->setWindowIcon(icon);
    // The application window's icon also becomes the default for windows that have none of their
    // own.
    if (WindowOf(window)->Kind == TWindowKind::Application)
        QApplication::setWindowIcon(icon);
}

void TQtWindowSystem::EnableWindow(HWND window, bool enable)
{
    WidgetOf(window)->setEnabled(enable);
}

void TQtWindowSystem::SetWindowText(HWND handle, std::string_view text)
{
    QWidget* widget = WidgetOf(handle);
    const QString value = ToQString(text);
    // The kind of widget decides where its text lives; top-level windows fall through to the
    // title. GetWindowText tests in the same order, so a new kind of control must be added to
    // both.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(value);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(value);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(value);
    else
        widget->setWindowTitle(value);
}

std::string TQtWindowSystem::GetWindowText(HWND handle) const
{
    QWidget* widget = WidgetOf(handle);
    QString value;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        value = edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        value = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        value = group->title();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        value = label->text();
    else
        value = widget->windowTitle();
    return value.toStdString();
}

void TQtWindowSystem::SetWindowFont(HWND window, std::string_view face, int height, bool bold, bool italic)
{
    QFont font(InstalledFace(face));
    font.setStyleHint(QFont::SansSerif);
    // The sign of the height is dropped, so -11 and 11 both give 11 pixels. Qt accepts only pixel
    // sizes above 0, hence the lower limit of 1 for a height of 0.
    font.setPixelSize(std::max(1, height < 0 ? -height : height));
    font.setBold(bold);
    font.setItalic(italic);
    WidgetOf(window)->setFont(font);
}

TSize TQtWindowSystem::TextExtent(HWND window, std::string_view text) const
{
    // Measures with the font the widget has now, so SetWindowFont must come first. TextSingleLine
    // makes line breaks count as spaces, and the height is that of one line.
    const QSize size = QFontMetrics(WidgetOf(window)->font()).size(Qt::TextSingleLine, ToQString(text));
    return {size.width(), size.height()};
}

void TQtWindowSystem::SetFocus(HWND window)
{
    WidgetOf(window)->setFocus(Qt::OtherFocusReason);
}

HWND TQtWindowSystem::GetFocus() const
{
    return HandleOf(QApplication::focusWidget());
}

void TQtWindowSystem::SetActiveWindow(HWND window)
{
    // A null handle is allowed and leaves no window of the program active.
    QApplication::setActiveWindow(WidgetOf(window));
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
    // The capture is cleared before the widget is touched, so GetCapture no longer reports it from
    // here on.
    QWidget* widget = FCapture;
    FCapture = nullptr;
    if (widget == nullptr)
        return;
    // Lifting the button makes Qt forget the press: the later mouse release then does not count as
    // a click, and no BN_CLICKED is sent.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setDown(false);
    widget->releaseMouse();
}

void TQtWindowSystem::SetSelection(HWND edit, int start, int length)
{
    // The cast is unchecked, so the handle must be that of an Edit window; the same holds for the
    // other selection methods and SetReadOnly. Positions count UTF-16 units, not the UTF-8 bytes
    // of GetWindowText: "é" is 1 here but 2 bytes there.
    auto* widget = static_cast<QLineEdit*>(WidgetOf(edit));
    if (length > 0)
        widget->setSelection(start, length);
    else
        widget->setCursorPosition(start);
}

int TQtWindowSystem::SelectionStart(HWND edit) const
{
    auto* widget = static_cast<QLineEdit*>(WidgetOf(edit));
    // Qt's selectionStart() is -1 when nothing is selected, so the cursor position stands for an
    // empty selection.
    return widget->hasSelectedText() ? widget->selectionStart() : widget->cursorPosition();
}

int TQtWindowSystem::SelectionLength(HWND edit) const
{
    auto* widget = static_cast<QLineEdit*>(WidgetOf(edit));
    return widget->hasSelectedText() ? static_cast<int>(widget->selectedText().size()) : 0;
}

void TQtWindowSystem::SetReadOnly(HWND edit, bool readOnly)
{
    static_cast<QLineEdit*>(WidgetOf(edit))->setReadOnly(readOnly);
}

void TQtWindowSystem::CheckButton(HWND button, bool checked)
{
    auto* widget = static_cast<QAbstractButton*>(WidgetOf(button));
    // Qt ignores setChecked on a button that is not checkable. Setting the mark emits no
    // clicked(), so the program gets no BN_CLICKED for its own change.
    widget->setCheckable(true);
    widget->setChecked(checked);
}

int TQtWindowSystem::RunMessageLoop()
{
    const int exitCode = QApplication::exec();
    // The exit code returned here already reports the quit. Without the reset, a later
    // ProcessMessages would report the same quit again.
    FQuitTaken = false;
    return exitCode;
}

bool TQtWindowSystem::ProcessMessages()
{
    QApplication::processEvents();
    // Reports a quit once and clears it; the caller must act on true, as the next call returns
    // false.
    return std::exchange(FQuitTaken, false);
}

// Qt forgets an exit asked for while no loop runs; FQuitTaken keeps it for the caller.
void TQtWindowSystem::PostQuitMessage(int exitCode)
{
    // Queued, so the handler that asks for the quit finishes first and the exit happens when
    // events are next processed, by either RunMessageLoop or ProcessMessages.
    QMetaObject::invokeMethod(qApp, [this, exitCode] {
        FQuitTaken = true;
        QCoreApplication::exit(exitCode);
    }, Qt::QueuedConnection);
}

// Shows a modal box with an OK button and waits for it. Of the flags only MB_ICONSTOP has an
// effect, and the result is IDOK however the box is closed. The owner handle is not used.
int TQtWindowSystem::ShowMessageBox(HWND, std::string_view text, std::string_view caption, unsigned flags)
{
    const QMessageBox::Icon icon = (flags & MB_ICONSTOP) != 0 ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, ToQString(caption), ToQString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Held in a QPointer because messages keep running while the box is open, and one of them may
    // destroy that window.
    QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    // The window that was active before gets the activation, and so its focus, back.
    if (previous != nullptr && previous->isVisible() && QApplication::activeWindow() != previous)
        QApplication::setActiveWindow(previous);
    return IDOK;
}

TWindowSystem& WindowSystem()
{
    static TQtWindowSystem system;
    return system;
}

namespace {

// Stays empty when the host already had an application object, so DoneWindowSystem deletes only
// what InitWindowSystem created.
std::unique_ptr<QApplication> StartedApplication;

}

void InitWindowSystem()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // rather than locals that end with this call.
    static int argc = 1;
    static char name[] = "tallycalc";
    static char* argv[] = {name, nullptr};
    StartedApplication = std::make_unique<QApplication>(argc, argv);
    // Closing or hiding the last window must not end the loop by itself; the program decides that
    // through PostQuitMessage.
    QApplication::setQuitOnLastWindowClosed(false);
}

void DoneWindowSystem()
{
    StartedApplication.reset();
}
