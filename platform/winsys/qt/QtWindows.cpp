#include "platform/winsys/qt/QtHandles.h"

#include "platform/winsys/WinMessages.h"
#include "platform/winsys/qt/QtEdit.h"
#include "platform/winsys/qt/QtGroupBoxStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <limits>
#include <utility>
#include <vector>

namespace {

// A backend widget: its events go to the window system, and it never moves the focus
// along Qt's own chain, since the framework keeps the Tab order.
template <class Base>
class TWidget final : public Base, public TQtWindow {
public:
    TWidget(TQtWindowSystem& system, QWidget* parent) : Base(parent), FSystem(system) {}
    ~TWidget() override
    {
        if (Handle != nullptr)
            FSystem.Forget(*this);
    }

    QWidget* Widget() override { return this; }
    bool BaseEvent(QEvent* event) override { return Base::event(event); }

protected:
    bool event(QEvent* event) override { return FSystem.SystemEvent(*this, event); }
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
    void nextCheckState() override {}
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
    // The platform marks the focused button however the focus came; Qt's style marks it
    // only after a focus move by the keyboard's Tab.
    void initStyleOption(QStyleOptionButton* option) const override
    {
        QRadioButton::initStyleOption(option);
        if (hasFocus())
            option->state |= QStyle::State_KeyboardFocusChange;
    }
};

// The windows of widget's tree that no other destruction has taken in hand, each before
// its children, in the order the platform sends them WM_DESTROY.
void CollectWindows(QWidget* widget, std::vector<TQtWindow*>& windows)
{
    if (auto* window = dynamic_cast<TQtWindow*>(widget); window != nullptr && window->Handle != nullptr && !window->Destroying)
        windows.push_back(window);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        CollectWindows(child, windows);
}

bool BeingDeliveredTo(QWidget* widget)
{
    auto beingDeliveredTo = [](QWidget* member) {
        auto* window = dynamic_cast<TQtWindow*>(member);
        return window != nullptr && window->Deliveries > 0;
    };
    const QList<QWidget*> descendants = widget->findChildren<QWidget*>();
    return beingDeliveredTo(widget) || std::any_of(descendants.begin(), descendants.end(), beingDeliveredTo);
}

}

// Widgets that outlive the window system, as at the end of the process, no longer reach it.
TQtWindowSystem::~TQtWindowSystem()
{
    FHandles.ForEach([](TQtWindow& window) { window.Handle = nullptr; });
}

TQtWindow* TQtWindowSystem::Find(HWND handle) const
{
    return FHandles.Find(handle);
}

HWND TQtWindowSystem::Register(TQtWindow& window)
{
    window.Handle = FHandles.Add(window);
    return window.Handle;
}

void TQtWindowSystem::Forget(TQtWindow& window)
{
    if (window.Handle != nullptr)
        FHandles.Remove(std::exchange(window.Handle, nullptr));
    window.WindowProc = TWndMethod();
}

void TQtWindowSystem::DeleteEveryWidget()
{
    std::vector<QPointer<QWidget>> topLevel;
    FHandles.ForEach([&topLevel](TQtWindow& window) {
        if (window.Widget()->isWindow())
            topLevel.emplace_back(window.Widget());
        window.Handle = nullptr;
        window.WindowProc = TWndMethod();
    });
    FHandles.Clear();
    for (const QPointer<QWidget>& widget : topLevel)
        delete widget.data();
}

QWidget* WidgetOf(HWND handle)
{
    TQtWindow* window = static_cast<const TQtWindowSystem&>(WindowSystem()).Find(handle);
    return window != nullptr ? window->Widget() : nullptr;
}

HWND HandleOf(const QWidget* widget)
{
    auto* window = dynamic_cast<const TQtWindow*>(widget);
    return window != nullptr ? window->Handle : nullptr;
}

HWND TQtWindowSystem::CreateWindow(TWindowKind kind, HWND parent, TWndMethod windowProc)
{
    QWidget* parentWidget = nullptr;
    if (parent != nullptr) {
        TQtWindow* parentWindow = Find(parent);
        if (parentWindow == nullptr)
            return nullptr;
        parentWidget = parentWindow->Widget();
    }
    TQtWindow* window = nullptr;
    switch (kind) {
    case TWindowKind::Application:
    case TWindowKind::Form:
        window = new TWidget<QWidget>(*this, nullptr);
        break;
    case TWindowKind::Container:
        window = new TWidget<QWidget>(*this, parentWidget);
        break;
    case TWindowKind::Edit: {
        auto* edit = new TWidget<TQtEdit>(*this, parentWidget);
        // The platform's edits have no length limit unless one is set; Qt's cut texts at 32767.
        edit->setMaxLength(std::numeric_limits<int>::max());
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit] {
            Notify(*edit, TMessage{CN_COMMAND, MakeWParam(0, EN_CHANGE), 0, 0});
        });
        window = edit;
        break;
    }
    case TWindowKind::RadioButton: {
        auto* button = new TWidget<TCheckedByFramework>(*this, parentWidget);
        button->setAutoExclusive(false);
        QObject::connect(button, &QAbstractButton::clicked, button, [this, button] {
            Notify(*button, TMessage{CN_COMMAND, MakeWParam(0, BN_CLICKED), 0, 0});
        });
        window = button;
        break;
    }
    case TWindowKind::GroupBox: {
        auto* group = new TWidget<QGroupBox>(*this, parentWidget);
        auto* style = new TQtGroupBoxStyle;
        style->setParent(group);
        group->setStyle(style);
        window = group;
        break;
    }
    case TWindowKind::Label: {
        auto* label = new TWidget<QLabel>(*this, parentWidget);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        window = label;
        break;
    }
    default:
        return nullptr;
    }
    window->Kind = kind;
    window->WindowProc = windowProc;
    window->Widget()->setFocusPolicy(Qt::NoFocus);
    ExposeToAssistiveTools(*this, *window);
    HWND handle = Register(*window);
    if (windowProc)
        Notify(*window, TMessage{WM_CREATE, 0, 0, 0});
    return handle;
}

// WM_DESTROY goes out at once and the windows leave their controls; a widget that Qt is
// still delivering to, or that is a parent of one, stays until control is back in the
// event loop, hidden and without the focus, so that Qt never runs on a freed widget.
void TQtWindowSystem::DestroyWindow(HWND handle)
{
    TQtWindow* root = Find(handle);
    if (root == nullptr || root->Destroying)
        return;
    std::vector<TQtWindow*> windows;
    CollectWindows(root->Widget(), windows);
    for (TQtWindow* window : windows)
        window->Destroying = true;
    for (TQtWindow* window : windows) {
        // Held, so that a destruction started by the message itself waits for this one.
        TQtHold held(window);
        SendMessage(window->Handle, WM_DESTROY, 0, 0);
    }
    for (TQtWindow* window : windows)
        Forget(*window);
    QWidget* widget = root->Widget();
    if (!BeingDeliveredTo(widget)) {
        delete widget;
        return;
    }
    if (QWidget* focus = QApplication::focusWidget(); focus == widget || widget->isAncestorOf(focus))
        focus->clearFocus();
    widget->hide();
    widget->deleteLater();
}
