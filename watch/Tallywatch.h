#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Message.h"
#include "watch/WatchedControls.h"
#include "watch/DestructionListener.h"

#include <memory>
#include <string_view>
#include <vector>

class TScrollingWinControl;

using TOnTallywatch = TMethod<void(TObject* Sender, TMessage msg)>;

// Sits in front of its owner window's procedure and fires OnCatchEvent when the focus
// enters, moves within or leaves the watched controls, or when a watched control that
// does not hold the focus changes; sums, averages and multiplies the watched texts.
class TTallywatch : public TComponent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    // The owner must be a scrolling window control: EComponentError without an owner,
    // EInvalidCast ("Invalid class typecast") for any other class.
    explicit TTallywatch(TComponent* owner);
    // Gives the window its procedure back, leaves the owner, then releases the list.
    ~TTallywatch() override;

    // Applies the list's removal rule to every component the owner removes.
    void Notification(TComponent* component, TOperation operation) override;
    // The procedure installed in front of the owner window's.
    void WatchWindowProc(TMessage& message);

    TOnTallywatch OnCatchEvent() const { return FOnCatchEvent; }
    void SetOnCatchEvent(TOnTallywatch event) { FOnCatchEvent = event; }
    TControls* Controls() const { return FControls.get(); }

    // Over the watched controls' texts, in list order; texts that do not convert or
    // would overflow are passed over. An empty list gives 0 from each.
    double Sum() const;
    double Average() const;
    double Product() const;

private:
    void HookOwner(TComponent* owner);
    void UnhookOwner();
    // Forgets the saved procedure and leaves the hooked watches, leaving the window's
    // procedure as it is.
    void LeaveChain();
    void WindowDestroyed(TComponent* window);
    // The saved procedure, then the watch's decision on a notice it looks at.
    void WatchNotice(TMessage& message);
    // The running value after every text was folded in; counted is the number of texts.
    double Fold(double start, double (*combine)(double, std::string_view), int& counted) const;

    TWndMethod SavedWindowProc;
    TOnTallywatch FOnCatchEvent;
    TScrollingWinControl* OwnerWindow = nullptr;
    std::unique_ptr<TControls> FControls;
    bool FocusInside = false;

    // Every watch whose procedure is in a window's chain, in the order they were hooked.
    // A watch may leave its owner while its procedure stays in the chain, so the chain is
    // not found among the window's components.
    static inline std::vector<TTallywatch*> Hooked;
    // Listens to the window once this watch has left it while hooked, since the window
    // may then go first.
    TDestructionListener FWindowListener{Method<&TTallywatch::WindowDestroyed>(this)};
};
