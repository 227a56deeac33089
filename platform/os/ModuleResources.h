#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The resources the program file itself carries, as the system's resource compiler put
// them there. type is the system's number for the kind of resource; a name "#n" asks for
// the resource numbered n. The bytes stay mapped for as long as the program runs.
// Where program files carry no resources, nothing is found.
std::optional<std::span<const std::uint8_t>> FindModuleResource(std::string_view name, int type);
