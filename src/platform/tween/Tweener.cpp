/*
 * Keeps the running tweens in one list that Start adds to and Update advances, writing each value
 * straight to the transform and dropping the entries that are done.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>

namespace rubble {

float EaseOutQuad(float t) {
  // Without the clamp the curve would turn back past the end: t = 2 would give 0, the same as t =
  // 0.
  t = std::clamp(t, 0.0f, 1.0f);
  return 1 - (1 - t) * (1 - t);
}

void Tweener::ScaleTo(Transform& transform, Vector3 target, float duration, Callback onComplete) {
  Start({Kind::Scale, transform.Owner(), transform.LocalScale(), target, duration, 0, std::move(onComplete)});
}

void Tweener::MoveX(Transform& transform, float worldX, float duration, Callback onComplete) {
  float x = transform.Position().x;
  Start({Kind::MoveX, transform.Owner(), {x, 0, 0}, {worldX, 0, 0}, duration, 0, std::move(onComplete)});
}

void Tweener::Start(Tween tween) {
  std::erase_if(tweens_, [&](const Tween& t) { return t.kind == tween.kind && t.object == tween.object; });
  tweens_.push_back(std::move(tween));
}

bool Tweener::Advance(Tween& tween, float frameTime) {
  tween.elapsed += frameTime;
  // A duration of 0 or less counts as complete at once, which also avoids dividing by zero.
  float progress = tween.duration > 0 ? tween.elapsed / tween.duration : 1;
  // The end value is written as given, so neither rounding nor a long frame can make the tween
  // miss its target.
  Vector3 value = progress >= 1 ? tween.to : Vector3::Lerp(tween.from, tween.to, EaseOutQuad(progress));
  Transform& transform = tween.object->GetTransform();
  if (tween.kind == Kind::Scale) {
    transform.SetLocalScale(value);
  } else {
    Vector3 position = transform.Position();
    position.x = value.x;
    transform.SetPosition(position);
  }
  return progress >= 1;
}

void Tweener::Update(float frameTime) {
  // Callbacks run after the list is settled, since they may start or replace tweens.
  std::vector<Callback> finished;
  std::erase_if(tweens_, [&](Tween& tween) {
    if (!tween.object) return true;
    if (!Advance(tween, frameTime)) return false;
    // Moved out because the entry, and its callback with it, is about to be erased.
    if (tween.onComplete) finished.push_back(std::move(tween.onComplete));
    return true;
  });
  for (const Callback& callback : finished)
    callback();
}

}  // namespace rubble
