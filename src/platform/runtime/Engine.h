#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundEffects.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/DeviceInfo.h"
#include "platform/io/Preferences.h"
#include "platform/kit/EventLogger.h"
#include "platform/kit/Haptics.h"
#include "platform/kit/PublisherKit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Content.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/UiEventSystem.h"

namespace rubble {

/// How an engine is set up for a run.
struct EngineSettings {
  std::filesystem::path contentFolder;
  /// The persistent data folder; created, readable by its user only, when missing.
  std::filesystem::path dataFolder;
  uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  DeviceInfo device;
};

/// The engine: clocks, input, the live world, content, and the services that game code reaches
/// (log, random numbers, preferences, the data folder, the event logger, physics). It runs the
/// frame loop. One engine runs at a time; Engine::Current() is it.
class Engine {
 public:
  using SceneLoadListener = std::function<void(int index, const std::string& file)>;

  Engine(EngineSettings settings, const TypeRegistry& types);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine. Only for code with no object at hand (static members of services).
  static Engine& Current();
  static Engine* CurrentOrNull();

  Time& GetTime() { return time_; }
  Log& GetLog() { return log_; }
  Random& GetRandom() { return random_; }
  /// Draws for what only shows (emoji pop-ups): a stream of its own, seeded from the same seed, so
  /// that adding or removing a decoration never shifts the draws that decide how play goes.
  Random& GetCosmeticRandom() { return cosmeticRandom_; }
  Input& GetInput() { return input_; }
  World& GetWorld() { return *world_; }
  Content& GetContent() { return *content_; }
  Preferences& GetPreferences() { return *preferences_; }
  EventLogger& GetEventLogger() { return *eventLogger_; }
  Haptics& GetHaptics() { return haptics_; }
  UiEventSystem& GetUi() { return ui_; }
  Tweener& GetTweener() { return tweener_; }
  PublisherKit& GetKit() { return *kit_; }
  void SetKit(std::unique_ptr<PublisherKit> kit) { kit_ = std::move(kit); }
  /// What makes audio sources heard, or nullptr when the run is silent (headless).
  AudioBackend* GetAudio() { return audio_.get(); }
  void SetAudio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
    soundEffects_.SetBackend(audio_.get());
  }
  SoundEffects& GetSoundEffects() { return soundEffects_; }
  PhysicsWorld& GetPhysics() { return *physics_; }
  void SetPhysics(std::unique_ptr<PhysicsWorld> physics) { physics_ = std::move(physics); }
  const DeviceInfo& GetDevice() const { return settings_.device; }
  const std::filesystem::path& DataFolder() const { return settings_.dataFolder; }
  /// The screen in pixels. Cameras and screen-space canvases read it whenever they map a point, so
  /// a new size holds from the next query on.
  Vector2 ScreenSize() const {
    return {static_cast<float>(settings_.screenWidth), static_cast<float>(settings_.screenHeight)};
  }
  /// For a window that was resized or went fullscreen; sizes below one pixel count as one.
  void SetScreenSize(int width, int height);

  /// Reads the build list and every scene in it, then loads `firstScene`. Throws ContentError.
  void Start(int firstScene = 0);
  /// The build index of the scene in play, or -1 before the first load.
  int ActiveSceneIndex() const { return activeScene_; }
  /// Loads the scene at the end of this frame. An index the build list lacks is logged as an
  /// error and the current scene stays.
  void LoadScene(int index);
  void AddSceneLoadListener(SceneLoadListener listener) { sceneLoadListeners_.push_back(std::move(listener)); }

  /// Runs one frame that took `unscaledSeconds` of real time, with the touches reported for it.
  void RunFrame(double unscaledSeconds, const std::vector<TouchReport>& touches = {});

  /// Clones a template or a live object with its children and components. The clone's creation
  /// hooks run at once; its start hooks run before its first frame.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

 private:
  void LoadSceneNow(int index);

  EngineSettings settings_;
  Time time_;
  Log log_;
  Random random_;
  Random cosmeticRandom_;
  Input input_;
  Haptics haptics_;
  UiEventSystem ui_;
  Tweener tweener_;
  std::unique_ptr<PublisherKit> kit_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<EventLogger> eventLogger_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioBackend> audio_;
  SoundEffects soundEffects_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<World> world_;
  int activeScene_ = -1;
  std::optional<int> requestedScene_;
  std::vector<SceneLoadListener> sceneLoadListeners_;
};

}  // namespace rubble
