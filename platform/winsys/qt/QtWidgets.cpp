#include "platform/winsys/qt/QtHandles.h"

#include "platform/winsys/Utf16Offsets.h"
#include "platform/winsys/WinMessages.h"
#include "platform/winsys/qt/QtEdit.h"
#include "platform/winsys/qt/QtGroupBoxStyle.h"

#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The faces a missing one is replaced by, in order of preference.
constexpr const char* SansSerifFaces[] = {"Liberation Sans", "DejaVu Sans", "Arial", "Helvetica"};

// Qt's text as the UTF-16 units its edit's positions count.
std::u16string_view Units(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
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

// nullptr unless handle names a live edit.
QLineEdit* EditOf(HWND handle)
{
    return qobject_cast<QLineEdit*>(WidgetOf(handle));
}

}

// Showing and activating a window moves the focus, with its notices.
void TQtWindowSystem::ShowWindow(HWND handle, int showCommand)
{
    const TQtHold window{Find(handle)};
    if (!window)
        return;
    QWidget* widget = window.Widget();
    if (!widget->isWindow()) {
        widget->setVisible(showCommand != SW_HIDE);
        return;
    }
    // A window with no icon of its own gets the program's once its system window is made
    // (asking for the window's id makes it), so that the system window is given its icon
    // once.
    if (showCommand != SW_HIDE && !widget->testAttribute(Qt::WA_WState_Created)
        && !widget->testAttribute(Qt::WA_SetWindowIcon) && !FApplicationIcon.isNull()) {
        widget->winId();
        widget->setWindowIcon(FApplicationIcon);
    }
    const bool active = QApplication::activeWindow() == widget;
    const bool minimized = widget->isMinimized();
    auto activate = [widget, active, minimized] {
        if (active && minimized)
            MakeActive(nullptr);
        MakeActive(widget);
        widget->activateWindow();
    };
    switch (showCommand) {
    case SW_HIDE:
        widget->hide();
        if (active)
            MakeActive(nullptr);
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
            MakeActive(nullptr);
        break;
    default:
        widget->showNormal();
        activate();
    }
}

bool TQtWindowSystem::IsWindowVisible(HWND window) const
{
    const QWidget* widget = WidgetOf(window);
    return widget != nullptr && widget->isVisible();
}

bool TQtWindowSystem::IsIconic(HWND window) const
{
    const QWidget* widget = WidgetOf(window);
    return widget != nullptr && widget->isMinimized();
}

bool TQtWindowSystem::IsZoomed(HWND window) const
{
    const QWidget* widget = WidgetOf(window);
    return widget != nullptr && widget->isMaximized();
}

void TQtWindowSystem::MoveWindow(HWND window, int left, int top, int width, int height)
{
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return;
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

namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1a\n");

// Reads data in format alone: left to guess, Qt loads every image format plugin installed
// to ask each whether it knows the data, at start-up for the window icon.
QImage ReadAs(QIODevice& data, const char* format)
{
    QImageReader reader(&data, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// An icon file's bitmap of 32 bits per pixel, read straight into the premultiplied image
// a pixmap keeps: no image plugin is loaded and nothing is converted twice. Its header
// (40 bytes or more) gives the width and twice the height, the mask below the colours
// counted in; its rows come bottom up, each pixel's blue, green, red and alpha bytes,
// which is a little-endian ARGB value, and then the mask's rows, a bit per pixel, each
// row a whole number of 4-byte units. Where no pixel has any alpha the mask alone says
// what is transparent, as Windows reads such an icon. Any other bitmap, or one cut short,
// gives a null image.
QImage ReadColourBitmap(QByteArrayView data)
{
    if (data.size() < 40)
        return {};
    const auto header = qFromLittleEndian<quint32>(data.data());
    const auto width = qFromLittleEndian<qint32>(data.data() + 4);
    const auto doubledHeight = qFromLittleEndian<qint32>(data.data() + 8);
    const auto bitCount = qFromLittleEndian<quint16>(data.data() + 14);
    const auto compression = qFromLittleEndian<quint32>(data.data() + 16);
    constexpr quint32 uncompressed = 0;
    const int height = doubledHeight / 2;
    if (header < 40 || bitCount != 32 || compression != uncompressed || width <= 0 || width > 1024 || height <= 0
        || height > 1024 || data.size() - qsizetype(header) < qsizetype(width) * height * 4)
        return {};
    const char* colours = data.data() + header;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    bool alpha = false;
    for (int y = 0; y < height; ++y) {
        const char* pixel = colours + qsizetype(height - 1 - y) * width * 4;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, pixel += 4) {
            line[x] = qFromLittleEndian<quint32>(pixel);
            alpha = alpha || qAlpha(line[x]) != 0;
        }
    }
    if (alpha) {
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::transform(line, line + width, line, [](QRgb colour) { return qPremultiply(colour); });
        }
        return image;
    }
    const qsizetype maskStride = (width + 31) / 32 * 4;
    const char* mask = colours + qsizetype(width) * height * 4;
    if (data.data() + data.size() - mask < maskStride * height)
        return {};
    for (int y = 0; y < height; ++y) {
        const auto* bits = reinterpret_cast<const uchar*>(mask + qsizetype(height - 1 - y) * maskStride);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = (bits[x / 8] & (0x80 >> (x % 8))) != 0 ? 0 : line[x] | 0xFF000000;
    }
    return image;
}

// An icon file holds an image per size, each a bitmap or a PNG image: the desktop gets
// every one and picks the one it shows, rather than scaling one. Each is found where the
// file's directory puts it (after the 6-byte header, 16 bytes per image, its size at 8 and
// its offset at 12).
std::vector<QImage> IconImages(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    if (bytes.startsWith(PngSignature))
        return {ReadAs(buffer, "png")};
    const int count = bytes.size() >= 6 ? qFromLittleEndian<quint16>(bytes.constData() + 4) : 0;
    if (!bytes.startsWith(QByteArrayView("\0\0\1\0", 4)) || bytes.size() < 6 + 16 * count)
        return {QImageReader(&buffer).read()};
    std::optional<QImageReader> file;
    std::vector<QImage> images;
    for (int i = 0; i < count; ++i) {
        const char* entry = bytes.constData() + 6 + 16 * i;
        const QByteArrayView data = QByteArrayView(bytes).sliced(
            std::min<qsizetype>(qFromLittleEndian<quint32>(entry + 12), bytes.size()));
        if (data.startsWith(PngSignature)) {
            QBuffer image;
            image.setData(data.first(std::min<qsizetype>(qFromLittleEndian<quint32>(entry + 8), data.size())).toByteArray());
            images.push_back(ReadAs(image, "png"));
        } else if (QImage image = ReadColourBitmap(data); !image.isNull()) {
            images.push_back(std::move(image));
        } else {
            if (!file) {
                file.emplace(&buffer, "ico");
                file->setAutoDetectImageFormat(false);
            }
            if (file->jumpToImage(i))
                images.push_back(file->read());
        }
    }
    return images;
}

}

