#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// One procedural motion of a model's part: the part turns about its local `axis` out to
/// `degrees` and back over `seconds`. It plays by its trigger or by its state name.
struct AnimationMotion {
  std::string state;
  std::string trigger;
  Ref<GameObject> part;
  Vector3 axis{1, 0, 0};
  float degrees = 20;
  float seconds = 1;

  static constexpr auto Fields() {
    return std::tuple{Field("state", &AnimationMotion::state),     Field("trigger", &AnimationMotion::trigger),
                      Field("part", &AnimationMotion::part),       Field("axis", &AnimationMotion::axis),
                      Field("degrees", &AnimationMotion::degrees), Field("seconds", &AnimationMotion::seconds)};
  }
};

/// Plays a model's motions by trigger, by truth-value parameter or by state name, one at a time,
/// on frame time. It remembers every request it was given, so a headless run can tell what the
/// game asked of it. Disabled, it plays nothing and puts the playing part back at rest.
class Animator : public Component {
 public:
  static constexpr std::string_view TypeName = "Animator";
  static constexpr bool kEngineComponent = true;

  std::vector<AnimationMotion> motions;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void Play(const std::string& state);
  /// Every request so far, in order: "trigger Trig1", "bool Walk true", "play Idle".
  const std::vector<std::string>& Requests() const { return requests_; }
  /// The state playing now, or empty text.
  std::string PlayingState() const;

  void OnFrame();
  void OnDisabled();

  static constexpr auto Fields() { return std::tuple{Field("motions", &Animator::motions)}; }

 private:
  void Begin(size_t motion);
  void Finish();

  std::vector<std::string> requests_;
  std::vector<std::string> pendingTriggers_;
  std::map<std::string, bool> bools_;
  int playing_ = -1;
  float elapsed_ = 0;
  Quaternion rest_;
};

}  // namespace rubble
