#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rubble {
class Engine;
}

namespace rubble::fuzz {

/// A folder in memory (under /dev/shm where there is one) that lives for the whole fuzzing run:
/// the game's own files go there, so an input costs no disk writes.
const std::filesystem::path& ScratchFolder();

/// Writes `text` over `relative` inside the scratch folder.
void WriteScratch(const std::string& relative, std::string_view text);

/// Starts a game on `contentFolder` and a data folder inside the scratch folder, plays `frames`
/// headless frames, then tears it down with all its run state. Bad content is an expected
/// outcome; anything else that goes wrong aborts the run so the fuzzer records the input.
void PlayBriefly(const std::filesystem::path& contentFolder, int frames,
                 const std::function<void(Engine&)>& setUp = {});

/// Stops the fuzzing run on a broken promise, naming it.
[[noreturn]] void Broken(std::string_view what, std::string_view detail);

/// The input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace rubble::fuzz
