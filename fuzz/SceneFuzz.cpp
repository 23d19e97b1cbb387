// A scene file, read with the game's own templates beside it through the content reader and its
// checks, then played for a few frames when it is accepted.

#include "FuzzGame.h"

namespace rubble::fuzz {
namespace {

/// A copy of the game's content whose build list holds the one scene under test.
const std::filesystem::path& FuzzContent() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path content = ScratchFolder() / "content";
    std::filesystem::copy(RUBBLE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    WriteScratch("content/build.json", R"({"scenes": ["scenes/fuzz.json"]})");
    return content;
  }();
  return folder;
}

}  // namespace
}  // namespace rubble::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rubble::fuzz;
  const std::filesystem::path& content = FuzzContent();
  WriteScratch("content/scenes/fuzz.json", AsText(data, size));
  PlayBriefly(content, 3);
  return 0;
}
