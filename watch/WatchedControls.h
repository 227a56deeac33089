#pragma once

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"

#include <memory>
#include <string>

class TDestructionListener;
class TTallywatch;
class TWinControl;

// An entry of the watched-control list: one window control, not owned.
class TControlItem : public TCollectionItem {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TControlItem(TCollection* collection);

    TWinControl* Control() const { return FControl; }
    void SetControl(TWinControl* control);

    // The control's name; the class name while no control is set.
    std::string GetDisplayName() const override;

private:
    friend class TControls;
    TWinControl* FControl = nullptr;
};

// The list of controls a TTallywatch watches. Controls are told apart by their names
// alone: two controls of one name are the same control to the list.
class TControls : public TCollection {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TControls(TTallywatch* owner);
    ~TControls() override;

    TControlItem* Items(int index) const;
    TControlItem* Add();
    TPersistent* GetOwner() const override;

    // True when an entry's control bears the name of control.
    bool IsWatched(const TComponent* control) const;
    // The removal rule: deletes the first entry whose control bears the name of component.
    void Remove(const TComponent* component);
    // Clears the control of every entry that still refers to control, which is going away.
    void Forget(const TComponent* control);

private:
    friend class TControlItem;

    void Listen(TWinControl* control);
    void Destroyed(TComponent* control);

    TTallywatch* FOwner;
    std::unique_ptr<TDestructionListener> FListener;
};
