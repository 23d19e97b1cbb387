#pragma once

#include <filesystem>
#include <string>

namespace rubble::desktop {

/// Writes what the current framebuffer holds (`width` x `height` from its bottom-left corner) as an
/// opaque PNG, top row first. Read it before the swap: afterwards the back buffer is undefined.
/// False with `error` set when the file cannot be written.
bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace rubble::desktop
