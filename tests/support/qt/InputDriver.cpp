/*
 * Drives Qt widgets as a user would, through synthetic events from QTest. Keys go to the widget
 * with the focus or, failing that, to the active window; mouse events go to the widget behind the
 * given handle, at a point in its own coordinates. When either finds no target, the test is marked
 * as failed and the event is dropped. The functions that change activation or window state also
 * process queued events, so that a test can look at the outcome at once. Timers serve what must
 * happen later, also while a modal box keeps the test from going on.
 */
#include "tests/support/InputDriver.h"

#include "platform/winsys/qt/QtWindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each flag is tested by itself, so they combine: KEY_SHIFT | KEY_CTRL gives both Qt modifiers.
Qt::KeyboardModifiers QtModifiers(LPARAM modifiers)
{
    Qt::KeyboardModifiers result = Qt::NoModifier;
    if ((modifiers & KEY_SHIFT) != 0)
        result |= Qt::ShiftModifier;
    if ((modifiers & KEY_CTRL) != 0)
        result |= Qt::ControlModifier;
    if ((modifiers & KEY_ALT) != 0)
        result |= Qt::AltModifier;
    return result;
}

// The key as the X11 and Wayland platforms report it: Shift+Tab arrives as Backtab.
Qt::Key QtKey(WPARAM key, LPARAM modifiers)
{
    switch (key) {
    case VK_TAB:
        return (modifiers & KEY_SHIFT) != 0 ? Qt::Key_Backtab : Qt::Key_Tab;
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_DELETE:
        return Qt::Key_Delete;
    case VK_F4:
        return Qt::Key_F4;
    default:
        break;
    }
    // Digits and letters have the same codes in both vocabularies.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return static_cast<Qt::Key>(key);
    // Fails the test without ending it: the caller still sends an event, with the unknown key.
    ADD_FAILURE() << "no Qt key for virtual key " << key;
    return Qt::Key_unknown;
}

// Looked up anew for each call, since the key before may have moved the focus. Null comes back
// only with a failure recorded, so callers just skip the event.
QWidget* KeyTarget()
{
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        target = QApplication::activeWindow();
    if (target == nullptr)
        ADD_FAILURE() << "no window takes keys: none holds the focus and none is active";
    return target;
}

QWidget* MouseTarget(HWND window)
{
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        ADD_FAILURE() << "no window for the mouse";
    return widget;
}

// Every button other than Left is sent as the right one.
Qt::MouseButton QtButton(TMouseButton button)
{
    return button == TMouseButton::Left ? Qt::LeftButton : Qt::RightButton;
}

}

void KeyDown(WPARAM key, LPARAM modifiers)
{
    if (QWidget* target = KeyTarget())
        QTest::keyPress(target, QtKey(key, modifiers), QtModifiers(modifiers));
}

void KeyUp(WPARAM key, LPARAM modifiers)
{
    if (QWidget* target = KeyTarget())
        QTest::keyRelease(target, QtKey(key, modifiers), QtModifiers(modifiers));
}

void KeyClick(WPARAM key, LPARAM modifiers)
{
    if (QWidget* target = KeyTarget())
        QTest::keyClick(target, QtKey(key, modifiers), QtModifiers(modifiers));
}

