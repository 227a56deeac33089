#pragma once

#include "platform/classes/Method.h"

#include <cstdint>

// Pointer-sized, since LParam carries a control reference on a 64-bit build.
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
