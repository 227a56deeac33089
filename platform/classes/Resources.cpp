#include "platform/classes/Resources.h"

#include "platform/classes/SysUtils.h"
#include "platform/os/ModuleResources.h"

#include <map>
#include <string>
#include <vector>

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
// An icon file's entry: the directory entry's first twelve bytes (the size now that of
// the image in the file), then where in the file the image starts.
constexpr std::size_t FileEntrySize = 16;

bool IsGroupDirectory(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < GroupHeaderSize || LittleEndian(bytes.subspan(0, 2)) != 0 || LittleEndian(bytes.subspan(2, 2)) != 1)
        return false;
    const std::size_t count = LittleEndian(bytes.subspan(4, 2));
    return count > 0 && bytes.size() == GroupHeaderSize + count * GroupEntrySize;
}

void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The group's images that are there, in the group's order, as one icon file; empty when
// none is.
std::vector<std::uint8_t> IconFileOf(std::span<const std::uint8_t> group)
{
    const std::size_t count = LittleEndian(group.subspan(4, 2));
    std::vector<std::span<const std::uint8_t>> entries;
    std::vector<std::span<const std::uint8_t>> images;
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = group.subspan(GroupHeaderSize + i * GroupEntrySize, GroupEntrySize);
        if (auto image = FindResource("#" + std::to_string(LittleEndian(entry.subspan(12, 2))), RT_ICON)) {
            entries.push_back(entry);
            images.push_back(*image);
        }
    }
    std::vector<std::uint8_t> file;
    if (images.empty())
        return file;
    file.assign(group.begin(), group.begin() + 4);
    AppendLittleEndian(file, images.size(), 2);
    std::size_t offset = GroupHeaderSize + images.size() * FileEntrySize;
    for (std::size_t i = 0; i < images.size(); ++i) {
        file.insert(file.end(), entries[i].begin(), entries[i].begin() + 8);
        AppendLittleEndian(file, images[i].size(), 4);
        AppendLittleEndian(file, offset, 4);
        offset += images[i].size();
    }
    for (auto image : images)
        file.insert(file.end(), image.begin(), image.end());
    return file;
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
    // Made once for each group and kept for the program's run, as the resources are.
    static std::map<const std::uint8_t*, std::vector<std::uint8_t>> files;
    auto made = files.find(group->data());
    if (made == files.end())
        made = files.emplace(group->data(), IconFileOf(*group)).first;
    if (made->second.empty())
        return std::nullopt;
    return std::span<const std::uint8_t>(made->second);
}