void TQtWindowSystem::SetWindowIcon(HWND handle, std::span<const std::uint8_t> image)
{
    TQtWindow* window = Find(handle);
    if (window == nullptr)
        return;
    QIcon icon;
    for (QImage& read : IconImages(QByteArray::fromRawData(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()))))
        icon.addPixmap(QPixmap::fromImage(std::move(read)));
    window->Widget()->setWindowIcon(icon);
    if (window->Kind == TWindowKind::Application)
        FApplicationIcon = icon;
}

// Disabling the window that holds the focus moves the focus, with its notices.
void TQtWindowSystem::EnableWindow(HWND handle, bool enable)
{
    if (const TQtHold window{Find(handle)})
        window.Widget()->setEnabled(enable);
}

// An edit's new text is announced from inside Qt's setText; it leaves nothing to undo.
void TQtWindowSystem::SetWindowText(HWND handle, std::string_view text)
{
    const TQtHold window{Find(handle)};
    if (!window)
        return;
    QWidget* widget = window.Widget();
    const QString value = ToQString(text);
    if (auto* edit = dynamic_cast<TQtEdit*>(widget))
        edit->SetProgramText(value);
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
    if (widget == nullptr)
        return {};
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
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return;
    QFont font(InstalledFace(face));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, height < 0 ? -height : height));
    font.setBold(bold);
    font.setItalic(italic);
    widget->setFont(font);
}

TSize TQtWindowSystem::TextExtent(HWND window, std::string_view text) const
{
    const QWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return {};
    const QSize size = QFontMetrics(widget->font()).size(Qt::TextSingleLine, ToQString(text));
    return {size.width(), size.height()};
}

// Qt lays out in device-independent pixels and scales them to the screen itself: a form
// scaled here as well would grow twice.
int TQtWindowSystem::ScreenPixelsPerInch() const
{
    return 96;
}

void TQtWindowSystem::SetSelection(HWND edit, int start, int length)
{
    QLineEdit* widget = EditOf(edit);
    if (widget == nullptr)
        return;
    const QString text = widget->text();
    const std::size_t first = Utf16Index(Units(text), static_cast<std::size_t>(std::max(start, 0)));
    const std::size_t last = Utf16Index(Units(text), static_cast<std::size_t>(std::max(start, 0) + std::max(length, 0)));
    if (last > first)
        widget->setSelection(static_cast<int>(first), static_cast<int>(last - first));
    else
        widget->setCursorPosition(static_cast<int>(first));
}

int TQtWindowSystem::SelectionStart(HWND edit) const
{
    const QLineEdit* widget = EditOf(edit);
    if (widget == nullptr)
        return 0;
    const QString text = widget->text();
    const int position = widget->hasSelectedText() ? widget->selectionStart() : widget->cursorPosition();
    return static_cast<int>(Utf8Offset(Units(text), static_cast<std::size_t>(position)));
}

int TQtWindowSystem::SelectionLength(HWND edit) const
{
    const QLineEdit* widget = EditOf(edit);
    if (widget == nullptr || !widget->hasSelectedText())
        return 0;
    const QString text = widget->text();
    return static_cast<int>(Utf8Offset(Units(text), static_cast<std::size_t>(widget->selectionEnd())) -
                            Utf8Offset(Units(text), static_cast<std::size_t>(widget->selectionStart())));
}

void TQtWindowSystem::SetReadOnly(HWND edit, bool readOnly)
{
    if (QLineEdit* widget = EditOf(edit))
        widget->setReadOnly(readOnly);
}

void TQtWindowSystem::CheckButton(HWND button, bool checked)
{
    auto* widget = qobject_cast<QAbstractButton*>(WidgetOf(button));
    if (widget == nullptr)
        return;
    widget->setCheckable(true);
    widget->setChecked(checked);
}
