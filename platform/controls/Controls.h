#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Message.h"
#include "platform/classes/Set.h"
#include "platform/controls/Messages.h"
#include "platform/winsys/WinSys.h"

#include <optional>
#include <string>

class TWinControl;

// number * numerator / denominator in 64 bits, rounded to the nearest, halves away from zero.
int MulDiv(int number, int numerator, int denominator);

enum class TControlStateItem { csLButtonDown, csCreating };
using TControlState = TSet<TControlStateItem>;

// A control: something on a window, with a parent, bounds, visibility and a caption.
// Every message it gets passes through WindowProc, which is WndProc until replaced.
class TControl : public TComponent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;

    int Left() const { return FLeft; }
    void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
    int Top() const { return FTop; }
    void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
    int Width() const { return FWidth; }
    void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Visible, with every parent up to the top-level window visible too.
    bool Showing() const;

    // Caption and Text are one text: a button's or window's caption, an edit's content.
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& caption) { SetText(caption); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);

    TWndMethod WindowProc() const { return FWindowProc; }
    void SetWindowProc(TWndMethod windowProc) { FWindowProc = windowProc; }
    // A message record with result 0, handed at once to the installed WindowProc.
    LRESULT Perform(std::uint32_t msg, WPARAM wParam, LPARAM lParam);

    TNotifyEvent OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent onClick) { FOnClick = onClick; }
    virtual void Click();

    TControlState ControlState() const { return FControlState; }

    // The one dispatch point: each message number goes to its handler below, which a
    // derived class overrides; what has no handler goes to DefaultHandler.
    virtual void WndProc(TMessage& message);

protected:
    // Scales the bounds by multiplier / divisor. The edges are scaled, each rounded, and
    // the size taken between them, so that controls that met still meet.
    virtual void ChangeScale(int multiplier, int divisor);

    // Where a message nobody handled ends: the system's own processing for a control
    // with a system window, nothing otherwise.
    virtual void DefaultHandler(TMessage& message);
    // A press marks the control as pressed until the release.
    virtual void WMLButtonDown(TMessage& message);
    virtual void WMLButtonDblClk(TMessage& message);
    virtual void WMRButtonDown(TMessage& message);
    virtual void WMLButtonUp(TMessage& message);
    virtual void WMRButtonUp(TMessage& message);
    // The system window that shows the control (its own, or its presentation on its
    // parent's), while there is one: the changes below pass the new state on to it.
    virtual HWND SystemWindow() const { return nullptr; }
    // The text is already stored when these run.
    virtual void TextChanged();
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void BoundsChanged();
    // The announcement that the control's content changed: CM_CHANGED, to itself.
    void Changed();

    void IncludeControlState(TControlStateItem item) { FControlState.Include(item); }
    void ExcludeControlState(TControlStateItem item) { FControlState.Exclude(item); }
    // The stored text, changed without telling anybody: for a text the system changed.
    void StoreText(const std::string& text) { FText = text; }

    // What the parent asks of a child as the parent's window comes and goes; each kind of
    // control answers for itself. The control has just joined the parent's children.
    virtual void JoinedParent() {}
    // The control is about to leave the parent's children.
    virtual void LeavingParent() {}
    // The parent's system window was created: the child makes what shows it there.
    virtual void ParentWindowCreated() {}
    // The parent's window-controls that exist have their system windows now, so that
    // the control can refer to them.
    virtual void SiblingsCreated() {}
    // Its own system window, or a parent's, is about to go: the control keeps what only
    // the system holds (a window's text).
    virtual void KeepSystemState() {}
    // The system destroyed its window, or a parent's with the children's.
    virtual void SystemWindowGone() {}

private:
    friend class TWinControl;
    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    std::string FText;
    TWndMethod FWindowProc;
    TNotifyEvent FOnClick;
    TControlState FControlState;
};

// A control without a system window of its own: its parent presents it, it gets no
// messages from the system and never takes the focus.
class TGraphicControl : public TControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    // The passive picture of the control on its parent's window, once the parent has one
    // and the control's kind has a picture.
    HWND Presentation() const { return FPresentation; }
    void CreatePresentation();
    void DestroyPresentation();

protected:
    // The kind of the presentation; none for a control that shows nothing of its own.
    virtual std::optional<TWindowKind> PresentationKind() const { return std::nullopt; }
    // The presentation exists and shows the control's state.
    virtual void PresentationCreated() {}
    HWND SystemWindow() const override { return FPresentation; }
    void JoinedParent() override;
    void LeavingParent() override { DestroyPresentation(); }
    void ParentWindowCreated() override { CreatePresentation(); }
    void SystemWindowGone() override { FPresentation = nullptr; }

private:
    friend class TWinControl;
    void UpdatePresentation();
    HWND FPresentation = nullptr;
};
