#pragma once

#include "platform/winsys/qt/QtWindowSystem.h"

#include <QString>

#include <string_view>

// What the backend's files share about handles and texts.

// A live window held for one call into Qt on its widget: a delivery, while it lasts. Made
// from a handle lookup, so it holds nothing for a handle that names no window.
class TQtHold {
public:
    explicit TQtHold(TQtWindow* window) : FWindow(window)
    {
        if (FWindow != nullptr)
            ++FWindow->Deliveries;
    }
    ~TQtHold()
    {
        if (FWindow != nullptr)
            --FWindow->Deliveries;
    }
    TQtHold(const TQtHold&) = delete;
    TQtHold& operator=(const TQtHold&) = delete;

    explicit operator bool() const { return FWindow != nullptr; }
    TQtWindow* operator->() const { return FWindow; }
    QWidget* Widget() const { return FWindow->Widget(); }

private:
    TQtWindow* FWindow;
};

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives assistive tools the backend's own description of the window, where Qt's would
// misdescribe it.
void ExposeToAssistiveTools(TQtWindowSystem& system, TQtWindow& window);
// Tells assistive tools, once the events being handled are done, which widget of the
// active window has the focus: Qt says nothing of a focus given while it activates the
// window, nor of the focus already held when a screen reader connects.
void AnnounceFocus();
// From the toolkit's start to its end, the focus is announced whenever a screen reader
// starts listening.
void StartAnnouncingFocus();
void StopAnnouncingFocus();

// Makes window the active top-level window (nullptr: none). Where the compositor alone
// decides activation (Wayland), this only asks it for window, and the activation arrives
// later as the platform's activation event, if the compositor grants it.
void MakeActive(QWidget* window);
