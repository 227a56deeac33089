#pragma once

#include "platform/winsys/WinSys.h"

#include <string>
#include <string_view>
#include <vector>

// Stands in for the message box while it lives: every box is answered OK and recorded as
// "caption|text", with the flags of the last one.
class TMessageBoxRecorder {
public:
    TMessageBoxRecorder() { WindowSystem().SetMessageBoxHook(Method<&TMessageBoxRecorder::Show>(this)); }
    ~TMessageBoxRecorder() { WindowSystem().SetMessageBoxHook(TMessageBoxMethod()); }
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

    std::vector<std::string> Shown;
    unsigned LastFlags = 0;

private:
    int Show(HWND, std::string_view text, std::string_view caption, unsigned flags)
    {
        Shown.push_back(std::string(caption) + "|" + std::string(text));
        LastFlags = flags;
        return IDOK;
    }
};
