#include "platform/os/win32/WideText.h"
#include "platform/winsys/win32/Win32Api.h"

#include <windows.h>

#include <cstdio>
#include <string>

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
    for (Win32::Window child : Win32::Children(window))
        std::fputs((Win32::Text(child) + "\n").c_str(), stdout);
    return 0;
}
