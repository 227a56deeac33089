/*
 * Runs a form's life: creation and scaling when it is read from a stream, showing, focus, keyboard
 * navigation, closing and destruction. Focus is tracked in two fields: FActiveControl is the
 * control that should have the focus when the form is active, and FFocusedControl is the one last
 * announced as having it. Requests set the first and, on an active form, move the system focus;
 * SetFocusedControl then records the result and sends the exit and enter notices. Showing passes
 * through SetVisible, so the show command waits in FShowCommand until VisibleChanged uses it.
 */
#include "platform/controls/Forms.h"

#include "platform/classes/TypInfo.h"
#include "platform/controls/Application.h"

#include <algorithm>
#include <utility>

namespace {

bool Contains(const TControl* container, const TControl* control)
{
    // A control counts as containing itself. A null on either side gives false, which the focus
    // code relies on when nothing has the focus.
    for (const TControl* c = control; c != nullptr; c = c->Parent())
        if (c == container)
            return true;
    return false;
}

}

const TClass TScrollingWinControl::Class{{
    .Name = "TScrollingWinControl",
    .Parent = &TWinControl::Class,
}};

TScrollingWinControl::TScrollingWinControl(TComponent* owner) : TWinControl(owner) {}

const TEnumInfo& EnumInfo(TWindowState)
{
    // The argument's value is unused; its type alone selects this overload.
    static const TEnumInfo info{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
    return info;
}

const TClass TCustomForm::Class{{
    .Name = "TCustomForm",
    .Parent = &TScrollingWinControl::Class,
}};

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner)
{
    // Controls start out visible, but a form stays hidden until Show, so that creating its window
    // does not put it on the screen.
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    FFont->OnChange = Method<&TCustomForm::FontChanged>(this);
}

TCustomForm::~TCustomForm()
{
    // Marking the form first makes SetFocusedControl ignore the focus changes that hiding and
    // destroying the window set off.
    Destroying();
    if (HandleAllocated())
        WindowSystem().ShowWindow(Handle(), SW_HIDE);
    // Either creation order runs the handler here: marked and hidden, nothing destroyed yet.
    if (FOnDestroy)
        FOnDestroy(this);
    // The window goes while the controls still exist, then the controls, then whatever other
    // components the form owns.
    DestroyHandle();
    DestroyControls();
    DestroyComponents();
}

void TCustomForm::AfterConstruction()
{
    // OnCreate runs either here, after the constructor, or at the end of Loaded, depending on
    // FOldCreateOrder. The two conditions are opposites, so the handler does not run twice.
    if (!FOldCreateOrder && FOnCreate)
        FOnCreate(this);
}

void TCustomForm::ReadState(TReader& reader)
{
    // A form that stores no pixels per inch was made for the screen it is read on.
    FPixelsPerInch = 0;
    TScrollingWinControl::ReadState(reader);
    const int screen = WindowSystem().ScreenPixelsPerInch();
    // A form that stores its pixels per inch but is not scaled keeps both its sizes and the stored
    // number.
    if (FPixelsPerInch > 0 && !FScaled)
        return;
    // A form stored at 96 and read on a screen of 120 is scaled by 120 / 96, so a width of 320
    // becomes 400. The screen's number is recorded afterwards, since the sizes now match it.
    if (FPixelsPerInch > 0 && FPixelsPerInch != screen)
        ChangeScale(screen, FPixelsPerInch);
    FPixelsPerInch = screen;
}

void TCustomForm::ChangeScale(int multiplier, int divisor)
{
    // A negative height works too, as MulDiv rounds both signs alike: -11 at 120 / 96 becomes -14.
    FFont->SetHeight(MulDiv(FFont->Height(), multiplier, divisor));
    FTextHeight = MulDiv(FTextHeight, multiplier, divisor);
    ScaleControls(multiplier, divisor);
    // The form keeps its position on the screen, so its width and height are scaled directly and
    // not as distances between scaled edges.
    SetBounds(Left(), Top(), MulDiv(Width(), multiplier, divisor), MulDiv(Height(), multiplier, divisor));
}

