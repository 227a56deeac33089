#pragma once

#include "platform/controls/WinControl.h"

// A single-line edit. Every change of its text is announced with the changed
// notification, before OnChange runs.
class TCustomEdit : public TWinControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TCustomEdit(TComponent* owner);

    // Whole text selected when the edit is entered other than by a mouse click.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

    void SelectAll();
    // The selection as byte offsets into Text(); 0 and 0 while the edit has no system window.
    int SelStart() const;
    void SetSelStart(int selStart);
    int SelLength() const;
    void SetSelLength(int selLength);

    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent onChange) { FOnChange = onChange; }

protected:
    TWindowKind WindowKind() const override { return TWindowKind::Edit; }
    void CreateWnd() override;
    virtual void Change();

    void WMGetDlgCode(TMessage& message) override;
    void CMEnter(TMessage& message) override;
    void CNCommand(TMessage& message) override;
    void CMTextChanged(TMessage& message) override;

private:
    bool FAutoSelect = true;
    bool FReadOnly = false;
    TNotifyEvent FOnChange;
};

class TEdit : public TCustomEdit {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TEdit(TComponent* owner);
};
