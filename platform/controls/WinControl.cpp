/*
 * Keeps the tree of window controls in step with the system's windows. A control's window is made
 * on demand, its parent's first, and a new window has its children's made in turn; before it goes,
 * text is saved, and afterwards the handles of the whole subtree are cleared. While a control has
 * a parent, the parent's tab list holds its Tab position; without one, FTabOrder does. Messages
 * from the system window pass through the installed WindowProc, and WndProc hands them to virtual
 * handlers or to TControl.
 */
#include "platform/controls/WinControl.h"

#include "platform/classes/Format.h"
#include "platform/classes/ScopeExit.h"
#include "platform/controls/Forms.h"

#include <algorithm>

using enum TControlStateItem;

const TClass TWinControl::Class{{
    .Name = "TWinControl",
    .Parent = &TControl::Class,
}};

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // The form lets go of the control first, while the window and the parent chain still exist. A
    // form is not asked to defocus itself.
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form != static_cast<TControl*>(this))
        form->DefocusControl(this);
    DestroyHandle();
    DestroyControls();
    if (Parent() != nullptr)
        Parent()->RemoveControl(this);
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        throw EListError(Format(ErrorTexts::ListIndexError, {index}));
    return FControls[static_cast<std::size_t>(index)];
}

void TWinControl::InsertControl(TControl* control)
{
    // The list and FParent are set before JoinedParent, which works through Parent().
    // RemoveControl goes the opposite way for the same reason.
    FControls.push_back(control);
    control->FParent = this;
    control->JoinedParent();
}

void TWinControl::RemoveControl(TControl* control)
{
    control->LeavingParent();
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    control->FParent = nullptr;
}

void TWinControl::JoinedParent()
{
    auto& list = Parent()->FTabList;
    // A negative FTabOrder appends; a remembered one is capped at the list's size, so 5 among two
    // controls becomes 2, the end.
    auto position = FTabOrder < 0 ? list.size() : std::min<std::size_t>(static_cast<std::size_t>(FTabOrder), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), this);
    FTabOrder = -1;
    // A parent with a window has already run CreateChildHandles, so a late child makes its own
    // window here. Otherwise it waits for the parent's.
    if (Parent()->FHandle != nullptr) {
        HandleNeeded();
        Parent()->TellSiblingsCreated();
    }
}