void TCustomForm::Loaded()
{
    TScrollingWinControl::Loaded();
    if (FOldCreateOrder && FOnCreate)
        FOnCreate(this);
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == FActiveControl)
        return;
    // Checked before anything is stored, so a refused control leaves the active one unchanged.
    // Null is accepted and means no active control.
    if (control != nullptr && (control == this || !Contains(this, control) || !control->CanFocus()))
        throw EInvalidOperation(std::string(ErrorTexts::CannotFocus));
    FActiveControl = control;
    // An inactive form just remembers the choice, and WMActivate applies it later. Setting the
    // focus now could take it from another window.
    if (FActive)
        SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* control)
{
    if (!control->CanFocus() || !Contains(this, control))
        throw EInvalidOperation(std::string(ErrorTexts::CannotFocus));
    // The form itself takes the focus with no active control to hand it on to.
    FActiveControl = control == this ? nullptr : control;
    if (FActive)
        SetWindowFocus();
}

void TCustomForm::SetWindowFocus()
{
    // CanFocus is asked again because the control may have been hidden or disabled since it was
    // chosen.
    if (FActiveControl != nullptr && FActiveControl->CanFocus())
        WindowSystem().SetFocus(FActiveControl->Handle());
    else
        WindowSystem().SetFocus(Handle());
}

void TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (ComponentState().Contains(TComponentStateItem::csDestroying) || control == FFocusedControl)
        return;
    TWinControl* previous = FFocusedControl;
    FFocusedControl = control;
    // Keeps the wanted control in line with the real focus, however the focus got there, so the
    // next activation returns to it.
    FActiveControl = control == this ? nullptr : control;

    // The containers the focus left, innermost first, then those it entered, outermost first.
    // Both are known before the first notice, since an exit handler may destroy the control
    // it is told about. A notice whose handler moved the focus on has had that move
    // announced already: this one is over.
    std::vector<TWinControl*> exited;
    // The walk stops at the first container that also holds the new control. When the focus moves
    // between two edits on one panel, the edits get an exit and an enter notice and the panel gets
    // none.
    for (TWinControl* c = previous; c != nullptr && c != this && !Contains(c, control); c = c->Parent())
        exited.push_back(c);
    std::vector<TWinControl*> entered;
    for (TWinControl* c = control; c != nullptr && c != this && !Contains(c, previous); c = c->Parent())
        entered.push_back(c);
    for (TWinControl* c : exited) {
        c->Perform(CM_EXIT, 0, 0);
        if (FFocusedControl != control)
            return;
    }
    for (auto c = entered.rbegin(); c != entered.rend(); ++c) {
        (*c)->Perform(CM_ENTER, 0, 0);
        if (FFocusedControl != control)
            return;
    }

    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TCustomForm::DefocusControl(TWinControl* control)
{
    // Covers a container as well as the control itself: when a panel goes, a focused edit on it
    // must not stay behind as a dangling pointer. No exit notice is sent.
    if (Contains(control, FActiveControl))
        FActiveControl = nullptr;
    if (Contains(control, FFocusedControl))
        FFocusedControl = nullptr;
}

void TCustomForm::Show(int showCommand)
{
    if (Visible()) {
        // SetVisible would return early on a visible form, so the command goes straight to the
        // window.
        WindowSystem().ShowWindow(Handle(), showCommand);
        return;
    }
    FShowCommand = showCommand;
    SetVisible(true);
}

