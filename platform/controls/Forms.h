#pragma once

#include "platform/controls/WinControl.h"
#include "platform/controls/Graphics.h"

#include <memory>

// The common base of windows whose client area may hold more than fits: forms.
class TScrollingWinControl : public TWinControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TScrollingWinControl(TComponent* owner);
};

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
const TEnumInfo& EnumInfo(TWindowState);

using TCloseQueryEvent = TMethod<void(TObject* Sender, bool& CanClose)>;

// A top-level window: it keeps track of which of its controls has the focus, moves the
// focus through its Tab list, and decides about its closing.
class TCustomForm : public TScrollingWinControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TCustomForm(TComponent* owner);
    // Marks itself and what it owns as being destroyed, hides the window, runs OnDestroy,
    // then destroys its system window (whose messages still pass through the installed
    // WindowProc), then its controls, the last first, then what it still owns.
    ~TCustomForm() override;

    // The control that has, or gets when the window is next activated, the focus.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // Moves the focus to control (the form itself: without an active control); raises
    // EInvalidOperation when it cannot take it.
    void FocusControl(TWinControl* control);
    // Told by a control of this window that received the system focus. Only a change of
    // the focused control is announced: exit notices from the old control up, enter
    // notices down to the new one, then CM_FOCUSCHANGED to the form itself.
    void SetFocusedControl(TWinControl* control);
    // Forgets control (about to go) as the active or focused control.
    void DefocusControl(TWinControl* control);
    bool Active() const { return FActive; }

    // Shows the window, as showCommand says when it is not yet visible.
    void Show(int showCommand = SW_SHOWNORMAL);
    void Hide() { SetVisible(false); }
    // Asks CloseQuery; the main form then terminates the application, staying as it is,
    // any other form hides.
    void Close();
    virtual bool CloseQuery();

    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    TFont* Font() const { return FFont.get(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool oldCreateOrder) { FOldCreateOrder = oldCreateOrder; }
    // The screen's pixels per inch the form was laid out for. A stored form read on a
    // screen of other pixels per inch is scaled to it when Scaled, and then says so.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool scaled) { FScaled = scaled; }
    // The height of a line of text in the form's font, as the form was designed.
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int textHeight) { FTextHeight = textHeight; }

    TNotifyEvent OnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent onCreate) { FOnCreate = onCreate; }
    TNotifyEvent OnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent onDestroy) { FOnDestroy = onDestroy; }
    TCloseQueryEvent OnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent onCloseQuery) { FOnCloseQuery = onCloseQuery; }

    // The end of construction: with OldCreateOrder false, OnCreate runs here, after the
    // whole constructor. Application->CreateForm calls it.
    void AfterConstruction();
    void ReadState(TReader& reader) override;
    void Loaded() override;

protected:
    TWindowKind WindowKind() const override { return TWindowKind::Form; }
    // The font and the text height too; the window keeps its place on the screen.
    void ChangeScale(int multiplier, int divisor) override;
    void CreateWnd() override;
    void VisibleChanged() override;

    void WMActivate(TMessage& message) override;
    void WMSetFocus(TMessage& message) override;
    void WMClose(TMessage& message) override;
    void CMDialogKey(TMessage& message) override;

private:
    void FontChanged(TObject* sender);
    void SetWindowFocus();

    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FActive = false;
    int FShowCommand = SW_SHOWNORMAL;
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    TColor FColor = clBtnFace;
    bool FOldCreateOrder = false;
    int FPixelsPerInch = 96;
    bool FScaled = true;
    int FTextHeight = 13;
    TNotifyEvent FOnCreate;
    TNotifyEvent FOnDestroy;
    TCloseQueryEvent FOnCloseQuery;
};

// The form class that stored forms derive from; it publishes what a stored form sets.
class TForm : public TCustomForm {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TForm(TComponent* owner);
};

// The form that control stands on; nullptr for a control outside any form.
TCustomForm* GetParentForm(TControl* control);
