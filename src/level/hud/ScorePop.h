#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"
#include "platform/ui/UiGeometry.h"

namespace rubble {

class GameObject;
class Text;

/// A "+150" over the spot where points were scored: it rises and fades for `lifetime` seconds of
/// frame time, then goes. It keeps one size on screen however far from the camera it is.
class ScorePop : public Component {
 public:
  static constexpr std::string_view TypeName = "ScorePop";

  Ref<Text> label;
  float lifetime = 1.2f;
  /// Rise per second, in screen heights.
  float riseSpeed = 0.06f;
  /// The pop's scale per unit of depth along the camera's view.
  float scalePerDistance = 0.0005f;

  /// Shows `points` as "+points".
  void Show(int points);
  void OnFrame();
  /// Rises by `dt` seconds' worth and takes the size that keeps it one size on screen.
  void FollowCamera(float dt);
  /// Moves up past the other pops it would cover on screen.
  void StandClear();

  static constexpr auto Fields() {
    return std::tuple{Field("label", &ScorePop::label), Field("lifetime", &ScorePop::lifetime),
                      Field("riseSpeed", &ScorePop::riseSpeed), Field("scalePerDistance", &ScorePop::scalePerDistance),
                      PrivateField("age", &ScorePop::age)};
  }

 private:
  /// Where its label shows on screen, if it shows.
  std::optional<UiRect> OnScreen() const;

  float age = 0;
};

/// Puts a score pop where points are scored. Blocks and enemies reach it through `instance`; a
/// level without one scores without pops.
class ScorePopSpawner : public Component {
 public:
  static constexpr std::string_view TypeName = "ScorePopSpawner";

  static Ref<ScorePopSpawner> instance;

  /// The pop template.
  Ref<GameObject> pop;
  /// Where over the scoring object's origin the pop starts.
  Vector3 offset{0, 1, 0};

  void OnCreate();
  void Pop(Vector3 at, int points);
  /// A pop from this level's spawner, if there is one.
  static void PopAt(Vector3 at, int points);

  static constexpr auto Fields() {
    return std::tuple{Field("pop", &ScorePopSpawner::pop), Field("offset", &ScorePopSpawner::offset)};
  }
};

}  // namespace rubble
