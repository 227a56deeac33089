#pragma once

#include "platform/winsys/Delivery.h"
#include "platform/winsys/HandleTable.h"
#include "platform/winsys/WinSys.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class QEvent;
class QLocale;
class QTranslator;

// The backend's side of one system window: the widget, the window procedure that its
// messages go to, and the event being delivered, whose Qt handling is the default.
class TQtWindow {
public:
    virtual ~TQtWindow() = default;
    virtual QWidget* Widget() = 0;
    // The widget class's own handling of event.
    virtual bool BaseEvent(QEvent* event) = 0;

    TWindowKind Kind = TWindowKind::Form;
    // nullptr once the window is destroyed: its widget may outlive it, detached.
    HWND Handle = nullptr;
    TWndMethod WindowProc;
    TDeliveryState<QEvent> Delivery;
    // Set while WM_DESTROY goes out; nothing else reaches the window procedure then.
    bool Destroying = false;
    // Qt frames running for the widget: events delivered to it and calls into Qt on it.
    // A widget is not deleted under them.
    int Deliveries = 0;
    // The name for assistive tools when neither a label nor a caption gives one.
    QString AccessibleName;
};

class TQtWindowSystem final : public TWindowSystem {
public:
    ~TQtWindowSystem() override;

    HWND CreateWindow(TWindowKind kind, HWND parent, TWndMethod windowProc) override;
    void DestroyWindow(HWND window) override;
    void DefWindowProc(HWND window, TMessage& message) override;
    LRESULT SendMessage(HWND window, std::uint32_t msg, WPARAM wParam, LPARAM lParam) override;

    void ShowWindow(HWND window, int showCommand) override;
    bool IsWindowVisible(HWND window) const override;
    bool IsIconic(HWND window) const override;
    bool IsZoomed(HWND window) const override;
    void MoveWindow(HWND window, int left, int top, int width, int height) override;
    void EnableWindow(HWND window, bool enable) override;
    void SetWindowText(HWND window, std::string_view text) override;
    std::string GetWindowText(HWND window) const override;
    void SetWindowIcon(HWND window, std::span<const std::uint8_t> image) override;
    void SetWindowFont(HWND window, std::string_view face, int height, bool bold, bool italic) override;
    TSize TextExtent(HWND window, std::string_view text) const override;
    int ScreenPixelsPerInch() const override;
    void SetAccessibleName(HWND window, std::string_view name) override;
    void SetLabelFor(HWND label, HWND control) override;

    void SetFocus(HWND window) override;
    HWND GetFocus() const override;
    void SetActiveWindow(HWND window) override;
    HWND GetActiveWindow() const override;
    HWND GetCapture() const override;
    void ReleaseCapture() override;

    void SetSelection(HWND edit, int start, int length) override;
    int SelectionStart(HWND edit) const override;
    int SelectionLength(HWND edit) const override;
    void SetReadOnly(HWND edit, bool readOnly) override;
    void CheckButton(HWND button, bool checked) override;

    int RunMessageLoop() override;
    bool ProcessMessages() override;
    void PostQuitMessage(int exitCode) override;

    // Every event of a backend widget comes through here.
    bool SystemEvent(TQtWindow& window, QEvent* event);
    // A click of the left button in the middle of the window, delivered as the user's
    // press and release are: for assistive tools that press or toggle a button.
    void Click(TQtWindow& window);
    // The live window that handle names; nullptr for any other handle.
    TQtWindow* Find(HWND handle) const;
    // A backend widget going away drops its handle, if it still has one.
    void Forget(TQtWindow& window);
    // When the display is gone and the process ends: every window's widget goes, its
    // window forgotten first, so that nothing of it reaches the framework any more.
    void DeleteEveryWidget();

protected:
    int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags) override;

private:
    HWND Register(TQtWindow& window);
    // Delivers message for event; the event's Qt handling runs only if the message's
    // handling reaches DefWindowProc.
    bool Dispatch(TQtWindow& window, QEvent* event, TMessage message);
    void Notify(TQtWindow& window, TMessage message);
    bool KeyEvent(TQtWindow& window, QEvent* event);

    // The live windows; the widgets own them.
    THandleTable<TQtWindow> FHandles;
    QPointer<QWidget> FCapture;
    // The program's icon, given to each top-level window as it is first shown. It is not
    // Qt's application icon: Qt hands a window that one twice as it makes the system
    // window, all of its images to the X server each time.
    QIcon FApplicationIcon;
    // Set when the quit message is taken, until the loop or ProcessMessages reports it.
    bool FQuitTaken = false;
};

// For tests and the backend: the widget of a window and the window of a widget.
QWidget* WidgetOf(HWND window);
HWND HandleOf(const QWidget* widget);

// Qt's own texts (an edit's context menu) in the language of locale, from Qt's catalogue
// of that language where one is installed; the translator belongs to the application.
// nullptr when there is none.
QTranslator* InstallToolkitTranslations(const QLocale& locale);
