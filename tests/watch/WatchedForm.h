#pragma once

#include "tests/support/TestForm.h"
#include "watch/Tallywatch.h"

#include <functional>
#include <string_view>
#include <vector>

// The test form with Edit1 to Edit3 watched by Tallywatch1, Edit4 and RadioGroup1
// unwatched, the labels controls without a window.
struct TWatchedForm : TTestForm {
    TWatchedForm();
    ~TWatchedForm();
    TWatchedForm(const TWatchedForm&) = delete;
    TWatchedForm& operator=(const TWatchedForm&) = delete;

    // Shows the form offscreen and makes it the active window, so that focus moves are real.
    void ShowAndActivate();

    TTallywatch* Tallywatch1;
};

void Watch(TTallywatch& watch, std::initializer_list<TWinControl*> controls);

// The record of every OnCatchEvent call.
struct TCatches {
    struct TCatch {
        TObject* Sender;
        TMessage Msg;
    };

    void Caught(TObject* Sender, TMessage msg)
    {
        List.push_back({Sender, msg});
        if (During)
            During(msg);
    }
    TOnTallywatch Handler() { return Method<&TCatches::Caught>(this); }

    std::vector<TCatch> List;
    // Runs inside the handler, after the call was recorded.
    std::function<void(const TMessage&)> During;
};

// A control reference as the two notifications carry it.
template <class T>
LPARAM ParamOf(T* object)
{
    return reinterpret_cast<LPARAM>(static_cast<TObject*>(object));
}
