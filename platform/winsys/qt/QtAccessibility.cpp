#include "platform/winsys/qt/QtHandles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The label among the widget's siblings that names it.
QLabel* LabelOf(const QWidget* widget)
{
    if (widget->parentWidget() == nullptr)
        return nullptr;
    for (QLabel* label : widget->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget)
            return label;
    return nullptr;
}

// Qt's own interfaces read the widget's accessible name first; an edit's then falls back
// to its label, a group box's to its caption. A label wins over both.
void ApplyAccessibleName(TQtWindow& window)
{
    QLabel* label = LabelOf(window.Widget());
    if (window.Kind == TWindowKind::Edit)
        window.Widget()->setAccessibleName(label != nullptr ? QString() : window.AccessibleName);
    else if (window.Kind == TWindowKind::GroupBox)
        window.Widget()->setAccessibleName(label != nullptr ? label->text() : QString());
}

// A name from the label that names the window, its caption, or its own name, in this order.
QString NameOf(TQtWindow& window, const QString& caption)
{
    if (QLabel* label = LabelOf(window.Widget()))
        return label->text();
    return caption.isEmpty() ? window.AccessibleName : caption;
}

// A form: a frame with its title, where Qt would take a plain widget for a filler.
class TAccessibleForm final : public QAccessibleWidget {
public:
    explicit TAccessibleForm(TQtWindow& window) : QAccessibleWidget(window.Widget(), QAccessible::Window), FWindow(window) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        return NameOf(FWindow, QAccessibleWidget::text(kind));
    }

private:
    TQtWindow& FWindow;
};

// A radio button whose check mark only the framework sets. Qt's own interface would call
// it a check box, since Qt's exclusivity is off, and its Toggle would check it behind the
// framework's back; here pressing and toggling are the user's click, so that the framework
// selects the item, clears the others and runs the click handlers.
class TAccessibleRadioButton final : public QAccessibleWidget {
public:
    TAccessibleRadioButton(TQtWindowSystem& system, TQtWindow& window)
        : QAccessibleWidget(window.Widget(), QAccessible::RadioButton), FSystem(system), FWindow(window)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        return NameOf(FWindow, Button()->text());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        // The framework moves the focus to any enabled item, whatever Qt's focus policy.
        state.focusable = widget()->isEnabled();
        return state;
    }

    QStringList actionNames() const override
    {
        return {pressAction(), toggleAction(), setFocusAction()};
    }

    void doAction(const QString& action) override
    {
        if (FWindow.Handle == nullptr || !widget()->isEnabled())
            return;
        if (action == pressAction() || action == toggleAction())
            FSystem.Click(FWindow);
        else if (action == setFocusAction())
            widget()->setFocus(Qt::OtherFocusReason);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

    TQtWindowSystem& FSystem;
    TQtWindow& FWindow;
};

}

void ExposeToAssistiveTools(TQtWindowSystem& system, TQtWindow& window)
{
    // Qt asks its own factory before any installed one, so the interfaces are registered
    // for the widgets up front; Qt deletes them with their widgets.
    switch (window.Kind) {
    case TWindowKind::Form:
        QAccessible::registerAccessibleInterface(new TAccessibleForm(window));
        break;
    case TWindowKind::RadioButton:
        QAccessible::registerAccessibleInterface(new TAccessibleRadioButton(system, window));
        break;
    default:
        break;
    }
}

void TQtWindowSystem::SetAccessibleName(HWND handle, std::string_view name)
{
    TQtWindow* window = Find(handle);
    if (window == nullptr)
        return;
    window->AccessibleName = ToQString(name);
    ApplyAccessibleName(*window);
}

void TQtWindowSystem::SetLabelFor(HWND label, HWND control)
{
    TQtWindow* labelWindow = Find(label);
    TQtWindow* controlWindow = control != nullptr ? Find(control) : nullptr;
    if (labelWindow == nullptr || labelWindow->Kind != TWindowKind::Label || (control != nullptr && controlWindow == nullptr))
        return;
    auto* labelWidget = static_cast<QLabel*>(labelWindow->Widget());
    auto* previous = dynamic_cast<TQtWindow*>(labelWidget->buddy());
    labelWidget->setBuddy(controlWindow != nullptr ? controlWindow->Widget() : nullptr);
    if (previous != nullptr)
        ApplyAccessibleName(*previous);
    if (controlWindow != nullptr)
        ApplyAccessibleName(*controlWindow);
}

void TQtWindowSystem::Click(TQtWindow& window)
{
    const TQtHold held{&window};
    QWidget* widget = window.Widget();
    const QPointF middle = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(middle);
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The press may have destroyed the window; its widget stays until the hold is gone.
    if (window.Handle == nullptr)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}