void TWinControl::LeavingParent()
{
    // The position is read while the control is still in the list, so that JoinedParent can put it
    // back at the same place under its next parent.
    FTabOrder = TabOrder();
    DestroyHandle();
    auto& list = Parent()->FTabList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TWinControl::DestroyControls()
{
    // The loop ends because a child's destructor takes the child out of FControls through
    // RemoveControl; a child that stayed would be deleted twice.
    while (!FControls.empty())
        delete FControls.back();
}

HWND TWinControl::Handle()
{
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    // Also what stops the recursion: a parent creating its children's windows already has its
    // handle, so a child's call back to it returns here.
    if (FHandle != nullptr)
        return;
    if (Parent() != nullptr) {
        Parent()->HandleNeeded();
        // The parent's window creates its children's.
        if (FHandle != nullptr)
            return;
    }
    CreateWnd();
    CreateChildHandles();
}

void TWinControl::CreateWnd()
{
    // The state is cleared by the scope exit, so it also ends when window creation throws.
    IncludeControlState(csCreating);
    const TScopeExit creatingDone([this] { ExcludeControlState(csCreating); });
    HWND parent = Parent() != nullptr ? Parent()->FHandle : nullptr;
    FHandle = WindowSystem().CreateWindow(WindowKind(), parent, Method<&TWinControl::MainWndProc>(this));
    // Without its window the control cannot go on, nor can its children, which would ask
    // for it again and again.
    if (FHandle == nullptr)
        throw EOSError(std::string(ErrorTexts::WindowCreate));
    // The window gets its place, text and enabled state before it is shown, so it does not appear
    // half set up. A control without a parent is not shown here.
    WindowSystem().MoveWindow(FHandle, Left(), Top(), Width(), Height());
    WindowSystem().SetWindowText(FHandle, Text());
    WindowSystem().EnableWindow(FHandle, Enabled());
    WindowSystem().SetAccessibleName(FHandle, Name());
    if (Parent() != nullptr && Visible())
        WindowSystem().ShowWindow(FHandle, SW_SHOWNOACTIVATE);
}

void TWinControl::CreateChildHandles()
{
    // Two passes: SiblingsCreated runs after the loop has told every child to create its window,
    // so a control may rely on its siblings' there.
    for (TControl* control : FControls)
        control->ParentWindowCreated();
    TellSiblingsCreated();
}

void TWinControl::TellSiblingsCreated()
{
    for (TControl* control : FControls)
        control->SiblingsCreated();
}

void TWinControl::DestroyHandle()
{
    if (FHandle == nullptr)
        return;
    // The text lives in the window, so it is fetched before DestroyWindow. The handles are cleared
    // afterwards through the whole subtree, since the children's windows went too.
    KeepSystemState();
    WindowSystem().DestroyWindow(FHandle);
    SystemWindowGone();
}

void TWinControl::KeepSystemState()
{
    if (FHandle == nullptr)
        return;
    StoreText(WindowSystem().GetWindowText(FHandle));
    for (TControl* control : FControls)
        control->KeepSystemState();
}

void TWinControl::SystemWindowGone()
{
    FHandle = nullptr;
    for (TControl* control : FControls)
        control->SystemWindowGone();
}

void TWinControl::MainWndProc(TMessage& message)
{
    WindowProc()(message);
}

int TWinControl::TabOrder() const
{
    if (Parent() == nullptr)
        return FTabOrder;
    const auto& list = Parent()->FTabList;
    // A control that is not in the list gets the list's size.
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int tabOrder)
{
    if (Parent() == nullptr) {
        FTabOrder = tabOrder;
        return;
    }
    auto& list = Parent()->FTabList;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the control's own removal: with three controls two remain, so 7 becomes 2, the
    // last place. A negative value means first here, unlike in JoinedParent.
    auto position = std::clamp<std::ptrdiff_t>(tabOrder, 0, static_cast<std::ptrdiff_t>(list.size()));
    list.insert(list.begin() + position, this);
}

bool TWinControl::CanFocus() const
{
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    return FHandle != nullptr && WindowSystem().GetFocus() == FHandle;
}

void TWinControl::SetFocus()
{
    // With a form, the form decides and does the focusing; the check and the direct call below
    // serve a control that has none.
    if (TCustomForm* form = GetParentForm(this)) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus())
        throw EInvalidOperation(std::string(ErrorTexts::CannotFocus));
    WindowSystem().SetFocus(Handle());
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TWinControl* control : FTabList) {
        list.push_back(control);
        control->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const auto count = static_cast<std::ptrdiff_t>(list.size());
    auto found = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is chosen so that the first step wraps onto the
    // first entry going forward, or the last going back.
    std::ptrdiff_t start = found == list.end() ? (goForward ? count - 1 : 0) : found - list.begin();
    std::ptrdiff_t i = start;
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        // Adding count - 1 steps back without a negative remainder: with four entries, 0 leads to
        // (0 + 3) % 4 = 3. After count steps each entry has been tried once, the start last.
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[static_cast<std::size_t>(i)];
        if (candidate != current && candidate->CanFocus() && (!checkTabStop || candidate->TabStop()))
            return candidate;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop))
        next->SetFocus();
}

void TWinControl::ChangeScale(int multiplier, int divisor)
{
    ScaleControls(multiplier, divisor);
    TControl::ChangeScale(multiplier, divisor);
}

void TWinControl::ScaleControls(int multiplier, int divisor)
{
    for (TControl* control : FControls)
        control->ChangeScale(multiplier, divisor);
}

void TWinControl::Broadcast(TMessage& message)
{
    // Indexed, with the size read again each round, because a handler may change FControls and
    // invalidate iterators.
    for (std::size_t i = 0; i < FControls.size(); ++i) {
        FControls[i]->WindowProc()(message);
        if (message.Result != 0)
            return;
    }
}

