#pragma once

#include <cstdint>
#include <utility>

// What a window is being delivered, as a backend keeps it for DefWindowProc: the system
// event behind the message (none for a message the program sends), the message, and
// whether its handling has had the event's default handling yet. TEvent is the
// backend's own event type.
template <class TEvent>
struct TDeliveryState {
    TEvent* Event = nullptr;
    std::uint32_t Msg = 0;
    bool DefaultDone = false;

    // The event whose default handling the handling of msg asks for: the one delivered
    // as msg, and only once; nullptr for a message the program sent, for another message
    // than the one being delivered, and for a second call.
    TEvent* TakeDefault(std::uint32_t msg)
    {
        if (Event == nullptr || Msg != msg || DefaultDone)
            return nullptr;
        DefaultDone = true;
        return Event;
    }
};

// A window's delivery for as long as the scope lasts. A message delivered inside another
// gets a delivery of its own, and the outer one's comes back after it, unless the window
// went meanwhile: alive() tells, before the window's record is touched again.
template <class TEvent, class TAlive>
class TDeliveryScope {
public:
    TDeliveryScope(TDeliveryState<TEvent>& current, TEvent* event, std::uint32_t msg, TAlive alive)
        : FCurrent(current), FOuter(std::exchange(current, TDeliveryState<TEvent>{event, msg, false})),
          FAlive(std::move(alive))
    {
    }
    ~TDeliveryScope()
    {
        if (FAlive())
            FCurrent = FOuter;
    }
    TDeliveryScope(const TDeliveryScope&) = delete;
    TDeliveryScope& operator=(const TDeliveryScope&) = delete;

    bool WindowAlive() const { return FAlive(); }

private:
    TDeliveryState<TEvent>& FCurrent;
    TDeliveryState<TEvent> FOuter;
    TAlive FAlive;
};
