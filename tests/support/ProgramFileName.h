#pragma once

#include <string>
#include <string_view>

// The name of the file a program called name is built into on this platform.
inline std::string ProgramFileName(std::string_view name)
{
#ifdef _WIN32
    return std::string(name) + ".exe";
#else
    return std::string(name);
#endif
}
