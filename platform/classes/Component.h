#pragma once

#include "platform/classes/Persistent.h"
#include "platform/classes/Set.h"

#include <string>
#include <string_view>
#include <vector>

enum class TOperation { opInsert, opRemove };

enum class TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csFreeNotification };
using TComponentState = TSet<TComponentStateItem>;

class TReader;

// A component: it has an owner that destroys it, owns components of its own, and is told
// of every component inserted into or removed from its owner.
class TComponent : public TPersistent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TComponent(TComponent* owner);
    // Marks itself destroying, tells those that asked for its free notification, destroys
    // what it owns (the last owned first) and leaves its owner.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Raises EListError ("List index out of bounds (%d)") outside 0 .. ComponentCount() - 1.
    TComponent* Components(int index) const;
    // The position among the owner's components; -1 without an owner.
    int ComponentIndex() const;
    // The first owned component of that name, letter case ignored; nullptr for none or "".
    TComponent* FindComponent(std::string_view name) const;

    const std::string& Name() const { return FName; }
    // An identifier, or "" (EComponentError "'%s' is not a valid component name"), unique
    // among the owner's components with letter case ignored (EComponentError
    // "A component named %s already exists").
    virtual void SetName(std::string_view name);

    // Takes component from its current owner, if any, into this one. Every component this
    // one owns, the new one included, is told, the most recently owned first.
    void InsertComponent(TComponent* component);
    // Tells every owned component, the most recently owned first, while component is still
    // owned and named; then lets it go.
    void RemoveComponent(TComponent* component);

    // Asks to be told, through Notification(this, opRemove), when component is destroyed.
    // Components of one owner hear of each other through the owner, so this only records
    // the wish for components with another owner (or none).
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    TComponentState ComponentState() const { return FComponentState; }
    // Enters or leaves the design state, for this component and everything it owns.
    void SetDesigning(bool designing);
    // Marks this component and everything it owns as being destroyed.
    void Destroying();

    // The place of a non-visual component on the designer's surface, kept with it and
    // without effect at run time.
    int DesignLeft() const { return FDesignLeft; }
    int DesignTop() const { return FDesignTop; }
    void SetDesignPosition(int left, int top);

    // Reads the component's properties and children from a stored form; a class that must
    // act when its own reading ends overrides it and calls the base first.
    virtual void ReadState(TReader& reader);
    // Called once the component and all its siblings have been read from a stored form.
    virtual void Loaded();
    // The component that contains this one on the screen, when that is not its owner: a
    // control's parent. The reader sets it for every child it reads; the default ignores it.
    virtual void SetParentComponent(TComponent* parent);
    virtual TComponent* GetParentComponent() const { return nullptr; }
    // Told of every insertion and removal in this component's owner; the default passes
    // the notice on to every owned component, the most recently owned first.
    virtual void Notification(TComponent* component, TOperation operation);

    TPersistent* GetOwner() const override { return FOwner; }
    std::string GetNamePath() const override { return FName; }

protected:
    void IncludeState(TComponentStateItem item) { FComponentState.Include(item); }
    void ExcludeState(TComponentStateItem item) { FComponentState.Exclude(item); }
    void DestroyComponents();

private:
    friend class TReader;
    friend class TWriter;

    void ValidateRename(TComponent* component, std::string_view currentName, std::string_view newName) const;

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::string FName;
    TComponentState FComponentState;
    int FDesignLeft = 0;
    int FDesignTop = 0;
};
