#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/runtime/Engine.h"

namespace rubble::testing {

/// A folder under the system's temporary folder that is removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;
  bool Has(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

struct LoggedLine {
  LogLevel level;
  std::string text;
};

struct RecordedEvent {
  std::string name;
  EventParams params;
};

/// A tiny game for a test: content written from strings into a temporary folder, a fresh data
/// folder, an engine with every game type, and recorders for the log and the analytics events.
/// A test builds its scenes, calls Start, steps frames, then looks at what was recorded.
class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture();
  ~SceneFixture() override;

  /// Writes a content file (scenes, templates, "build.json").
  void WriteContent(const std::string& relative, const std::string& text) { content_.Write(relative, text); }
  /// Writes "build.json" listing these scene files, and each scene's text under "scenes/".
  void WriteScenes(const std::vector<std::string>& sceneTexts);
  /// Lets scene files of this test name a component type of the test's own.
  template <class T>
  void AddType() {
    types_.Register<T>();
  }
  /// Copies every template of the game's content into this test's content, so that the game's
  /// own templates (and the ones they use) can be instantiated by a test's scenes.
  void CopyGameTemplates();
  /// Plays the game's own content folder instead of content written by the test.
  void UseGameContent() { useGameContent_ = true; }
  /// Creates the engine on the content and data written so far and loads `firstScene`.
  void Start(int firstScene = 0);
  /// Creates the engine without loading a scene (content is read on first use).
  Engine& CreateEngine();
  /// Runs frames of `seconds` real time each.
  void Step(int frames = 1, double seconds = 1.0 / 60.0);

  Engine& engine() { return *engine_; }
  World& world() { return engine_->GetWorld(); }
  const TempFolder& data() const { return data_; }
  const std::vector<LoggedLine>& logLines() const { return log_; }
  std::vector<std::string> errorLines() const;
  const std::vector<RecordedEvent>& events() const { return events_; }
  std::vector<std::string> eventNames() const;

 private:
  TypeRegistry types_;
  bool useGameContent_ = false;
  TempFolder content_;
  TempFolder data_;
  std::unique_ptr<Engine> engine_;
  std::vector<LoggedLine> log_;
  std::vector<RecordedEvent> events_;
};

}  // namespace rubble::testing
