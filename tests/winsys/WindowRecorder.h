#pragma once

#include "platform/winsys/WinMessages.h"
#include "platform/winsys/WinSys.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A window procedure that records what reaches it and decides what goes on to the
// backend's own processing.
struct TRecorder {
    std::string Name;
    std::vector<std::string>* Log = nullptr;
    HWND Window = nullptr;
    bool Default = true;
    bool TakeDialogKeys = false;
    std::uint32_t Throw = 0;
    // On this message the window procedure destroys Doomed, and records what Look sees
    // right after.
    std::uint32_t DestroyOn = 0;
    HWND Doomed = nullptr;
    std::function<std::string()> Look = {};

    void Proc(TMessage& message)
    {
        Log->push_back(Name + " " + std::to_string(message.Msg));
        if (message.Msg == Throw)
            throw std::runtime_error("from " + Name);
        if (message.Msg == DestroyOn && DestroyOn != 0) {
            WindowSystem().DestroyWindow(Doomed);
            Log->push_back(Name + " " + Look());
        }
        if (message.Msg == CN_KEYDOWN) {
            message.Result = TakeDialogKeys ? 1 : 0;
            return;
        }
        if (Default && Window != nullptr)
            WindowSystem().DefWindowProc(Window, message);
    }
};

inline std::string Msg(const char* name, std::uint32_t msg)
{
    return std::string(name) + " " + std::to_string(msg);
}

class WindowRecorderTest : public testing::Test {
protected:
    HWND Create(TWindowKind kind, HWND parent, TRecorder& recorder)
    {
        recorder.Log = &Log;
        HWND window = WindowSystem().CreateWindow(kind, parent, Method<&TRecorder::Proc>(&recorder));
        recorder.Window = window;
        return window;
    }
    void TearDown() override
    {
        if (Form != nullptr)
            WindowSystem().DestroyWindow(Form);
    }
    // A shown, active form with one edit in it.
    void MakeForm()
    {
        Form = Create(TWindowKind::Form, nullptr, FormProc);
        Edit = Create(TWindowKind::Edit, Form, EditProc);
        WindowSystem().MoveWindow(Edit, 10, 10, 100, 20);
        WindowSystem().ShowWindow(Edit, SW_SHOWNOACTIVATE);
        WindowSystem().ShowWindow(Form, SW_SHOWNORMAL);
        Log.clear();
    }

    std::vector<std::string> Log;
    TRecorder FormProc{"form"};
    TRecorder EditProc{"edit"};
    TRecorder ChildProc{"child"};
    HWND Form = nullptr;
    HWND Edit = nullptr;
};

// A shown form with an edit holding the focus, whose window procedure takes every key at
// the dialog-key step and records it with the modifiers held; the modifier keys pass.
class DialogKeysFixture : public WindowRecorderTest {
protected:
    void SetUp() override
    {
        Form = Create(TWindowKind::Form, nullptr, FormProc);
        Edit = WindowSystem().CreateWindow(TWindowKind::Edit, Form, Method<&DialogKeysFixture::Take>(this));
        WindowSystem().ShowWindow(Form, SW_SHOWNORMAL);
        WindowSystem().SetFocus(Edit);
    }
    void Take(TMessage& message)
    {
        const bool modifier = message.WParam == VK_SHIFT || message.WParam == VK_CONTROL || message.WParam == VK_MENU;
        if (message.Msg == CN_KEYDOWN && !modifier) {
            Seen.emplace_back(message.WParam, message.LParam);
            message.Result = 1;
        }
    }

    std::vector<std::pair<WPARAM, LPARAM>> Seen;
};

// How a message reaches the edit: the focus given to it or taken from it by code, a key
// typed into it, a click on it.
enum class TDelivery { FocusIn, FocusOut, Key, Click };

struct TDestroyCase {
    std::uint32_t Msg;
    TDelivery Delivery;
};

inline void PrintTo(const TDestroyCase& sample, std::ostream* out)
{
    *out << "message " << sample.Msg << " delivery " << static_cast<int>(sample.Delivery);
}

inline constexpr std::array DestroyCases{
    TDestroyCase{WM_SETFOCUS, TDelivery::FocusIn},      TDestroyCase{WM_KILLFOCUS, TDelivery::FocusOut},
    TDestroyCase{CN_KEYDOWN, TDelivery::Key},           TDestroyCase{WM_KEYDOWN, TDelivery::Key},
    TDestroyCase{CN_COMMAND, TDelivery::Key},           TDestroyCase{WM_KEYUP, TDelivery::Key},
    TDestroyCase{WM_LBUTTONDOWN, TDelivery::Click},     TDestroyCase{WM_SETFOCUS, TDelivery::Click},
    TDestroyCase{WM_LBUTTONUP, TDelivery::Click}};

// The edit is destroyed from its own window procedure while a message reaches it; a
// second edit, Other, stays.
class DestroyedInDeliveryFixture : public WindowRecorderTest, public testing::WithParamInterface<TDestroyCase> {
protected:
    void SetUp() override
    {
        MakeForm();
        Other = Create(TWindowKind::Edit, Form, ChildProc);
        WindowSystem().MoveWindow(Other, 10, 40, 100, 20);
        WindowSystem().ShowWindow(Other, SW_SHOWNOACTIVATE);
        const TDelivery delivery = GetParam().Delivery;
        WindowSystem().SetFocus(delivery == TDelivery::FocusIn || delivery == TDelivery::Click ? Other : Edit);
        Log.clear();
        EditProc.DestroyOn = GetParam().Msg;
        EditProc.Doomed = Edit;
    }
    void Deliver()
    {
        switch (GetParam().Delivery) {
        case TDelivery::FocusIn:
            WindowSystem().SetFocus(Edit);
            break;
        case TDelivery::FocusOut:
            WindowSystem().SetFocus(Other);
            break;
        case TDelivery::Key:
            KeyClick('5');
            break;
        case TDelivery::Click:
            MouseClick(Edit, 5, 5);
            break;
        }
    }

    HWND Other = nullptr;
};
