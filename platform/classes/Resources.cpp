#include "platform/classes/Resources.h"

#include "platform/classes/SysUtils.h"
#include "platform/os/ModuleResources.h"

#include <map>
#include <string>

namespace {

using TKey = std::pair<TResourceType, std::string>;

// Function-local, so that generated sources can register during static initialisation.
std::map<TKey, std::span<const std::uint8_t>>& Registry()
{
    static std::map<TKey, std::span<const std::uint8_t>> resources;
    return resources;
}

TKey KeyOf(std::string_view name, TResourceType type)
{
    return {type, UpperCase(name)};
}

unsigned LittleEndian(std::span<const std::uint8_t> bytes)
{
    unsigned value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

// A group directory: a reserved zero, the type 1 (icons) and the count, then per image its
// width and height (0 for 256), colours, a reserved byte, planes, bits per pixel, size and
// the number of the icon resource that holds it. An icon file starts with the same
// header, but its entries are longer and its images follow them: a directory is exactly
// its header and entries long.
constexpr std::size_t GroupHeaderSize = 6;
constexpr std::size_t GroupEntrySize = 14;

bool IsGroupDirectory(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < GroupHeaderSize || LittleEndian(bytes.subspan(0, 2)) != 0 || LittleEndian(bytes.subspan(2, 2)) != 1)
        return false;
    const std::size_t count = LittleEndian(bytes.subspan(4, 2));
    return count > 0 && bytes.size() == GroupHeaderSize + count * GroupEntrySize;
}

unsigned Side(std::uint8_t stored)
{
    return stored == 0 ? 256 : stored;
}

}

void RegisterResource(std::string_view name, TResourceType type, std::span<const std::uint8_t> bytes)
{
    Registry().emplace(KeyOf(name, type), bytes);
}

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name, TResourceType type)
{
    // The program file's own come first: they are there before anything registers, and a
    // name keeps its first bytes.
    const std::string upper = UpperCase(name);
    if (auto carried = FindModuleResource(upper, type))
        return carried;
    auto& resources = Registry();
    auto found = resources.find({type, upper});
    if (found == resources.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::span<const std::uint8_t>> FindIconImage(std::string_view name)
{
    auto group = FindResource(name, RT_GROUP_ICON);
    if (!group || !IsGroupDirectory(*group))
        return group;
    const std::size_t count = LittleEndian(group->subspan(4, 2));
    unsigned largest = 0;
    unsigned id = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = group->subspan(GroupHeaderSize + i * GroupEntrySize, GroupEntrySize);
        const unsigned pixels = Side(entry[0]) * Side(entry[1]);
        if (pixels > largest) {
            largest = pixels;
            id = LittleEndian(entry.subspan(12, 2));
        }
    }
    return FindResource("#" + std::to_string(id), RT_ICON);
}
