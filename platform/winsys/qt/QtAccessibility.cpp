#include "platform/winsys/qt/QtHandles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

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

// An edit field. Qt's own interface gives every offset an empty run of text attributes,
// and a screen reader that splits the text it speaks by those runs (Orca by language)
// then speaks nothing of a text that is not selected: the result field, rewritten after
// Tab selected its old text, was announced without its value. Here one run spans the
// whole text, which has no attributes of its own.
class TAccessibleEdit final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleEdit(TQtWindow& window) : QAccessibleWidget(window.Widget(), QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Edit()->displayText();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value && !Edit()->isReadOnly())
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Edit()->isReadOnly();
        state.readOnly = Edit()->isReadOnly();
        state.selectableText = true;
        // The framework moves the focus to any enabled field, whatever Qt's focus policy.
        state.focusable = widget()->isEnabled();
        return state;
    }

    // The text interface, over the text as shown.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Edit()->hasSelectedText())
            return;
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + Edit()->selectionLength();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return QString();
        return Edit()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return Edit()->displayText().size(); }
    QRect characterRect(int offset) const override
    {
        const QString shown = Edit()->displayText();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QFontMetrics metrics(Edit()->font());
        const QRect area = TextArea();
        const QRect character(area.left() + metrics.horizontalAdvance(shown.left(offset)), area.top(),
                              metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return QRect(Edit()->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint& point) const override { return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point)); }
    void scrollToSubstring(int startIndex, int) override { Edit()->setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        *startOffset = 0;
        *endOffset = count;
        return QString();
    }

    // The editable text interface; each change is the user's edit, with its notice.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (Edit()->isReadOnly())
            return;
        QString changed = Edit()->text();
        changed.replace(startOffset, endOffset - startOffset, text);
        Edit()->setText(changed);
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // Where the edit draws its text, in its own coordinates.
    QRect TextArea() const
    {
        QStyleOptionFrame option;
        option.initFrom(Edit());
        option.lineWidth = Edit()->hasFrame() ? Edit()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, Edit()) : 0;
        const QRect contents = Edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Edit());
        return contents.marginsRemoved(Edit()->textMargins());
    }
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
    case TWindowKind::Edit:
        QAccessible::registerAccessibleInterface(new TAccessibleEdit(window));
        break;
    case TWindowKind::RadioButton:
        QAccessible::registerAccessibleInterface(new TAccessibleRadioButton(system, window));
        break;
    default:
        break;
    }
}

namespace {

class TFocusAnnouncer final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            AnnounceFocus();
    }
};

TFocusAnnouncer FocusAnnouncer;

}

void AnnounceFocus()
{
    QMetaObject::invokeMethod(qApp, [] {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || !focus->isActiveWindow() || !QAccessible::isActive())
            return;
        QAccessibleEvent announced(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&announced);
    }, Qt::QueuedConnection);
}

void StartAnnouncingFocus()
{
    QAccessible::installActivationObserver(&FocusAnnouncer);
}

void StopAnnouncingFocus()
{
    QAccessible::removeActivationObserver(&FocusAnnouncer);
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
