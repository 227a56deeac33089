#include "platform/classes/Resources.h"

#include "platform/classes/SysUtils.h"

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

}

void RegisterResource(std::string_view name, TResourceType type, std::span<const std::uint8_t> bytes)
{
    Registry().emplace(KeyOf(name, type), bytes);
}

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name, TResourceType type)
{
    auto& resources = Registry();
    auto found = resources.find(KeyOf(name, type));
    if (found == resources.end())
        return std::nullopt;
    return found->second;
}
