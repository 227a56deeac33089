#include "watch/WatchedControls.h"

#include "platform/classes/TypInfo.h"
#include "platform/controls/WinControl.h"
#include "watch/DestructionListener.h"
#include "watch/Tallywatch.h"

const TClass TControlItem::Class{{
    .Name = "TControlItem",
    .Parent = &TCollectionItem::Class,
    .Properties = {Published<&TControlItem::Control, &TControlItem::SetControl>("Control")},
}};

const TClass TControls::Class{{.Name = "TControls", .Parent = &TCollection::Class}};

TControlItem::TControlItem(TCollection* collection) : TCollectionItem(collection) {}

void TControlItem::SetControl(TWinControl* control)
{
    if (control == FControl)
        return;
    FControl = control;
    if (auto* controls = dynamic_cast<TControls*>(Collection()); controls != nullptr && control != nullptr)
        controls->Listen(control);
}

std::string TControlItem::GetDisplayName() const
{
    return FControl != nullptr ? FControl->Name() : std::string(ClassName());
}

TControls::TControls(TTallywatch* owner)
    : TCollection(ConstructItem<TControlItem>), FOwner(owner), FListener(std::make_unique<TDestructionListener>(Method<&TControls::Destroyed>(this)))
{
}

TControls::~TControls() = default;

TControlItem* TControls::Items(int index) const
{
    return static_cast<TControlItem*>(TCollection::Items(index));
}

TControlItem* TControls::Add()
{
    return static_cast<TControlItem*>(TCollection::Add());
}

TPersistent* TControls::GetOwner() const
{
    return FOwner;
}

bool TControls::IsWatched(const TComponent* control) const
{
    if (control == nullptr)
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TWinControl* watched = Items(i)->FControl;
        if (watched != nullptr && watched->Name() == control->Name())
            return true;
    }
    return false;
}

void TControls::Remove(const TComponent* component)
{
    for (int i = 0; i < Count(); ++i) {
        const TWinControl* watched = Items(i)->FControl;
        if (watched != nullptr && watched->Name() == component->Name()) {
            Delete(i);
            return;
        }
    }
}

void TControls::Forget(const TComponent* control)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FControl == control)
            Items(i)->FControl = nullptr;
}

// Every control an entry was given is listened to, whoever owns it, so that no entry is
// read after its control is gone.
void TControls::Listen(TWinControl* control)
{
    FListener->Listen(control);
}

// A control of the watch component's owner is announced by the owner right after this,
// and the removal rule must still find its entry; every other control is forgotten now.
void TControls::Destroyed(TComponent* control)
{
    if (FOwner->Owner() == nullptr || control->Owner() != FOwner->Owner())
        Forget(control);
}
