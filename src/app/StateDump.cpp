/*
 * Turns live game state into ordered JSON, whose keys stay in the order they are written.
 * DumpGameState gathers the engine's counters, the static records of DataManager and what has been
 * played, and hands the level manager to DumpComponent, which walks the component's described
 * fields. References within those fields become text through the naming context passed to each
 * field's dump function.
 */
#include "app/StateDump.h"

#include "data/DataManager.h"
#include "feedback/SoundManager.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Contexts.h"
#include "platform/reflect/RecordJson.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

// Keeps only a reference to the content, so it must not outlive the engine that owns it.
class PathNames final : public DumpContext {
 public:
  explicit PathNames(Content& content) : content_(content) {}
  std::string NameOf(const GameObject& object) const override {
    if (object.GetWorld()) return object.Path();
    // An object outside any world is first looked up among the dormant content; its own path
    // serves when the content has no name for it.
    return content_.NameOfDormant(object).value_or(object.Path());
  }

 private:
  Content& content_;
};

}  // namespace

nlohmann::ordered_json DumpComponent(const Component& component) {
  PathNames names(component.GetEngine().GetContent());
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const FieldInfo& field : component.Type().fields) {
    // Goes through text and back, so the value ends up as ordered JSON whatever JSON type the
    // field's function returns.
    out[std::string(field.name)] = nlohmann::ordered_json::parse(field.dump(component, names).dump());
  }
  return out;
}

namespace {

nlohmann::ordered_json DumpMusic() {
  nlohmann::ordered_json music;
  SoundManager* sound = SoundManager::instance.Get();
  AudioSource* source = sound ? sound->bgMusic.Get() : nullptr;
  // Without a sound manager or a music source both keys are still written, as false and 0.
  music["playing"] = source && source->IsPlaying();
  music["started"] = source ? source->PlayCount() : 0;
  return music;
}

nlohmann::ordered_json DumpAds(PublisherKit& kit) {
  nlohmann::ordered_json ads;
  ads["initialized"] = kit.MediationInitialized();
  for (auto [kind, name] : {std::pair{PublisherKit::AdKind::Interstitial, "interstitial"},
                            std::pair{PublisherKit::AdKind::Rewarded, "rewarded"}}) {
    const PublisherKit::Counts& counts = kit.CountsOf(kind);
    ads[name] = {{"ready", kit.IsReady(kind)},
                 {"shows", counts.shows},
                 {"closes", counts.closes},
                 {"failures", counts.failures},
                 {"rewards", counts.rewards}};
  }
  ads["banner"] = kit.BannerVisible();
  return ads;
}

}  // namespace

nlohmann::ordered_json DumpGameState(Engine& engine) {
  nlohmann::ordered_json state;
  state["frame"] = engine.GetTime().FrameCount();
  state["scene"] = engine.ActiveSceneIndex();
  LevelManager* level = LevelManager::instance.Get();
  // With no level the key stays, holding null.
  state["levelManager"] = level ? DumpComponent(*level) : nlohmann::ordered_json();
  state["saveData"] = RecordToJsonValue(DataManager::saveData);
  state["abData"] = RecordToJsonValue(DataManager::abData);
  state["sessionData"] = RecordToJsonValue(DataManager::sessionData);
  // Made an array up front, so a run without haptics reads [] and not null.
  nlohmann::ordered_json haptics = nlohmann::ordered_json::array();
  for (HapticKind kind : engine.GetHaptics().Played())
    haptics.push_back(std::string(HapticKindName(kind)));
  state["haptics"] = haptics;
  state["sounds"] = engine.GetSoundEffects().Played();
  state["music"] = DumpMusic();
  state["ads"] = DumpAds(engine.GetKit());
  return state;
}

}  // namespace rubble
