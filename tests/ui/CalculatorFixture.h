#pragma once

#include "platform/controls/Application.h"
#include "platform/controls/RadioButton.h"
#include "tests/support/InputDriver.h"
#include "tests/support/LocaleEnvironment.h"
#include "tests/support/MessageBoxRecorder.h"
#include "ui/Unit1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The calculator as the program starts it (the run-time start-up, Application->CreateForm
// from the embedded form), with a recording window procedure in front of Tallywatch1's
// and every event counted on its way to TForm1's handler.
class CalculatorFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and activates it for the first time, as Application->Run does.
    void Start();

    // What reached the window, in order: "focus Edit2", "changed RadioGroup1", and "event"
    // for each call of Tallywatch1CatchEvent.
    std::vector<std::string> Take();
    int Events() const;

    void Key(WPARAM key, LPARAM modifiers = 0) { KeyClick(key, modifiers); }
    void Type(const char* text) { TypeText(text); }
    void Click(TWinControl* control);
    void ClickItem(int index);
    // The edits' texts, set as the user would: focus by click, select all, type.
    void Fill(const char* edit1, const char* edit2, const char* edit3);
    std::string FocusName() const;
    TRadioButton* Item(int index) const { return Form1->RadioGroup1->Buttons(index); }
    std::string Result() const { return Form1->Edit4->Text(); }

    // The window procedure that was installed when the recorder went in front of it.
    TWndMethod RecordedWindowProc() const { return FSavedWindowProc; }

    TMessageBoxRecorder Boxes;

private:
    void Record(TMessage& message);
    void CatchEvent(TObject* sender, TMessage msg);
    std::string NameOf(LPARAM control) const;

    // The expected numbers are written with "."; the run time reads the locale at start-up.
    TLocaleEnvironment FLocale{"C.UTF-8"};
    std::unique_ptr<TRunTime> FRunTime;
    TWndMethod FSavedWindowProc;
    std::vector<std::string> FLog;
};
