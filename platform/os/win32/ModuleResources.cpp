#include "platform/os/ModuleResources.h"
#include "platform/os/win32/WideText.h"

#include <windows.h>

std::optional<std::span<const std::uint8_t>> FindModuleResource(std::string_view name, int type)
{
    // The program's own module: resources are linked into the program, not into libraries.
    HRSRC info = FindResourceW(nullptr, WideFromUtf8(name).c_str(), MAKEINTRESOURCEW(type));
    if (info == nullptr)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, info);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return std::nullopt;
    return std::span(static_cast<const std::uint8_t*>(bytes), SizeofResource(nullptr, info));
}
