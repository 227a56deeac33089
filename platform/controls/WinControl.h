#pragma once

#include "platform/controls/Controls.h"

#include <vector>

// A control with a system window: it holds children, takes the focus, and is the parent
// that every changed notification of its children passes through.
class TWinControl : public TControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TWinControl(TComponent* owner);
    // Destroys the system window with its children's, then the child controls, the last
    // first; a subclass whose overrides must still run does this in its own destructor.
    ~TWinControl() override;

    // Children in the order they were given this parent.
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const;

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    // The system destroys the children's system windows with their parent's.
    void DestroyHandle();

    // The position among the parent's window controls in Tab order.
    int TabOrder() const;
    void SetTabOrder(int tabOrder);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop) { FTabStop = tabStop; }

    // Showing and enabled, with every parent enabled.
    virtual bool CanFocus() const;
    // True exactly when the control has a system window that holds the system keyboard focus.
    bool Focused() const;
    // Raises EInvalidOperation ("Cannot focus a disabled or invisible window").
    virtual void SetFocus();

    // This control's window controls in Tab order, each followed at once by its own.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The next (or previous) entry after current in the Tab list that can take the
    // focus, wrapping; with checkTabStop only tab stops count. nullptr when none.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    // Scales the control and its children, positions and sizes, by multiplier / divisor.
    void ScaleBy(int multiplier, int divisor) { ChangeScale(multiplier, divisor); }

    // Hands message to every child's WindowProc, in order, until one sets a result.
    void Broadcast(TMessage& message);

    // The name is also what assistive tools call the control when nothing else names it.
    void SetName(std::string_view name) override;

    // Adds the window controls' messages to TControl's dispatch.
    void WndProc(TMessage& message) override;

protected:
    // The kind of system window; a plain window control is a container, and a form,
    // edit, button or group box picks its own.
    virtual TWindowKind WindowKind() const { return TWindowKind::Container; }
    // Creates the system window and gives it the control's state; subclasses that pass
    // more state down extend it and call the base first.
    virtual void CreateWnd();
    // The entry that the system window delivers to: whatever WindowProc is installed.
    void MainWndProc(TMessage& message);

    // The children first, so that a control that lays out its children when its size
    // changes (a radio group) has the last word.
    void ChangeScale(int multiplier, int divisor) override;
    void ScaleControls(int multiplier, int divisor);

    void DefaultHandler(TMessage& message) override;
    HWND SystemWindow() const override { return FHandle; }
    void TextChanged() override;

    virtual void WMSetFocus(TMessage& message);
    virtual void WMGetDlgCode(TMessage& message);
    virtual void WMActivate(TMessage& message);
    virtual void WMClose(TMessage& message);
    virtual void CNKeyDown(TMessage& message);
    virtual void CNCommand(TMessage& message);
    virtual void CMChanged(TMessage& message);
    virtual void CMFocusChanged(TMessage& message);
    virtual void CMEnter(TMessage& message);
    virtual void CMExit(TMessage& message);
    virtual void CMTextChanged(TMessage& message);
    virtual void CMDialogKey(TMessage& message);

    // For the children's own destruction, while the override that needs them still runs.
    void DestroyControls();

    void JoinedParent() override;
    void LeavingParent() override;
    void ParentWindowCreated() override { HandleNeeded(); }
    void KeepSystemState() override;
    void SystemWindowGone() override;

private:
    friend class TControl;
    friend class TGraphicControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void CreateChildHandles();
    void TellSiblingsCreated();

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    HWND FHandle = nullptr;
    int FTabOrder = -1;
    bool FTabStop = false;
};
