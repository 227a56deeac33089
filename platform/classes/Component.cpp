/*
 * Maintains a tree of components in which owners destroy what they own, and carries notices of
 * insertion and removal down it. FOwner and the owner's FComponents are two ends of one link and
 * change together; FFreeNotifies is a second, mutual link for components that did not share an
 * owner when it was made. Destruction marks the subtree first, then cuts the mutual links, then
 * frees the owned components, and leaves the owner last.
 */
#include "platform/classes/Component.h"

#include "platform/classes/Format.h"
#include "platform/classes/Reader.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>

using enum TComponentStateItem;

namespace {

void Erase(std::vector<TComponent*>& list, TComponent* component)
{
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

bool Contains(const std::vector<TComponent*>& list, TComponent* component)
{
    return std::find(list.begin(), list.end(), component) != list.end();
}

}

const TClass TComponent::Class{{.Name = "TComponent", .Parent = &TPersistent::Class, .Create = Construct<TComponent>}};

TComponent::TComponent(TComponent* owner)
{
    // The name is still empty here, so the duplicate check passes. The insert notice reaches this
    // object while only its TComponent part exists, so a derived Notification does not run for it.
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        // Both ends are unlinked before the call, so a handler that calls RemoveFreeNotification
        // for this pair finds nothing left to erase.
        FFreeNotifies.pop_back();
        Erase(other->FFreeNotifies, this);
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(Format(ErrorTexts::ListIndexError, {index}));
    return FComponents[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (FOwner == nullptr)
        return -1;
    auto found = std::find(FOwner->FComponents.begin(), FOwner->FComponents.end(), this);
    return static_cast<int>(found - FOwner->FComponents.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    // Unnamed components are never matched, so an owner may hold many of them.
    if (name.empty())
        return nullptr;
    for (TComponent* component : FComponents)
        if (SameText(component->FName, name))
            return component;
    return nullptr;
}

void TComponent::SetName(std::string_view name)
{
    if (name == FName)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError(Format(ErrorTexts::InvalidName, {name}));
    if (FOwner != nullptr)
        FOwner->ValidateRename(this, FName, name);
    FName = name;
}

void TComponent::ValidateRename(TComponent* component, std::string_view currentName, std::string_view newName) const
{
    if (SameText(currentName, newName))
        return;
    TComponent* existing = FindComponent(newName);
    if (existing != nullptr && existing != component)
        throw EComponentError(Format(ErrorTexts::DuplicateName, {newName}));
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component == nullptr || component->FOwner == this)
        return;
    // Checked before any link changes: a duplicate name raises with the component still at its old
    // owner.
    ValidateRename(component, "", component->FName);
    if (component->FOwner != nullptr)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    if (FComponentState.Contains(csDesigning))
        component->SetDesigning(true);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (component == nullptr || component->FOwner != this)
        return;
    Notification(component, TOperation::opRemove);
    Erase(FComponents, component);
    component->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* component)
{
    if (component == nullptr || component == this)
        return;
    if (FOwner != nullptr && component->FOwner == FOwner)
        return;
    // Recorded on both sides, so whichever is destroyed first can tell the other and erase itself
    // from its list.
    if (!Contains(FFreeNotifies, component))
        FFreeNotifies.push_back(component);
    if (!Contains(component->FFreeNotifies, this))
        component->FFreeNotifies.push_back(this);
    FComponentState.Include(csFreeNotification);
    component->FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (component == nullptr)
        return;
    Erase(FFreeNotifies, component);
    Erase(component->FFreeNotifies, this);
}

void TComponent::SetDesigning(bool designing)
{
    if (designing)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    for (TComponent* component : FComponents)
        component->SetDesigning(designing);
}

void TComponent::Destroying()
{
    // Destroying an owner marks its whole subtree, so the later call from each marked component's
    // destructor stops here.
    if (FComponentState.Contains(csDestroying))
        return;
    FComponentState.Include(csDestroying);
    for (TComponent* component : FComponents)
        component->Destroying();
}

void TComponent::SetDesignPosition(int left, int top)
{
    FDesignLeft = left;
    FDesignTop = top;
}

void TComponent::ReadState(TReader& reader)
{
    reader.ReadData(*this);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Loaded()
{
    FComponentState.Exclude(csLoading);
}

// A removal first drops any mutual link with component, then travels on. If three are owned and
// the call at index 2 leaves one, the next index is min(1, 0) = 0, still in range.
void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove)
        RemoveFreeNotification(component);
    // A handler may remove components while the notice travels: re-clamp after each call.
    for (int i = ComponentCount() - 1; i >= 0; i = std::min(i - 1, ComponentCount() - 1))
        FComponents[static_cast<std::size_t>(i)]->Notification(component, operation);
}

void TComponent::DestroyComponents()
{
    // Reads the back afresh each round, since a destructor may take further components out of the
    // list.
    while (!FComponents.empty()) {
        TComponent* component = FComponents.back();
        // Those that asked for free notifications hear of each other's going; the rest of
        // the siblings are going too, so nobody needs the notice.
        if (component->FComponentState.Contains(csFreeNotification)) {
            RemoveComponent(component);
        } else {
            FComponents.pop_back();
            // With no owner set, the destructor skips RemoveComponent and so sends this owner no
            // removal notice.
            component->FOwner = nullptr;
        }
        delete component;
    }
}
