#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "support/SceneFixture.h"

namespace rubble {

inline void PrintTo(const UiRect& r, std::ostream* os) {
  *os << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
}
inline void PrintTo(const TextRun& run, std::ostream* os) {
  if (run.IsSprite()) {
    *os << "sprite " << run.sprite;
  } else {
    *os << '"' << run.text << '"';
  }
}

}  // namespace rubble

namespace rubble::testing {

/// A scene fixture whose scene files may name the UI components, with helpers that write UI
/// objects as scene JSON and a pointer that presses and lets go the way a finger does.
class UiFixture : public SceneFixture {
 protected:
  UiFixture() {
    AddType<RectTransform>();
    AddType<Canvas>();
    AddType<Image>();
    AddType<Text>();
    AddType<Button>();
  }

  /// A RectTransform of this size at this offset from the middle of its parent.
  static nlohmann::json Rect(Vector2 size, Vector2 position) {
    return {{"type", "RectTransform"},
            {"fields", {{"sizeDelta", {size.x, size.y}}, {"anchoredPosition", {position.x, position.y}}}}};
  }
  /// A RectTransform that covers its parent.
  static nlohmann::json Stretch() {
    return {{"type", "RectTransform"},
            {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
  }
  static nlohmann::json Comp(const std::string& type, nlohmann::json fields = nlohmann::json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
  }
  static nlohmann::json Object(const std::string& name, std::vector<nlohmann::json> components,
                               std::vector<nlohmann::json> children = {}) {
    nlohmann::json o = {{"name", name}, {"components", components}};
    if (!children.empty()) o["children"] = children;
    return o;
  }
  static std::string Scene(std::vector<nlohmann::json> objects) {
    return nlohmann::json{{"objects", std::move(objects)}}.dump();
  }

  /// Runs one frame with the primary finger in this phase at this point; the engine's UI reads it.
  void Pointer(TouchPhase phase, Vector2 at) { engine().RunFrame(1.0 / 60.0, {{0, phase, at}}); }
  UiEventSystem& ui() { return engine().GetUi(); }
  /// A press at one point, a move to the other and a release there, in three frames.
  void Tap(Vector2 down, Vector2 up) {
    Pointer(TouchPhase::Began, down);
    Pointer(TouchPhase::Moved, up);
    Pointer(TouchPhase::Ended, up);
  }
};

}  // namespace rubble::testing
