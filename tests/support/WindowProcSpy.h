#pragma once

#include "platform/controls/Controls.h"

#include <functional>

// A window procedure in front of a control's for the length of a scope. proc gets each
// message with the procedure the spy stands in front of, and hands the message on when
// it chooses; when the spy goes, the control gets that procedure back, also after a
// failed check. The control must outlive the spy.
class TWindowProcSpy {
public:
    using TProc = std::function<void(TMessage& message, const TWndMethod& next)>;

    TWindowProcSpy(TControl* control, TProc proc)
        : FControl(control), FNext(control->WindowProc()), FProc(std::move(proc))
    {
        FControl->SetWindowProc(Procedure());
    }
    ~TWindowProcSpy()
    {
        if (FControl->WindowProc() == Procedure())
            FControl->SetWindowProc(FNext);
    }
    TWindowProcSpy(const TWindowProcSpy&) = delete;
    TWindowProcSpy& operator=(const TWindowProcSpy&) = delete;

    // The procedure the spy installed, to compare with the control's WindowProc.
    TWndMethod Procedure() { return Method<&TWindowProcSpy::Proc>(this); }

private:
    void Proc(TMessage& message) { FProc(message, FNext); }

    TControl* FControl;
    TWndMethod FNext;
    TProc FProc;
};
