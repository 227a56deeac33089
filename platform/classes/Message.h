#pragma once

#include "platform/classes/Method.h"

#include <cstdint>

// Pointer-sized on every platform, as the system's own are: LParam carries a control
// reference.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct TMessage {
    std::uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

using TWndMethod = TMethod<void(TMessage&)>;
