#pragma once

#include "platform/winsys/WinSys.h"

#include <cstdint>
#include <unordered_map>

// The live windows of a backend by the handles the framework sees. Handles count up and
// are never given twice, whatever the system or the toolkit reuses, so a stale handle
// names nothing rather than a newer window. The table owns no window.
template <class TWindow>
class THandleTable {
public:
    HWND Add(TWindow& window)
    {
        const auto handle = reinterpret_cast<HWND>(++FLastHandle);
        FWindows.emplace(handle, &window);
        return handle;
    }
    void Remove(HWND handle) { FWindows.erase(handle); }
    void Clear() { FWindows.clear(); }
    // nullptr for a handle that names no live window.
    TWindow* Find(HWND handle) const
    {
        const auto found = FWindows.find(handle);
        return found != FWindows.end() ? found->second : nullptr;
    }
    template <class TVisit>
    void ForEach(TVisit visit) const
    {
        for (const auto& [handle, window] : FWindows)
            visit(*window);
    }

private:
    std::unordered_map<HWND, TWindow*> FWindows;
    std::uintptr_t FLastHandle = 0;
};
