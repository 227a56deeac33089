#include "platform/classes/Resources.h"

#include <cctype>
#include <map>
#include <string>
#include <utility>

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
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {type, std::move(upper)};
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
