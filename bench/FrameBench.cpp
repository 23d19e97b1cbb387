// The cost of one engine frame over a scene of idle components: what the frame loop itself adds
// before any game code does real work. Scenes are written as content files, as the game's are.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/reflect/TypeBuilder.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

/// A component with every per-frame hook, each doing next to nothing.
struct IdleCounter : Component {
  static constexpr std::string_view TypeName = "IdleCounter";
  int frames = 0;
  int lateFrames = 0;
  int physicsSteps = 0;

  void OnFrame() { ++frames; }
  void OnLateFrame() { ++lateFrames; }
  void OnPhysicsStep() { ++physicsSteps; }
};

/// A folder under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view kind) {
    static std::mt19937_64 names(std::random_device{}());
    path_ =
        std::filesystem::temp_directory_path() / ("rubble-bench-" + std::string(kind) + "-" + std::to_string(names()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

std::string IdleObject(const std::string& name, const std::string& children = "") {
  std::string text = "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"IdleCounter\"}]";
  if (!children.empty()) text += ", \"children\": [" + children + "]";
  return text + "}";
}

/// `trees` root objects, each with `treeSize - 1` children, every object with one IdleCounter.
std::string IdleScene(int trees, int treeSize) {
  std::string roots;
  for (int t = 0; t < trees; ++t) {
    std::string children;
    for (int c = 1; c < treeSize; ++c)
      children += (c > 1 ? ", " : "") + IdleObject("Idle" + std::to_string(t) + "_" + std::to_string(c));
    roots += (t ? ",\n" : "") + IdleObject("Idle" + std::to_string(t), children);
  }
  return "{\"objects\": [\n" + roots + "\n]}";
}

void RunIdleFrames(benchmark::State& state, int trees, int treeSize) {
  ScratchFolder content("content");
  ScratchFolder data("data");
  content.Write("scenes/idle.json", IdleScene(trees, treeSize));
  content.Write("build.json", "{\"scenes\": [\"scenes/idle.json\"]}");

  TypeRegistry types;
  types.Register<IdleCounter>();
  EngineSettings settings;
  settings.contentFolder = content.Path();
  settings.dataFolder = data.Path();
  Engine engine(settings, types);
  try {
    engine.Start(0);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (engine.GetWorld().ObjectCount() != static_cast<size_t>(trees * treeSize)) {
    state.SkipWithError("the scene did not load every object");
    return;
  }
  // The first frame runs the start hooks; a few more settle the clocks and buffers.
  for (int i = 0; i < 10; ++i)
    engine.RunFrame(1.0 / 60);
  for (auto _ : state)
    engine.RunFrame(1.0 / 60);
  // A frame that skipped the hooks would time nothing worth knowing.
  const IdleCounter* idle = engine.GetWorld().FindOfType<IdleCounter>();
  if (!idle || idle->frames == 0 || idle->lateFrames == 0 || idle->physicsSteps == 0)
    state.SkipWithError("the idle components' hooks did not run");
  state.counters["objects"] = static_cast<double>(engine.GetWorld().ObjectCount());
}

void BM_Frame_1000IdleObjects(benchmark::State& state) {
  RunIdleFrames(state, 1000, 1);
}
BENCHMARK(BM_Frame_1000IdleObjects)->Unit(benchmark::kMicrosecond);

void BM_Frame_100TreesOf10IdleObjects(benchmark::State& state) {
  RunIdleFrames(state, 100, 10);
}
BENCHMARK(BM_Frame_100TreesOf10IdleObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rubble
