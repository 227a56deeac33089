/*
 * Keeps an edit's stored text in step with its system window and announces each change. While the
 * window exists, a change comes back as an EN_CHANGE notification, from which CNCommand stores the
 * text and calls Change; without a window, CMTextChanged calls Change directly. The selection
 * lives in the window alone, so its setters do nothing before there is one, whereas the read-only
 * flag is stored and applied when the window is created.
 */
#include "platform/controls/Edit.h"

#include "platform/classes/TypInfo.h"

using enum TControlStateItem;

const TClass TCustomEdit::Class{{
    .Name = "TCustomEdit",
    .Parent = &TWinControl::Class,
}};

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    if (readOnly == FReadOnly)
        return;
    FReadOnly = readOnly;
    if (HandleAllocated())
        WindowSystem().SetReadOnly(Handle(), readOnly);
}

void TCustomEdit::SelectAll()
{
    if (HandleAllocated())
        WindowSystem().SetSelection(Handle(), 0, static_cast<int>(Text().size()));
}

int TCustomEdit::SelStart() const
{
    return HandleAllocated() ? WindowSystem().SelectionStart(const_cast<TCustomEdit*>(this)->Handle()) : 0;
}

void TCustomEdit::SetSelStart(int selStart)
{
    // Setting the start drops the selection, so set SelStart before SelLength: 2 and then 3
    // selects the bytes at offsets 2 to 4.
    if (HandleAllocated())
        WindowSystem().SetSelection(Handle(), selStart, 0);
}

int TCustomEdit::SelLength() const
{
    return HandleAllocated() ? WindowSystem().SelectionLength(const_cast<TCustomEdit*>(this)->Handle()) : 0;
}

void TCustomEdit::SetSelLength(int selLength)
{
    if (HandleAllocated())
        WindowSystem().SetSelection(Handle(), SelStart(), selLength);
}

void TCustomEdit::CreateWnd()
{
    TWinControl::CreateWnd();
    WindowSystem().SetReadOnly(Handle(), FReadOnly);
}

// The changed notification first, so that whoever watches the window sees the new text
// before the edit's own handler runs.
void TCustomEdit::Change()
{
    Changed();
    if (FOnChange)
        FOnChange(this);
}

void TCustomEdit::WMGetDlgCode(TMessage& message)
{
    // Claims the arrow keys and characters for the edit. Tab is not claimed, so it stays free for
    // moving between controls.
    message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TCustomEdit::CMEnter(TMessage& message)
{
    // A mouse press places the caret itself, and selecting everything would undo that.
    if (FAutoSelect && !ControlState().Contains(csLButtonDown))
        SelectAll();
    TWinControl::CMEnter(message);
}

void TCustomEdit::CNCommand(TMessage& message)
{
    if (HiWord(message.WParam) != EN_CHANGE)
        return;
    // StoreText rather than SetText: the window already holds this text, and setting it again
    // would send it back.
    StoreText(WindowSystem().GetWindowText(Handle()));
    // Text that arrives while the window is being created is stored but is no change to announce.
    if (!ControlState().Contains(csCreating))
        Change();
}

// A text set while there is no system window has nobody to report it: report it here.
void TCustomEdit::CMTextChanged(TMessage&)
{
    // With a window the report comes through CNCommand, and a second one here would run OnChange
    // twice.
    if (!HandleAllocated())
        Change();
}

// Adds what TCustomEdit's record lacks: a Create function and the published properties.
const TClass TEdit::Class{{
    .Name = "TEdit",
    .Parent = &TCustomEdit::Class,
    .Create = Construct<TEdit>,
    .Properties = {
        Published<&TEdit::Left, &TEdit::SetLeft>("Left"),
        Published<&TEdit::Top, &TEdit::SetTop>("Top"),
        Published<&TEdit::Width, &TEdit::SetWidth>("Width"),
        Published<&TEdit::Height, &TEdit::SetHeight>("Height"),
        Published<&TEdit::AutoSelect, &TEdit::SetAutoSelect>("AutoSelect"),
        Published<&TEdit::ReadOnly, &TEdit::SetReadOnly>("ReadOnly"),
        Published<&TEdit::TabOrder, &TEdit::SetTabOrder>("TabOrder"),
        Published<&TEdit::TabStop, &TEdit::SetTabStop>("TabStop"),
        Published<&TEdit::Text, &TEdit::SetText>("Text"),
        Published<&TEdit::OnChange, &TEdit::SetOnChange>("OnChange"),
    },
}};

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}