void TCustomForm::Close()
{
    if (!CloseQuery())
        return;
    // Closing the main form ends the program by posting the quit message. Any other form is hidden
    // and not destroyed, so it can be shown again.
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

bool TCustomForm::CloseQuery()
{
    // The form may close unless a handler sets this to false.
    bool canClose = true;
    if (FOnCloseQuery)
        FOnCloseQuery(this, canClose);
    return canClose;
}

TWindowState TCustomForm::WindowState() const
{
    if (!HandleAllocated())
        return TWindowState::wsNormal;
    // The state is read from the window and not from a field, so it is right even after the user
    // minimised the form. The cast is needed because Handle is not const.
    auto* self = const_cast<TCustomForm*>(this);
    if (WindowSystem().IsIconic(self->Handle()))
        return TWindowState::wsMinimized;
    if (WindowSystem().IsZoomed(self->Handle()))
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TCustomForm::SetWindowState(TWindowState state)
{
    if (state == WindowState())
        return;
    switch (state) {
    case TWindowState::wsNormal:
        WindowSystem().ShowWindow(Handle(), SW_RESTORE);
        break;
    case TWindowState::wsMinimized:
        WindowSystem().ShowWindow(Handle(), SW_MINIMIZE);
        break;
    case TWindowState::wsMaximized:
        WindowSystem().ShowWindow(Handle(), SW_SHOWMAXIMIZED);
        break;
    }
}

void TCustomForm::CreateWnd()
{
    TScrollingWinControl::CreateWnd();
    // FontChanged does nothing while there is no window, so a font set earlier is applied here.
    FontChanged(FFont.get());
}

void TCustomForm::VisibleChanged()
{
    if (Visible()) {
        // The exchange uses the command from Show once, so a later SetVisible(true) shows the form
        // normally again.
        WindowSystem().ShowWindow(Handle(), std::exchange(FShowCommand, SW_SHOWNORMAL));
    } else if (HandleAllocated())
        WindowSystem().ShowWindow(Handle(), SW_HIDE);
}

void TCustomForm::FontChanged(TObject*)
{
    if (!HandleAllocated())
        return;
    WindowSystem().SetWindowFont(Handle(), FFont->Name(), FFont->Height(), FFont->Style().Contains(TFontStyle::fsBold),
                                 FFont->Style().Contains(TFontStyle::fsItalic));
}

void TCustomForm::WMActivate(TMessage& message)
{
    DefaultHandler(message);
    // Set before the focus moves, so that handlers run by the move find the form active.
    // Deactivation leaves FActiveControl alone.
    FActive = message.WParam != WA_INACTIVE;
    if (!FActive)
        return;
    // The first activation hands the focus to the first tab stop; later ones give it back
    // to the control that had it.
    if (FActiveControl == nullptr && FFocusedControl == nullptr)
        FActiveControl = FindNextControl(nullptr, true, true);
    SetWindowFocus();
}

void TCustomForm::WMSetFocus(TMessage& message)
{
    DefaultHandler(message);
    // The form's window passes the focus on if it can; otherwise the form itself is recorded as
    // focused.
    if (FActiveControl != nullptr && FActiveControl->CanFocus())
        WindowSystem().SetFocus(FActiveControl->Handle());
    else
        SetFocusedControl(this);
}

void TCustomForm::WMClose(TMessage&)
{
    Close();
}

void TCustomForm::CMDialogKey(TMessage& message)
{
    const bool shift = (message.LParam & KEY_SHIFT) != 0;
    switch (message.WParam) {
    case VK_TAB:
        // Tab with Ctrl or Alt is left unhandled: Result is not set. A Result of 1 marks the key
        // as used.
        if ((message.LParam & (KEY_CTRL | KEY_ALT)) != 0)
            return;
        SelectNext(FActiveControl, !shift, true);
        message.Result = 1;
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // Arrow keys move among the controls of the active control's own parent, whereas Tab goes
        // through the whole form. With no active control the key stays unhandled.
        if (FActiveControl != nullptr && FActiveControl->Parent() != nullptr) {
            FActiveControl->Parent()->SelectNext(FActiveControl, message.WParam == VK_RIGHT || message.WParam == VK_DOWN, false);
            message.Result = 1;
        }
        return;
    default:
        TScrollingWinControl::CMDialogKey(message);
    }
}

// Font is published without a setter, as its own properties are streamed under dotted names.
const TClass TForm::Class{{
    .Name = "TForm",
    .Parent = &TCustomForm::Class,
    .Create = Construct<TForm>,
    .Properties = {
        Published<&TForm::Left, &TForm::SetLeft>("Left"),
        Published<&TForm::Top, &TForm::SetTop>("Top"),
        Published<&TForm::Width, &TForm::SetWidth>("Width"),
        Published<&TForm::Height, &TForm::SetHeight>("Height"),
        Published<&TForm::Caption, &TForm::SetCaption>("Caption"),
        Published<&TForm::Color, &TForm::SetColor>("Color"),
        Published<&TForm::Font>("Font"),
        Published<&TForm::OldCreateOrder, &TForm::SetOldCreateOrder>("OldCreateOrder"),
        Published<&TForm::PixelsPerInch, &TForm::SetPixelsPerInch>("PixelsPerInch"),
        Published<&TForm::Scaled, &TForm::SetScaled>("Scaled"),
        Published<&TForm::TextHeight, &TForm::SetTextHeight>("TextHeight"),
        Published<&TForm::OnCreate, &TForm::SetOnCreate>("OnCreate"),
        Published<&TForm::OnDestroy, &TForm::SetOnDestroy>("OnDestroy"),
        Published<&TForm::OnCloseQuery, &TForm::SetOnCloseQuery>("OnCloseQuery"),
    },
}};

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}

TCustomForm* GetParentForm(TControl* control)
{
    // Climbs to the topmost parent, not the nearest form, so a control on a form placed inside
    // another gets the outer one. The answer is null for a null control or when the top is no
    // form.
    TControl* top = control;
    while (top != nullptr && top->Parent() != nullptr)
        top = top->Parent();
    return dynamic_cast<TCustomForm*>(top);
}
