#include "platform/os/win32/WideText.h"
#include "tests/support/ChildArguments.h"

#include <windows.h>

#include <shellapi.h>

// Windows gives main the arguments in the ANSI code page; they are read from the UTF-16
// command line instead, by the rules the C run-time splits it with.
std::vector<std::string> ChildArguments(int, char**)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}
