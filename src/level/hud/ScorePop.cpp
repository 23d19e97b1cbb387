#include "level/hud/ScorePop.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"
#include "platform/ui/Text.h"

namespace rubble {

Ref<ScorePopSpawner> ScorePopSpawner::instance = run_statics::FirstValue(ScorePopSpawner::instance);

void ScorePop::Show(int points) {
  if (Text* text = label.Get()) text->text = "+" + std::to_string(points);
}

void ScorePop::OnFrame() {
  Engine& engine = GetEngine();
  float dt = engine.GetTime().DeltaTime();
  age += dt;
  if (age >= lifetime) {
    engine.GetWorld().Destroy(Owner());
    return;
  }
  Transform& t = GetTransform();
  if (const Camera* camera = Camera::Main()) {
    // A screen height at depth d along the view is about d world units for the game's field of
    // view, so both the rise and the size follow the depth and the pop reads the same near or far.
    // Not the distance: off to the side near the camera's plane that is many times the depth, and
    // a pop there would grow across the screen. Behind the camera it is not drawn.
    const Transform& eye = camera->GetTransform();
    const float depth = std::max(Vector3::Dot(t.Position() - eye.Position(), eye.Forward()), camera->nearClipPlane);
    t.SetPosition(t.Position() + eye.Up() * (riseSpeed * depth * dt));
    t.SetLocalScale(Vector3::One() * (scalePerDistance * depth));
  }
  // Full strength for the first half, then a fade to nothing.
  float alpha = std::clamp(2 * (1 - age / lifetime), 0.0f, 1.0f);
  if (Text* text = label.Get()) text->color.a = alpha;
}

void ScorePopSpawner::OnCreate() {
  if (!instance) instance = this;
}

void ScorePopSpawner::Pop(Vector3 at, int points) {
  GameObject* original = pop.Get();
  if (!original || points <= 0) return;
  GameObject& made = GetEngine().Instantiate(*original, at + offset, Quaternion::Identity());
  made.SetActive(true);
  if (ScorePop* shown = made.GetComponent<ScorePop>()) shown->Show(points);
}

void ScorePopSpawner::PopAt(Vector3 at, int points) {
  if (ScorePopSpawner* spawner = instance.Get()) spawner->Pop(at, points);
}

}  // namespace rubble
