/*
 * Turns a resource name into the text of a file under one folder. Find first refuses names by
 * their form, then tries each suffix and checks where the resolved file really lies. Load applies
 * Find to the running engine's content and reads the result.
 */
#include "platform/io/TextResources.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/io/Files.h"
#include "platform/runtime/Engine.h"

namespace rubble::text_resources {
namespace {

bool IsRefused(const std::filesystem::path& name) {
  if (name.empty() || name.has_root_path()) return true;
  return std::any_of(name.begin(), name.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& file) {
  // Compares whole components, so "/a/res" does not contain "/a/resources/x". Both paths must be
  // canonical, or links would defeat the comparison.
  auto [folderEnd, unused] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return folderEnd == folder.end();
}

}  // namespace

std::optional<std::filesystem::path> Find(const std::filesystem::path& folder, std::string_view name) {
  // A NUL would cut the name short at the system call, so the file opened would not be the one checked.
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::filesystem::path relative(name);
  if (IsRefused(relative)) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::canonical(folder, ec);
  if (ec) return std::nullopt;
  static constexpr std::array<std::string_view, 3> kSuffixes = {"", ".csv", ".txt"};
  for (std::string_view suffix : kSuffixes) {
    std::filesystem::path candidate = folder / relative;
    // += extends the last component, "waves" to "waves.csv", where /= would start a new one.
    candidate += suffix;
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    // Resolving every link tells where the file really is.
    std::filesystem::path real = std::filesystem::canonical(candidate, ec);
    // A candidate that resolves outside does not end the search; the next suffix is still tried.
    if (ec || !IsInside(root, real)) continue;
    return real;
  }
  return std::nullopt;
}

std::optional<std::string> Load(std::string_view name) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return std::nullopt;
  auto path = Find(engine->GetContent().Root() / "resources", name);
  if (!path) return std::nullopt;
  std::string error;
  return files::ReadAllText(*path, error);
}

}  // namespace rubble::text_resources
