#pragma once

#include "platform/classes/Message.h"
#include "platform/classes/Method.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The system-window interface the controls call. It is shaped like the user-interface
// layer of the platform the framework comes from, so that a native backend can stand
// beside the Qt one; handles are opaque outside the backend. They are the backend's own,
// of a type of their own too, so that the Windows backend cannot take a system window
// for one or one for a system window.
using HWND = struct TWindowHandle*;

// What a system window is for; the backend picks its native counterpart.
// A container holds other windows and shows nothing of its own.
enum class TWindowKind { Application, Form, Container, Edit, RadioButton, GroupBox, Label };

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// Message box buttons, icons, modality and answers.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONSTOP = 0x0010;
inline constexpr unsigned MB_ICONERROR = MB_ICONSTOP;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr int IDOK = 1;

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

// Called with the text, the caption and the MB_ flags; returns the button pressed.
using TMessageBoxMethod = TMethod<int(HWND owner, std::string_view text, std::string_view caption, unsigned flags)>;

// A handle that names no live window (one destroyed, one never given out) is refused by
// every call: it does nothing and answers 0, false, nullptr or an empty text.
class TWindowSystem {
public:
    virtual ~TWindowSystem() = default;

    // The backend delivers every message of the window to windowProc, from creation
    // (WM_CREATE) to destruction (WM_DESTROY); a label's windowProc may be empty, since a
    // label gets no messages. parent is nullptr for a top-level window. nullptr for a kind
    // the backend does not know.
    virtual HWND CreateWindow(TWindowKind kind, HWND parent, TWndMethod windowProc) = 0;
    // WM_DESTROY goes to the window, then to its children, before this returns; their
    // handles are dead afterwards, even while the backend still finishes a delivery to them.
    virtual void DestroyWindow(HWND window) = 0;
    // The backend's own processing of the message being delivered to window: a control's
    // default handling ends here. A message the backend did not deliver passes unhandled.
    virtual void DefWindowProc(HWND window, TMessage& message) = 0;
    // Delivers a message to window's window procedure at once; its result.
    virtual LRESULT SendMessage(HWND window, std::uint32_t msg, WPARAM wParam, LPARAM lParam) = 0;

    virtual void ShowWindow(HWND window, int showCommand) = 0;
    virtual bool IsWindowVisible(HWND window) const = 0;
    virtual bool IsIconic(HWND window) const = 0;
    virtual bool IsZoomed(HWND window) const = 0;
    // Outer bounds for a top-level window, bounds in the parent's client area otherwise.
    virtual void MoveWindow(HWND window, int left, int top, int width, int height) = 0;
    virtual void EnableWindow(HWND window, bool enable) = 0;
    virtual void SetWindowText(HWND window, std::string_view text) = 0;
    virtual std::string GetWindowText(HWND window) const = 0;
    // A font of that face, or a sans-serif stand-in when the face is not installed;
    // height in pixels, negative for the character height as the platform stores it.
    // An icon image (PNG or ICO data; an icon file's images are each a size, of which the
    // system shows those it wants); on the application window it becomes the icon of
    // every top-level window that has none of its own.
    virtual void SetWindowIcon(HWND window, std::span<const std::uint8_t> image) = 0;
    virtual void SetWindowFont(HWND window, std::string_view face, int height, bool bold, bool italic) = 0;
    // The size of text in window's font; a label sizes itself by it.
    virtual TSize TextExtent(HWND window, std::string_view text) const = 0;
    // The screen's logical pixels per inch, to which stored forms are scaled: 96 where
    // the toolkit itself scales what the program lays out in pixels.
    virtual int ScreenPixelsPerInch() const = 0;

    // What assistive tools (screen readers) call the window when neither a label names it
    // nor has it a caption of its own; "" for nothing.
    virtual void SetAccessibleName(HWND window, std::string_view name) = 0;
    // The label's caption names control for assistive tools, and the two are related
    // (labelled-by, label-for); control nullptr: the label names nothing.
    virtual void SetLabelFor(HWND label, HWND control) = 0;

    // The system keyboard focus: given to a window, and the window holding it (nullptr
    // when no window of the program holds it).
    virtual void SetFocus(HWND window) = 0;
    virtual HWND GetFocus() const = 0;
    // The active top-level window; making one active deactivates the one that was, and
    // nullptr deactivates it without activating another.
    virtual void SetActiveWindow(HWND window) = 0;
    virtual HWND GetActiveWindow() const = 0;
    // The window that holds the mouse while a button is pressed; released on request.
    virtual HWND GetCapture() const = 0;
    virtual void ReleaseCapture() = 0;

    // Positions in an edit are byte offsets into its UTF-8 text, as every text here is UTF-8;
    // one inside a character stands for that character's start.
    virtual void SetSelection(HWND edit, int start, int length) = 0;
    virtual int SelectionStart(HWND edit) const = 0;
    virtual int SelectionLength(HWND edit) const = 0;
    virtual void SetReadOnly(HWND edit, bool readOnly) = 0;
    virtual void CheckButton(HWND button, bool checked) = 0;

    // Runs until PostQuitMessage's message is taken; returns the exit code it carries.
    virtual int RunMessageLoop() = 0;
    // Handles the messages waiting; true when PostQuitMessage's message was among them.
    virtual bool ProcessMessages() = 0;
    virtual void PostQuitMessage(int exitCode) = 0;

    // How the program was asked to show its first window.
    int StartupShowCommand() const { return FStartupShowCommand; }
    void SetStartupShowCommand(int showCommand) { FStartupShowCommand = showCommand; }

    // A modal box under caption; with a hook installed the hook answers instead.
    int MessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags);
    void SetMessageBoxHook(TMessageBoxMethod hook) { FMessageBoxHook = hook; }

    // Called inside the catch block of every entry from the toolkit into framework code,
    // so that no exception unwinds through the toolkit; without a handler the error is
    // dropped.
    void SetExceptionHandler(TMethod<void()> handler) { FExceptionHandler = handler; }

protected:
    virtual int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags) = 0;
    // Delivers message to windowProc inside the guard.
    void Deliver(TWndMethod windowProc, TMessage& message) noexcept;

private:
    // No launcher on this desktop hands the program a show command.
    int FStartupShowCommand = SW_SHOWDEFAULT;
    TMessageBoxMethod FMessageBoxHook;
    TMethod<void()> FExceptionHandler;
};

// The backend linked into the program; it needs the toolkit started (InitWindowSystem).
TWindowSystem& WindowSystem();
// Starts the toolkit for the process unless something already has; the program takes
// no command line, so none is handed on.
void InitWindowSystem();
// Stops the toolkit that InitWindowSystem started, once every window is gone.
void DoneWindowSystem();
