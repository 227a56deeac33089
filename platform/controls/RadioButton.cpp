/*
 * Keeps the radio buttons of one parent exclusive. The system's click reports and calls from code
 * both end in SetChecked, which updates the field, tab stop and window, clears the siblings and
 * then announces the change. Mouse presses go through TakeFocusForPress first, which holds back
 * click reports while the focus moves.
 */
#include "platform/controls/RadioButton.h"

#include "platform/classes/ScopeExit.h"
#include "platform/classes/TypInfo.h"

const TClass TRadioButton::Class{{
    .Name = "TRadioButton",
    .Parent = &TWinControl::Class,
    .Create = Construct<TRadioButton>,
    .Properties = {
        Published<&TRadioButton::Left, &TRadioButton::SetLeft>("Left"),
        Published<&TRadioButton::Top, &TRadioButton::SetTop>("Top"),
        Published<&TRadioButton::Width, &TRadioButton::SetWidth>("Width"),
        Published<&TRadioButton::Height, &TRadioButton::SetHeight>("Height"),
        Published<&TRadioButton::Caption, &TRadioButton::SetCaption>("Caption"),
        Published<&TRadioButton::Checked, &TRadioButton::SetChecked>("Checked"),
        Published<&TRadioButton::TabOrder, &TRadioButton::SetTabOrder>("TabOrder"),
        Published<&TRadioButton::OnClick, &TRadioButton::SetOnClick>("OnClick"),
    },
}};

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked == FChecked)
        return;
    FChecked = checked;
    SetTabStop(checked);
    if (HandleAllocated())
        WindowSystem().CheckButton(Handle(), checked);
    // Clearing ends here, so the calls made on siblings below neither loop back nor announce
    // anything.
    if (!checked)
        return;
    if (Parent() != nullptr)
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling != nullptr && sibling != this)
                sibling->SetChecked(false);
    // Sent after the siblings are cleared, so listeners find this button as the checked one.
    Changed();
    if (!FClicksDisabled)
        Click();
}

void TRadioButton::CreateWnd()
{
    TWinControl::CreateWnd();
    // SetChecked skips the window while there is none, so a state set earlier is passed on here.
    WindowSystem().CheckButton(Handle(), FChecked);
}

// A press first takes the focus; a press that could not take it goes no further.
void TRadioButton::WMLButtonDown(TMessage& message)
{
    if (TakeFocusForPress())
        TWinControl::WMLButtonDown(message);
}

void TRadioButton::WMLButtonDblClk(TMessage& message)
{
    if (TakeFocusForPress())
        TWinControl::WMLButtonDblClk(message);
}

bool TRadioButton::TakeFocusForPress()
{
    if (!Focused()) {
        FClicksDisabled = true;
        // Resets the flag even if moving the focus throws; otherwise later clicks would stay
        // ignored.
        const TScopeExit clicksEnabled([this] { FClicksDisabled = false; });
        WindowSystem().SetFocus(Handle());
    }
    // Asked afresh, since SetFocus may not have left the focus here.
    return Focused();
}

// The system's click report; a click on the checked button changes nothing.
void TRadioButton::CNCommand(TMessage& message)
{
    if (HiWord(message.WParam) == BN_CLICKED && !FClicksDisabled)
        SetChecked(true);
}
