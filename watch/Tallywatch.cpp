#include "watch/Tallywatch.h"

#include "numtext/NumText.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Messages.h"
#include "platform/controls/WinControl.h"

#include <algorithm>

namespace {

// The two notifications carry the control concerned in LParam.
TObject* ObjectOf(LPARAM lParam)
{
    return reinterpret_cast<TObject*>(lParam);
}

}

const TClass TTallywatch::Class{{
    .Name = "TTallywatch",
    .Parent = &TComponent::Class,
    .Create = Construct<TTallywatch>,
    .Properties = {
        Published<&TTallywatch::OnCatchEvent, &TTallywatch::SetOnCatchEvent>("OnCatchEvent"),
        Published<&TTallywatch::Controls>("Controls"),
    },
}};

TTallywatch::TTallywatch(TComponent* owner) : TComponent(owner)
{
    if (owner == nullptr)
        throw EComponentError("A TTallywatch needs an owner window");
    OwnerWindow = As<TScrollingWinControl>(owner);
    FControls = std::make_unique<TControls>(this);
    HookOwner(owner);
}

TTallywatch::~TTallywatch()
{
    if (SavedWindowProc)
        UnhookOwner();
    // Leaving the owner here, not in the base destructor, lets the owner's last removal
    // notice reach this class's Notification while the list still stands; the notice
    // tells of a component being destroyed, as the base destructor's would.
    Destroying();
    if (Owner() != nullptr)
        Owner()->RemoveComponent(this);
    FControls.reset();
}

void TTallywatch::HookOwner(TComponent* owner)
{
    if (owner->ComponentState().Contains(TComponentStateItem::csDesigning))
        return;
    SavedWindowProc = OwnerWindow->WindowProc();
    OwnerWindow->SetWindowProc(Method<&TTallywatch::WatchWindowProc>(this));
    Hooked.push_back(this);
}

// A procedure installed after this one keeps a reference to it: hand that procedure's
// watch what this one saved, so that the chain stays whole without this component. A
// procedure of unknown origin is dropped instead, as the window's own comes back.
void TTallywatch::UnhookOwner()
{
    const TWndMethod own = Method<&TTallywatch::WatchWindowProc>(this);
    if (OwnerWindow->WindowProc() != own) {
        const std::vector<TTallywatch*> later(std::ranges::find(Hooked, this) + 1, Hooked.end());
        for (TTallywatch* watch : later)
            if (watch->OwnerWindow == OwnerWindow && watch->SavedWindowProc == own) {
                watch->SavedWindowProc = SavedWindowProc;
                LeaveChain();
                return;
            }
        // The watches hooked after this one go with the dropped procedures; none of them
        // may put back a procedure that still calls this one.
        for (TTallywatch* watch : later)
            if (watch->OwnerWindow == OwnerWindow)
                watch->LeaveChain();
    }
    OwnerWindow->SetWindowProc(SavedWindowProc);
    LeaveChain();
}

void TTallywatch::LeaveChain()
{
    std::erase(Hooked, this);
    SavedWindowProc = {};
}

// The window went before this watch, which had left it: its chain went with it.
void TTallywatch::WindowDestroyed(TComponent*)
{
    if (SavedWindowProc)
        LeaveChain();
    OwnerWindow = nullptr;
}

void TTallywatch::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    if (component == this && SavedWindowProc)
        FWindowListener.Listen(OwnerWindow);
    if (FControls == nullptr)
        return;
    FControls->Remove(component);
    // A second entry for the same control would outlive it.
    if (component->ComponentState().Contains(TComponentStateItem::csDestroying))
        FControls->Forget(component);
}

// Every message the window gets passes here: all but the two notices the watch looks at
// go on to the saved procedure as a jump and nothing more.
void TTallywatch::WatchWindowProc(TMessage& message)
{
    if (message.Msg != CM_FOCUSCHANGED && message.Msg != CM_CHANGED)
        return SavedWindowProc(message);
    WatchNotice(message);
}

// The window handles the message first; the handler gets its own copy of the record, as
// the window's handling left it. FocusInside moves before the handler runs, so that the
// handler and any notification it causes see the new value.
void TTallywatch::WatchNotice(TMessage& message)
{
    SavedWindowProc(message);
    bool fire = false;
    switch (message.Msg) {
    case CM_FOCUSCHANGED: {
        const bool watched = FControls->IsWatched(dynamic_cast<TComponent*>(ObjectOf(message.LParam)));
        fire = watched || FocusInside;
        FocusInside = watched;
        break;
    }
    case CM_CHANGED: {
        auto* control = dynamic_cast<TWinControl*>(ObjectOf(message.LParam));
        fire = control != nullptr && FControls->IsWatched(control) && !control->Focused();
        break;
    }
    default:
        return;
    }
    if (fire && FOnCatchEvent)
        FOnCatchEvent(this, message);
}

double TTallywatch::Fold(double start, double (*combine)(double, std::string_view), int& counted) const
{
    double running = start;
    counted = 0;
    const int count = FControls->Count();
    for (int i = 0; i < count; ++i) {
        const TWinControl* control = FControls->Items(i)->Control();
        if (control == nullptr || !IsPublishedProp(*control, "Text"))
            continue;
        ++counted;
        const std::string text = GetStrProp(*control, "Text");
        try {
            running = combine(running, text);
        } catch (const Exception&) {
            // What a user typed never makes an aggregate fail: the entry is passed over.
        }
    }
    return running;
}

double TTallywatch::Sum() const
{
    int counted = 0;
    return Fold(0.0, AddText, counted);
}

double TTallywatch::Average() const
{
    int counted = 0;
    const double total = Fold(0.0, AddText, counted);
    return counted == 0 ? 0.0 : total / counted;
}

double TTallywatch::Product() const
{
    int counted = 0;
    return FControls->Count() == 0 ? 0.0 : Fold(1.0, MultiplyText, counted);
}
