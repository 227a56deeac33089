#include "platform/os/Module.h"
#include "platform/os/win32/WideText.h"

#include <windows.h>

std::string ModuleFileName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0)
            return {};
        // A path that filled the buffer may have been cut short.
        if (length < size) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

const void* ModuleOffset(const void* address)
{
    // Without an address the system would name the program's own module.
    if (address == nullptr)
        return address;
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module) || module == nullptr)
        return address;
    return reinterpret_cast<const void*>(static_cast<const char*>(address) - reinterpret_cast<const char*>(module));
}
