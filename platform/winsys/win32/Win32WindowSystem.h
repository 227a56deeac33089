#pragma once

#include "platform/winsys/Delivery.h"
#include "platform/winsys/HandleTable.h"
#include "platform/winsys/WinSys.h"
#include "platform/winsys/win32/Win32Api.h"

#include <memory>
#include <unordered_map>

// The backend's side of one system window: the handle the framework knows it by, the
// window procedure its messages go to, and the system message being delivered, whose
// class handling is the default.
struct TWin32Window {
    TWindowKind Kind = TWindowKind::Form;
    HWND Handle = nullptr;
    Win32::Window System = nullptr;
    TWndMethod WindowProc;
    TDeliveryState<const Win32::Message> Delivery;
    bool Destroying = false;
};

class TWin32WindowSystem final : public TWindowSystem {
public:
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

    // Every message of a backend window comes through here.
    std::intptr_t SystemEvent(const Win32::Message& message) noexcept;
    // The live window that handle names, or that is the system window; nullptr for any
    // other handle or system window.
    TWin32Window* Find(HWND handle) const;
    TWin32Window* Find(Win32::Window system) const;

protected:
    int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags) override;

private:
    // The system window went: its handle names nothing from now on.
    void Forget(Win32::Window system);
    // Delivers message for the system's one; its class handling runs only if the
    // message's handling reaches DefWindowProc.
    std::intptr_t Dispatch(TWin32Window& window, const Win32::Message& system, TMessage message);
    void Notify(HWND window, TMessage message);
    // WM_SETFOCUS of a radio button, with the click an unchecked one reports.
    std::intptr_t ButtonFocus(TWin32Window& window, const Win32::Message& system);
    // A message taken from the queue goes to its window; a key through KeyEvent.
    void QueuedMessage(const Win32::Message& message);
    void KeyEvent(const Win32::Message& message);

    // The records of the live windows by their system windows, which the system may give
    // again once one is gone, and the handles the framework sees, which never come twice.
    std::unordered_map<Win32::Window, std::unique_ptr<TWin32Window>> FWindows;
    THandleTable<TWin32Window> FHandles;
    // The radio button receiving the focus, and whether the system reported its click.
    Win32::Window FFocusedButton = nullptr;
    bool FButtonClickReported = false;
};

// For tests and the backend: the system window of a window and the window of a system
// window; nullptr for one that is no live window of the backend.
Win32::Window SystemWindowOf(HWND window);
HWND HandleOf(Win32::Window window);
