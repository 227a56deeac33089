#pragma once

#include "platform/controls/Application.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Label.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/RadioGroup.h"
#include "tests/support/InputDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The calculator-like test form, the application's main form, its items named after
// their captions ("ItemSUM"), shown and activated, with a recording window procedure in
// front of the form's.
class ShownFormFixture : public testing::Test, protected TTestForm {
protected:
    ShownFormFixture();
    void SetUp() override;
    void TearDown() override;

    // What reached the form's window procedure: "focus Edit2", "changed RadioGroup1".
    std::vector<std::string> Notices() const { return FNotices; }
    std::vector<std::string> TakeNotices();
    std::vector<std::uint32_t> Messages() const { return FMessages; }

    // Input as a user makes it: keys to the window that holds the keyboard focus, mouse
    // buttons inside a control's top left corner.
    void Key(WPARAM key, LPARAM modifiers = 0) { KeyClick(key, modifiers); }
    void Type(const char* text) { TypeText(text); }
    void Click(TWinControl* control, TMouseButton button = TMouseButton::Left);
    void Press(TWinControl* control);
    void Release(TWinControl* control, int x, int y);
    // The name of the control that holds the system focus; "" for none.
    std::string FocusName() const;
    // Records CM_ENTER and CM_EXIT of control among the notices: "enter Edit2".
    void Trace(TWinControl* control);
    // The calculator's handler: records "click <ItemIndex>", then focuses Edit1.
    void RadioGroup1Click(TObject* sender);

    TMessageBoxRecorder Boxes;
    TWndMethod SavedWindowProc;

private:
    struct TTracer {
        TWinControl* Control;
        TWndMethod Saved;
        std::vector<std::string>* Log;
        void Proc(TMessage& message);
    };
    void Record(TMessage& message);
    std::vector<std::unique_ptr<TTracer>> FTracers;

    std::vector<std::string> FNotices;
    std::vector<std::uint32_t> FMessages;
};
