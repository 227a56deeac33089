#pragma once

#include "platform/winsys/Delivery.h"
#include "platform/winsys/WinSys.h"
#include "platform/winsys/win32/Win32Api.h"

#include <memory>
#include <unordered_map>

// The backend's side of one system window: the window procedure its messages go to, and
// the system message being delivered, whose class handling is the default.
struct TWin32Window {
    TWindowKind Kind = TWindowKind::Form;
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

protected:
    int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags) override;

private:
    // The live window that handle names; nullptr for any other handle.
    TWin32Window* Find(HWND handle);
    // Delivers message for the system's one; its class handling runs only if the
    // message's handling reaches DefWindowProc.
    std::intptr_t Dispatch(const Win32::Message& system, TMessage message);
    auto Delivering(HWND handle, const Win32::Message* system, std::uint32_t msg);
    void Notify(HWND window, TMessage message);
    // WM_SETFOCUS of a radio button, with the click an unchecked one reports.
    std::intptr_t ButtonFocus(const Win32::Message& system);
    // A message taken from the queue goes to its window; a key through KeyEvent.
    void QueuedMessage(const Win32::Message& message);
    void KeyEvent(const Win32::Message& message);

    // Node-based, so that a window's record stays where it is while others come and go.
    std::unordered_map<HWND, std::unique_ptr<TWin32Window>> FWindows;
    // The radio button receiving the focus, and whether the system reported its click.
    HWND FFocusedButton = nullptr;
    bool FButtonClickReported = false;
};
