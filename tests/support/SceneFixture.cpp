/*
 * Gives tests temporary folders and an engine that runs on content written into them. Scene texts
 * become files plus a "build.json" that lists them, then CreateEngine builds an engine on those
 * folders and hooks up recorders for log lines and events, and Step runs its frames. The data
 * folder and both recordings belong to the fixture, not the engine, so they carry over when a test
 * creates a second engine.
 */
#include "support/SceneFixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "game/GameTypes.h"

namespace rubble::testing {

TempFolder::TempFolder() {
  // One generator, seeded once per process, so the folders of a test get different names and test
  // processes running side by side are very unlikely to share one.
  static std::mt19937_64 names(std::random_device{}());
  path_ = std::filesystem::temp_directory_path() / ("rubble-test-" + std::to_string(names()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The overload with an error code does not throw for a file that cannot be removed, which a
  // destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& relative, const std::string& text) const {
  std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
  // so the file is complete on return; an existing file is replaced.
  std::ofstream(file, std::ios::binary) << text;
}

std::string TempFolder::Read(const std::string& relative) const {
  // A file that cannot be opened reads as an empty string; use Has to tell the two apart.
  std::ifstream in(path_ / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempFolder::Has(const std::string& relative) const {
  return std::filesystem::exists(path_ / relative);
}

SceneFixture::SceneFixture() : types_(GameTypes()) {
  ResetGameRun();
}

SceneFixture::~SceneFixture() {
  // The engine must go first: its log and event callbacks write to log_ and events_, which are
  // declared after engine_ and would otherwise be destroyed before it.
  engine_.reset();
  ResetGameRun();
}

void SceneFixture::CopyGameTemplates() {
  std::filesystem::copy(std::filesystem::path(RUBBLE_CONTENT_DIR) / "templates", content_.Path() / "templates",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void SceneFixture::WriteScenes(const std::vector<std::string>& sceneTexts) {
  std::string list;
  for (size_t i = 0; i < sceneTexts.size(); ++i) {
    // The position in the list is the scene's index, so sceneTexts[1] is what LoadScene(1) loads.
    std::string file = "scenes/scene" + std::to_string(i) + ".json";
    WriteContent(file, sceneTexts[i]);
    list += (i ? ", \"" : "\"") + file + "\"";
  }
  WriteContent("build.json", "{\"scenes\": [" + list + "]}");
}

Engine& SceneFixture::CreateEngine() {
  EngineSettings settings;
  settings.contentFolder = useGameContent_ ? std::filesystem::path(RUBBLE_CONTENT_DIR) : content_.Path();
  settings.dataFolder = data_.Path();
  // A fixed seed keeps runs repeatable.
  settings.seed = 7;
  settings.device = {"Test Device", "Test Model", "Test OS 1.0"};
  // Destroys the old engine before the new one is built; the assignment alone would have both
  // alive for a moment.
  engine_.reset();
  engine_ = std::make_unique<Engine>(settings, types_);
  // Attached before the engine starts, so what the first scene logs is recorded too.
  engine_->GetLog().AddSink([this](LogLevel level, std::string_view text) {
    log_.push_back({level, std::string(text)});
  });
  engine_->GetEventLogger().AddListener([this](const std::string& name, const EventParams& params) {
    events_.push_back({name, params});
  });
  return *engine_;
}

void SceneFixture::Start(int firstScene) {
  CreateEngine();
  engine_->Start(firstScene);
}

void SceneFixture::Step(int frames, double seconds) {
  for (int i = 0; i < frames; ++i)
    engine_->RunFrame(seconds);
}

std::vector<std::string> SceneFixture::errorLines() const {
  std::vector<std::string> lines;
  for (const LoggedLine& line : log_) {
    if (line.level == LogLevel::Error) lines.push_back(line.text);
  }
  return lines;
}

std::vector<std::string> SceneFixture::eventNames() const {
  std::vector<std::string> names;
  for (const RecordedEvent& e : events_)
    names.push_back(e.name);
  return names;
}

}  // namespace rubble::testing
