#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace rubble {

/// The easing every tween uses: ease-out quadratic, fast at first and slowing into the target,
/// 1 - (1 - t)^2 for progress t in 0..1.
float EaseOutQuad(float t);

/// Runs tweens: an object's local scale to a vector, or its world x to a value, over a duration of
/// game time (the frame time passed to Update), then a completion callback.
/// - An object has at most one tween of each kind: a new scale tween on an object replaces its
///   running scale tween, which ends where it got to without calling back; the same for moves.
///   A scale tween and a move tween on one object run side by side.
/// - A tween whose object has been destroyed ends silently, without calling back.
/// - Callbacks come in the order the tweens finish, those finishing in the same update in the
///   order they were started. A tween started from a callback or between updates first moves in
///   the next update; one with a duration of 0 or less reaches its target there.
class Tweener {
 public:
  using Callback = std::function<void()>;

  /// Tweens the transform's local scale from its present value to `target`.
  void ScaleTo(Transform& transform, Vector3 target, float duration, Callback onComplete = {});
  /// Tweens the transform's world x from its present value to `worldX`; y and z are left as they
  /// are each update.
  void MoveX(Transform& transform, float worldX, float duration, Callback onComplete = {});

  /// Advances every tween by `frameTime` seconds and makes the callbacks of those that finished.
  void Update(float frameTime);
  /// Tweens still running.
  size_t ActiveCount() const { return tweens_.size(); }

 private:
  enum class Kind { Scale, MoveX };
  struct Tween {
    Kind kind;
    Ref<GameObject> object;
    Vector3 from;
    Vector3 to;
    float duration;
    float elapsed;
    Callback onComplete;
  };

  void Start(Tween tween);
  /// Applies the tween at its present progress; returns whether it has finished.
  static bool Advance(Tween& tween, float frameTime);

  std::vector<Tween> tweens_;
};

}  // namespace rubble
