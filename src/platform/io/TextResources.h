#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rubble {

/// Text files packaged with the game in the content folder's "resources/" subfolder, looked up by
/// name. A name may leave out its extension: the name itself is tried, then name + ".csv", then
/// name + ".txt". A name that could reach outside that folder (empty, absolute, with a ".."
/// component, or a link that resolves outside it) finds nothing.
namespace text_resources {

/// The file `name` names inside `folder`, or nullopt when there is none or the name is refused.
std::optional<std::filesystem::path> Find(const std::filesystem::path& folder, std::string_view name);
/// The whole text of resource `name` in the running engine's content, or nullopt when there is
/// no engine, no such resource, or it cannot be read.
std::optional<std::string> Load(std::string_view name);

}  // namespace text_resources
}  // namespace rubble
