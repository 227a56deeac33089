#pragma once

#include <utility>

// Runs an action when the scope ends, however it ends: a state set for the length of a call
// is undone on the way out, an error's way included, without a catch that undoes it and
// raises again.
template <class TAction>
class TScopeExit {
public:
    explicit TScopeExit(TAction action) : FAction(std::move(action)) {}
    ~TScopeExit() { FAction(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    TAction FAction;
};
