#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rubble {

/// Whole-file text I/O. Failures come back as text for the caller to log; nothing throws.
namespace files {

/// Far above any file the game reads; stops an endless or huge file (a device, a pipe) from
/// filling memory.
inline constexpr size_t kDefaultReadLimit = size_t{64} << 20;

/// The whole file, or nullopt with `error` set; a file longer than `limit` bytes is refused
/// without reading past the limit.
std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string& error,
                                       size_t limit = kDefaultReadLimit);
/// "12 MiB", "640 KiB" or "300 bytes", for messages about size limits.
std::string DescribeSize(size_t bytes);
/// Replaces the file's contents without ever leaving it torn: the text goes to a temporary file
/// in the same folder, is flushed to disk, then renamed over the old file.
bool WriteAllText(const std::filesystem::path& path, const std::string& text, std::string& error);
bool Exists(const std::filesystem::path& path);
bool Delete(const std::filesystem::path& path);
/// Copies `from` over `to`, replacing it; false when that failed.
bool CopyOver(const std::filesystem::path& from, const std::filesystem::path& to);
/// Creates the folder (and those above it) readable by its user only, when missing.
bool CreatePrivateFolder(const std::filesystem::path& path, std::string& error);

}  // namespace files
}  // namespace rubble
