#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/Messages.h"

// What a watching component adds in front of a window procedure: the call of the saved
// procedure and one comparison.
struct TChained {
    TWndMethod Saved;
    int Seen = 0;
    void Proc(TMessage& message)
    {
        Saved(message);
        if (message.Msg == CM_FOCUSCHANGED)
            ++Seen;
    }
};
