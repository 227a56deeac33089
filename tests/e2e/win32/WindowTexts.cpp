#include "platform/os/win32/WideText.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK PrintText(HWND child, LPARAM)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
    std::fputs((Utf8FromWide(text) + "\n").c_str(), stdout);
    return TRUE;
}

}

// window_texts TITLE: prints the text of every child window of the top-level window with
// that title, each followed by a line break, and ends with 1 when there is no such window.
// The end-to-end tests read a message box with it: Wine's boxes copy nothing to the
// clipboard.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: window_texts TITLE\n", stderr);
        return 2;
    }
    HWND window = FindWindowW(nullptr, WideFromUtf8(argv[1]).c_str());
    if (window == nullptr) {
        std::fprintf(stderr, "window_texts: no window is titled \"%s\"\n", argv[1]);
        return 1;
    }
    EnumChildWindows(window, PrintText, 0);
    return 0;
}
