/*
 * Keeps the state of a control and passes its changes on to whatever system window shows it. A
 * setter returns early when nothing changes; otherwise it stores the value and then calls a
 * virtual notification, which reads the stored state and forwards it if SystemWindow has one.
 * Messages take another path: Perform hands them to the installed WindowProc, and WndProc sends
 * them to a handler or to DefaultHandler. A graphic control has no window of its own, so it
 * creates a presentation on its parent's window and brings it up to date with the state stored so
 * far.
 */
#include "platform/controls/Controls.h"

#include "platform/controls/WinControl.h"

#include <cstdint>

using enum TControlStateItem;

// ---- TControl

const TClass TControl::Class{{
    .Name = "TControl",
    .Parent = &TComponent::Class,
}};

TControl::TControl(TComponent* owner) : TComponent(owner), FWindowProc(Method<&TControl::WndProc>(this)) {}

TControl::~TControl()
{
    if (FParent != nullptr)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    // The old parent lets go before the new one takes the control, so it is never in two child
    // lists. A null parent just detaches it.
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    if (parent != nullptr)
        parent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* parent)
{
    SetParent(As<TWinControl>(parent));
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    BoundsChanged();
}

int MulDiv(int number, int numerator, int denominator)
{
    // Half the denominator is added in the direction of the quotient's sign, because integer
    // division cuts towards zero. For 5 * 3 / 2 that is (15 + 1) / 2 = 8, and for -5 * 3 / 2 it is
    // (-15 - 1) / 2 = -8. The denominator must not be 0, and the result has to fit an int.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t half = denominator / 2;
    return static_cast<int>((product < 0) != (denominator < 0) ? (product - half) / denominator
                                                                : (product + half) / denominator);
}

void TControl::ChangeScale(int multiplier, int divisor)
{
    // With 120 / 96, a control at Left 10 and Width 10 gets its left edge at 13 (from 12.5) and
    // its right edge at 25, so its width is 12. Scaling the width by itself would give 13 and
    // overlap a neighbour that started at 20 and now starts at 25.
    const int left = MulDiv(FLeft, multiplier, divisor);
    const int top = MulDiv(FTop, multiplier, divisor);
    SetBounds(left, top, MulDiv(FLeft + FWidth, multiplier, divisor) - left,
              MulDiv(FTop + FHeight, multiplier, divisor) - top);
}

void TControl::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    EnabledChanged();
}

bool TControl::Showing() const
{
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible())
            return false;
    return true;
}

void TControl::SetText(const std::string& text)
{
    if (text == FText)
        return;
    FText = text;
    TextChanged();
}

LRESULT TControl::Perform(std::uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    // Going through FWindowProc rather than WndProc lets a replaced window procedure see these
    // messages too.
    FWindowProc(message);
    return message.Result;
}

void TControl::Click()
{
    if (FOnClick)
        FOnClick(this);
}

void TControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        WMLButtonDown(message);
        break;
    case WM_LBUTTONDBLCLK:
        WMLButtonDblClk(message);
        break;
    case WM_RBUTTONDOWN:
        WMRButtonDown(message);
        break;
    case WM_LBUTTONUP:
        WMLButtonUp(message);
        break;
    case WM_RBUTTONUP:
        WMRButtonUp(message);
        break;
    default:
        DefaultHandler(message);
    }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::WMLButtonDown(TMessage& message)
{
    IncludeControlState(csLButtonDown);
    DefaultHandler(message);
}

void TControl::WMLButtonDblClk(TMessage& message)
{
    // The qualified call sets the pressed state without running a derived class's WMLButtonDown,
    // so a double click is not taken for a second press. The message keeps its number for
    // DefaultHandler. The right button shares the same state flag.
    TControl::WMLButtonDown(message);
}

void TControl::WMRButtonDown(TMessage& message)
{
    TControl::WMLButtonDown(message);
}

void TControl::WMLButtonUp(TMessage& message)
{
    ExcludeControlState(csLButtonDown);
    DefaultHandler(message);
}

void TControl::WMRButtonUp(TMessage& message)
{
    TControl::WMLButtonUp(message);
}

void TControl::TextChanged()
{
    if (HWND window = SystemWindow())
        WindowSystem().SetWindowText(window, Text());
}

void TControl::VisibleChanged()
{
    if (HWND window = SystemWindow())
        WindowSystem().ShowWindow(window, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void TControl::EnabledChanged()
{
    if (HWND window = SystemWindow())
        WindowSystem().EnableWindow(window, Enabled());
}

void TControl::BoundsChanged()
{
    if (HWND window = SystemWindow())
        WindowSystem().MoveWindow(window, Left(), Top(), Width(), Height());
}

void TControl::Changed()
{
    Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

// ---- TGraphicControl

const TClass TGraphicControl::Class{{
    .Name = "TGraphicControl",
    .Parent = &TControl::Class,
}};

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

TGraphicControl::~TGraphicControl()
{
    // This can't be left to ~TControl: by then virtual calls no longer reach this class, and
    // LeavingParent would be the empty version that leaves the presentation behind.
    if (Parent() != nullptr)
        Parent()->RemoveControl(this);
}

void TGraphicControl::JoinedParent()
{
    // Without a parent window there is nothing to draw on yet; ParentWindowCreated makes the
    // presentation later.
    if (Parent()->HandleAllocated())
        CreatePresentation();
}

void TGraphicControl::CreatePresentation()
{
    const std::optional<TWindowKind> kind = PresentationKind();
    if (FPresentation != nullptr || Parent() == nullptr || !kind)
        return;
    FPresentation = WindowSystem().CreateWindow(*kind, Parent()->Handle(), TWndMethod());
    UpdatePresentation();
    PresentationCreated();
}

void TGraphicControl::DestroyPresentation()
{
    if (FPresentation == nullptr)
        return;
    HWND presentation = FPresentation;
    // Cleared before the window goes, so that a change made meanwhile finds no system window to
    // pass its state to.
    FPresentation = nullptr;
    WindowSystem().DestroyWindow(presentation);
}

void TGraphicControl::UpdatePresentation()
{
    // The whole state, as each change of it passes it on.
    TControl::BoundsChanged();
    TControl::TextChanged();
    TControl::EnabledChanged();
    // Visibility comes last, so the picture appears with its place, text and enabled state already
    // set.
    TControl::VisibleChanged();
}

