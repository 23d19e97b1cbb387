#include "app/StateDump.h"

#include "data/DataManager.h"
#include "level/LevelManager.h"
#include "platform/reflect/Contexts.h"
#include "platform/reflect/RecordJson.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

class PathNames final : public DumpContext {
 public:
  explicit PathNames(Content& content) : content_(content) {}
  std::string NameOf(const GameObject& object) const override {
    if (object.GetWorld()) return object.Path();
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
    out[std::string(field.name)] = nlohmann::ordered_json::parse(field.dump(component, names).dump());
  }
  return out;
}

nlohmann::ordered_json DumpGameState(Engine& engine) {
  nlohmann::ordered_json state;
  state["frame"] = engine.GetTime().FrameCount();
  state["scene"] = engine.ActiveSceneIndex();
  LevelManager* level = LevelManager::instance.Get();
  state["levelManager"] = level ? DumpComponent(*level) : nlohmann::ordered_json();
  state["saveData"] = RecordToJsonValue(DataManager::saveData);
  state["abData"] = RecordToJsonValue(DataManager::abData);
  state["sessionData"] = RecordToJsonValue(DataManager::sessionData);
  nlohmann::ordered_json haptics = nlohmann::ordered_json::array();
  for (HapticKind kind : engine.GetHaptics().Played())
    haptics.push_back(std::string(HapticKindName(kind)));
  state["haptics"] = haptics;
  return state;
}

}  // namespace rubble
