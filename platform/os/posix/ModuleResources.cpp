#include "platform/os/ModuleResources.h"

// ELF program files have no resource section: the build compiles resources in instead.
std::optional<std::span<const std::uint8_t>> FindModuleResource(std::string_view, int)
{
    return std::nullopt;
}