// All characters go to the widget found at the start, even if one of them moves the focus.
void TypeText(std::string_view text)
{
    if (QWidget* target = KeyTarget())
        QTest::keyClicks(target, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Replaces the clipboard's text and leaves it there; the paste itself is an ordinary Ctrl+V to the
// key target.
void PasteText(std::string_view text)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    KeyClick('V', KEY_CTRL);
}

void MouseDown(HWND window, int x, int y, TMouseButton button)
{
    if (QWidget* target = MouseTarget(window))
        QTest::mousePress(target, QtButton(button), Qt::NoModifier, QPoint(x, y));
}

void MouseUp(HWND window, int x, int y, TMouseButton button)
{
    if (QWidget* target = MouseTarget(window))
        QTest::mouseRelease(target, QtButton(button), Qt::NoModifier, QPoint(x, y));
}

void MouseClick(HWND window, int x, int y, TMouseButton button)
{
    if (QWidget* target = MouseTarget(window))
        QTest::mouseClick(target, QtButton(button), Qt::NoModifier, QPoint(x, y));
}

// Qt's own order for a double click on a widget: a press and a release, then the second
// press as the double-click event alone, and its release.
void MouseDoubleClick(HWND window, int x, int y, TMouseButton button)
{
    // QPointer turns null when the widget is deleted, which a handler of the first click may do,
    // so it is asked again before each further event.
    const QPointer<QWidget> target = MouseTarget(window);
    if (target.isNull())
        return;
    const QPoint at(x, y);
    QTest::mouseClick(target, QtButton(button), Qt::NoModifier, at);
    if (target.isNull())
        return;
    QTest::mouseDClick(target, QtButton(button), Qt::NoModifier, at);
    if (!target.isNull())
        QTest::mouseRelease(target, QtButton(button), Qt::NoModifier, at);
}

// Another program's window being active leaves none of this process's windows active.
// The activations the platform still has queued come first, or they would undo it.
void ActivateOtherWindow()
{
    QApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
}

void ActivateWindow(HWND window)
{
    if (QWidget* widget = WidgetOf(window))
        QApplication::setActiveWindow(widget);
    // Lets queued activation events arrive before the caller looks at the result.
    QApplication::processEvents();
}

// The window manager takes the activation from a window it minimises; offscreen Qt,
// which has none, would leave it active.
void Minimise(HWND window)
{
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return;
    widget->showMinimized();
    if (QApplication::activeWindow() == widget)
        ActivateOtherWindow();
    QApplication::processEvents();
}

// A window restored from the task bar is made active with it.
void Restore(HWND window)
{
    if (QWidget* widget = WidgetOf(window))
        widget->showNormal();
    // Comes last, so that the window is back on the screen before it is made active.
    ActivateWindow(window);
}

// close() sends a close event that the widget may refuse, as with the button in the frame.
void CloseFromFrame(HWND window)
{
    if (QWidget* widget = WidgetOf(window))
        widget->close();
}

void ChangeSettings()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // sendEvent delivers at once, so each window has handled the change when this returns,
        // without a turn of the event loop.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(widget, &change);
    }
}

void WaitIdle()
{
    QApplication::processEvents();
}

// The call never runs inside RunFromLoop itself; a delay of zero means the next time the event
// loop handles timers.
void RunFromLoop(std::function<void()> call)
{
    QTimer::singleShot(0, qApp, std::move(call));
}

// The type is complete only from here on, and unique_ptr needs it complete to delete it, so the
// destructor is defined below.
struct TDelayedCall::TTimer {
    QTimer Timer;
};

TDelayedCall::TDelayedCall(int milliseconds, std::function<void()> call)
    : FTimer(std::make_unique<TTimer>())
{
    FTimer->Timer.setSingleShot(true);
    QObject::connect(&FTimer->Timer, &QTimer::timeout, std::move(call));
    FTimer->Timer.start(milliseconds);
}

// Destroys the timer with the object; if the time is not up yet, the call never runs.
TDelayedCall::~TDelayedCall() = default;

// Returns at once and fills shown later, so shown must live until a box has been answered. The
// timer looks every 10 ms and keeps firing inside the modal loop of the box, while the code that
// opened the box is still waiting.
void AnswerNextBox(TShownBox& shown)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        shown.Caption = box->windowTitle().toStdString();
        shown.Text = box->text().toStdString();
        shown.ErrorIcon = box->icon() == QMessageBox::Critical;
        // Stopped before the box closes, so that one call answers one box. The timer is still
        // emitting the signal that runs this code, hence deleteLater.
        poll->stop();
        poll->deleteLater();
        // Ends the modal loop of the box with OK as the answer; shown is complete by then.
        box->done(QMessageBox::Ok);
    });
    poll->start();
}

TSize ClientSize(HWND window)
{
    QWidget* widget = WidgetOf(window);
    // A handle without a widget gives a default TSize and, unlike in the mouse functions, no test
    // failure.
    return widget != nullptr ? TSize{widget->width(), widget->height()} : TSize{};
}

bool HasIcon(HWND window)
{
    QWidget* widget = WidgetOf(window);
    return widget != nullptr && !widget->windowIcon().isNull();
}

bool ShowsCheck(HWND button)
{
    // The cast gives null for a missing widget and for one that is no button; both count as not
    // checked.
    auto* widget = qobject_cast<QAbstractButton*>(WidgetOf(button));
    return widget != nullptr && widget->isChecked();
}
