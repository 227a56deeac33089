/*
 * Finds the running program's path through /proc and turns an address into its distance from the
 * start of the module that holds it.
 */
#include "platform/os/Module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

std::string ModuleFileName()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

const void* ModuleOffset(const void* address)
{
    Dl_info info{};
    // An address in no loaded module comes back unchanged.
    if (dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return address;
    return reinterpret_cast<const void*>(static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase));
}
