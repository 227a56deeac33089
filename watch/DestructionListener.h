#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Method.h"

// Hears of the destruction of every component it was told to listen to, whoever owns it.
// It has no owner, so that the platform records the wish for a component of any owner.
class TDestructionListener : public TComponent {
public:
    using TDestroyed = TMethod<void(TComponent* component)>;

    explicit TDestructionListener(TDestroyed destroyed) : TComponent(nullptr), FDestroyed(destroyed) {}

    void Listen(TComponent* component) { FreeNotification(component); }

    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove)
            FDestroyed(component);
    }

private:
    TDestroyed FDestroyed;
};
