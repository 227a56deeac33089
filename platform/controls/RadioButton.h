#pragma once

#include "platform/controls/WinControl.h"

// A radio button: checking it clears its siblings, makes it the tab stop among them and
// announces the change; only the checked one of a parent is a tab stop.
class TRadioButton : public TWinControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return FChecked; }
    // Checking sends the changed notification, then runs Click; clearing sends nothing.
    void SetChecked(bool checked);

protected:
    TWindowKind WindowKind() const override { return TWindowKind::RadioButton; }
    void CreateWnd() override;

    void WMLButtonDown(TMessage& message) override;
    void WMLButtonDblClk(TMessage& message) override;
    void CNCommand(TMessage& message) override;

private:
    // Moves the focus here for a press; whether the button then has it.
    bool TakeFocusForPress();

    bool FChecked = false;
    // Set while a press moves the focus here: click reports meanwhile are dropped.
    bool FClicksDisabled = false;
};
