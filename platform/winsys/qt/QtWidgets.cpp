#include "platform/winsys/qt/QtHandles.h"

#include "platform/winsys/WinMessages.h"
#include "platform/winsys/qt/QtGroupBoxStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A backend widget: its events go to the window system, and it never moves the focus
// along Qt's own chain, since the framework keeps the Tab order.
template <class Base>
class TWidget final : public Base, public TQtWindow {
public:
    TWidget(TQtWindowSystem& system, QWidget* parent) : Base(parent), FSystem(system) {}

    QWidget* Widget() override { return this; }
    bool BaseEvent(QEvent* event) override { return Base::event(event); }

protected:
    bool event(QEvent* event) override { return FSystem.WidgetEvent(*this, event); }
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
};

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
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SendDestroy(child, system);
}

// The faces a missing one is replaced by, in order of preference.
constexpr const char* SansSerifFaces[] = {"Liberation Sans", "DejaVu Sans", "Arial", "Helvetica"};

// An edit's positions cross the interface as byte offsets into its UTF-8 text; Qt counts
// UTF-16 units. A position inside a character, in either count, stands for its start.
int Utf8Length(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// The code point at index and the number of UTF-16 units it takes.
std::pair<char32_t, qsizetype> CodePointAt(const QString& text, qsizetype index)
{
    const QChar unit = text[index];
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, text[index + 1]), 2};
    return {unit.unicode(), 1};
}

qsizetype Utf16Index(const QString& text, qsizetype utf8Offset)
{
    qsizetype index = 0;
    for (qsizetype bytes = 0; index < text.size();) {
        const auto [codePoint, units] = CodePointAt(text, index);
        bytes += Utf8Length(codePoint);
        if (bytes > utf8Offset)
            break;
        index += units;
    }
    return index;
}

int Utf8Offset(const QString& text, qsizetype utf16Index)
{
    int bytes = 0;
    for (qsizetype index = 0; index < text.size();) {
        const auto [codePoint, units] = CodePointAt(text, index);
        index += units;
        if (index > utf16Index)
            break;
        bytes += Utf8Length(codePoint);
    }
    return bytes;
}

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

}

QWidget* WidgetOf(HWND window)
{
    return window != nullptr ? WindowOf(window)->Widget() : nullptr;
}

HWND HandleOf(const QWidget* widget)
{
    auto* window = dynamic_cast<const TQtWindow*>(widget);
    return window != nullptr ? reinterpret_cast<HWND>(const_cast<TQtWindow*>(window)) : nullptr;
}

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
    }
    window->Kind = kind;
    window->WindowProc = windowProc;
    window->Widget()->setFocusPolicy(Qt::NoFocus);
    HWND handle = reinterpret_cast<HWND>(window);
    if (windowProc)
        Notify(*window, TMessage{WM_CREATE, 0, 0, 0});
    return handle;
}

void TQtWindowSystem::DestroyWindow(HWND window)
{
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return;
    SendDestroy(widget, *this);
    MarkDestroying(widget);
    delete widget;
}

void TQtWindowSystem::ShowWindow(HWND handle, int showCommand)
{
    QWidget* widget = WidgetOf(handle);
    if (!widget->isWindow()) {
        widget->setVisible(showCommand != SW_HIDE);
        return;
    }
    const bool active = QApplication::activeWindow() == widget;
    const bool minimized = widget->isMinimized();
    auto activate = [widget, active, minimized] {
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
    widget->resize(std::max(0, width - frame.width()), std::max(0, height - frame.height()));
}

void TQtWindowSystem::SetWindowIcon(HWND window, std::span<const std::uint8_t> image)
{
    QPixmap pixmap;
    pixmap.loadFromData(image.data(), static_cast<uint>(image.size()));
    const QIcon icon(pixmap);
    QWidget* widget = WidgetOf(window);
    widget->setWindowIcon(icon);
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
    font.setPixelSize(std::max(1, height < 0 ? -height : height));
    font.setBold(bold);
    font.setItalic(italic);
    WidgetOf(window)->setFont(font);
}

TSize TQtWindowSystem::TextExtent(HWND window, std::string_view text) const
{
    const QSize size = QFontMetrics(WidgetOf(window)->font()).size(Qt::TextSingleLine, ToQString(text));
    return {size.width(), size.height()};
}

void TQtWindowSystem::SetSelection(HWND edit, int start, int length)
{
    auto* widget = static_cast<QLineEdit*>(WidgetOf(edit));
    const QString text = widget->text();
    const qsizetype first = Utf16Index(text, start);
    const qsizetype last = Utf16Index(text, static_cast<qsizetype>(start) + std::max(length, 0));
    if (last > first)
        widget->setSelection(static_cast<int>(first), static_cast<int>(last - first));
    else
        widget->setCursorPosition(static_cast<int>(first));
}

int TQtWindowSystem::SelectionStart(HWND edit) const
{
    auto* widget = static_cast<QLineEdit*>(WidgetOf(edit));
    return Utf8Offset(widget->text(), widget->hasSelectedText() ? widget->selectionStart() : widget->cursorPosition());
}

int TQtWindowSystem::SelectionLength(HWND edit) const
{
    auto* widget = static_cast<QLineEdit*>(WidgetOf(edit));
    if (!widget->hasSelectedText())
        return 0;
    const QString text = widget->text();
    return Utf8Offset(text, widget->selectionEnd()) - Utf8Offset(text, widget->selectionStart());
}

void TQtWindowSystem::SetReadOnly(HWND edit, bool readOnly)
{
    static_cast<QLineEdit*>(WidgetOf(edit))->setReadOnly(readOnly);
}

void TQtWindowSystem::CheckButton(HWND button, bool checked)
{
    auto* widget = static_cast<QAbstractButton*>(WidgetOf(button));
    widget->setCheckable(true);
    widget->setChecked(checked);
}
