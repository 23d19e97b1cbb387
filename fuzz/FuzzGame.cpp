/*
 * Shared ground for the fuzz targets: a per-process scratch folder, files written into it, and a
 * short headless game played on them. A target writes its input with WriteScratch, then
 * PlayBriefly runs an engine whose data folder is "data" in that same scratch folder. Broken turns
 * a failed check into an abort.
 */
#include "FuzzGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "game/GameTypes.h"
#include "platform/reflect/Contexts.h"
#include "platform/runtime/Engine.h"

namespace rubble::fuzz {

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    // The process id in the name keeps fuzzers running side by side apart.
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::filesystem::path made = base / ("rubble-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    // Removed at exit, also when the fuzzer stops on a finding.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return made;
  }();
  return folder;
}

void WriteScratch(const std::string& relative, std::string_view text) {
  std::filesystem::path path = ScratchFolder() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Written by length, so NUL bytes in the input reach the file.
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void PlayBriefly(const std::filesystem::path& contentFolder, int frames, const std::function<void(Engine&)>& setUp) {
  EngineSettings settings;
  settings.contentFolder = contentFolder;
  settings.dataFolder = ScratchFolder() / "data";
  // A fixed seed, so a recorded input does not vary by seed when replayed.
  settings.seed = 7;
  {
    Engine engine(settings, GameTypes());
    if (setUp) setUp(engine);
    try {
      engine.Start(0);
      for (int i = 0; i < frames; ++i)
        engine.RunFrame(1.0 / 60.0);
    } catch (const ContentError&) {
      // Refused content: what the game does with it at start, exit 2.
    }
  }
  // Runs after the block above has destroyed the engine, also when content was refused.
  ResetGameRun();
}

void Broken(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "broken: %.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace rubble::fuzz