void TWinControl::SetName(std::string_view name)
{
    TControl::SetName(name);
    if (FHandle != nullptr)
        WindowSystem().SetAccessibleName(FHandle, Name());
}

void TWinControl::WndProc(TMessage& message)
{
    // A message listed here reaches TControl::WndProc only if its handler passes it on.
    switch (message.Msg) {
    case WM_SETFOCUS:
        WMSetFocus(message);
        break;
    case WM_GETDLGCODE:
        WMGetDlgCode(message);
        break;
    case CN_KEYDOWN:
        CNKeyDown(message);
        break;
    case CM_CHANGED:
        CMChanged(message);
        break;
    case CM_FOCUSCHANGED:
        CMFocusChanged(message);
        break;
    case CM_ENTER:
        CMEnter(message);
        break;
    case CM_EXIT:
        CMExit(message);
        break;
    case CM_TEXTCHANGED:
        CMTextChanged(message);
        break;
    case CM_DIALOGKEY:
        CMDialogKey(message);
        break;
    case CN_COMMAND:
        CNCommand(message);
        break;
    case WM_ACTIVATE:
        WMActivate(message);
        break;
    case WM_CLOSE:
        WMClose(message);
        break;
    default:
        TControl::WndProc(message);
    }
}

void TWinControl::CMTextChanged(TMessage& message)
{
    DefaultHandler(message);
}

void TWinControl::CMDialogKey(TMessage& message)
{
    DefaultHandler(message);
}

void TWinControl::CNCommand(TMessage& message)
{
    DefaultHandler(message);
}

void TWinControl::WMActivate(TMessage& message)
{
    DefaultHandler(message);
}

void TWinControl::WMClose(TMessage& message)
{
    DefaultHandler(message);
}

void TWinControl::DefaultHandler(TMessage& message)
{
    // Without a window nothing happens, and Result stays as the caller set it.
    if (FHandle != nullptr)
        WindowSystem().DefWindowProc(FHandle, message);
}

void TWinControl::TextChanged()
{
    TControl::TextChanged();
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TWinControl::WMSetFocus(TMessage& message)
{
    DefaultHandler(message);
    if (TCustomForm* form = GetParentForm(this))
        form->SetFocusedControl(this);
}

void TWinControl::WMGetDlgCode(TMessage& message)
{
    // Asks for no keys, which leaves Tab and the arrows to the form in CNKeyDown; an override
    // returns DLGC_ bits to keep them.
    message.Result = 0;
}

void TWinControl::CNKeyDown(TMessage& message)
{
    const WPARAM key = message.WParam;
    // The control is asked first. If it answers DLGC_WANTARROWS alone, VK_LEFT stays with it while
    // VK_TAB still goes to the form.
    const LRESULT wanted = Perform(WM_GETDLGCODE, 0, 0);
    bool dialogKey = false;
    switch (key) {
    case VK_TAB:
        dialogKey = (wanted & DLGC_WANTTAB) == 0;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        dialogKey = (wanted & DLGC_WANTARROWS) == 0;
        break;
    default:
        break;
    }
    message.Result = 0;
    if (!dialogKey)
        return;
    // Result 1 tells the sender that the form used the key; 0 leaves it to the control.
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form->Perform(CM_DIALOGKEY, key, message.LParam) != 0)
        message.Result = 1;
}

void TWinControl::CMChanged(TMessage& message)
{
    // The same message object climbs from parent to parent, so a Result set on the way is seen by
    // the original sender.
    if (Parent() != nullptr)
        Parent()->WindowProc()(message);
}

void TWinControl::CMFocusChanged(TMessage& message)
{
    // Travels down the tree, the opposite way to CMChanged, and stops at the first child that sets
    // a result.
    Broadcast(message);
}

void TWinControl::CMEnter(TMessage&) {}
void TWinControl::CMExit(TMessage&) {}
