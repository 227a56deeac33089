#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The program's resources: those its program file carries (a Windows program's resource
// section), then those the build compiles in and registers by name and type during static
// initialisation; nothing is read from other files at run time.
using TResourceType = int;
inline constexpr TResourceType RT_ICON = 3;
inline constexpr TResourceType RT_RCDATA = 10;
inline constexpr TResourceType RT_GROUP_ICON = 14;

// The bytes must outlive the program's use of them (static data). A name already
// registered for that type keeps its first bytes.
void RegisterResource(std::string_view name, TResourceType type, std::span<const std::uint8_t> bytes);
// Letter case of the name ignored.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name, TResourceType type);

// The icon group name as a window is given it: the images of a group directory as one
// icon file, in the group's order, so that the window system picks the size it shows; or
// the bytes themselves where an image or an icon file was registered under the group's
// name.
std::optional<std::span<const std::uint8_t>> FindIconImage(std::string_view name);

// Registers a resource from a namespace-scope object of a generated source.
struct TResourceRegistration {
    TResourceRegistration(std::string_view name, TResourceType type, std::span<const std::uint8_t> bytes)
    {
        RegisterResource(name, type, bytes);
    }
};
