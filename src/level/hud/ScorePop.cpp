#include "level/hud/ScorePop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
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
  FollowCamera(dt);
  // Full strength for the first half, then a fade to nothing.
  float alpha = std::clamp(2 * (1 - age / lifetime), 0.0f, 1.0f);
  if (Text* text = label.Get()) text->color.a = alpha;
}

void ScorePop::FollowCamera(float dt) {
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
}

std::optional<UiRect> ScorePop::OnScreen() const {
  const Text* text = label.Get();
  const RectTransform* rect = text ? text->Rect() : nullptr;
  const Canvas* canvas = Owner().GetComponent<Canvas>();
  if (!rect || !canvas || !canvas->RootPlacement()) return std::nullopt;
  return rect->ScreenRect();
}

void ScorePop::StandClear() {
  const Camera* camera = Camera::Main();
  if (!camera) return;
  std::vector<UiRect> taken;
  for (ScorePop* other : GetEngine().GetWorld().FindAllOfType<ScorePop>()) {
    if (other == this) continue;
    if (std::optional<UiRect> r = other->OnScreen()) taken.push_back(*r);
  }
  auto overlaps = [](const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  // Enemies that fall together score at nearly one spot: each later pop goes up past what it
  // covers, once for each pop at most.
  for (size_t tries = 0; tries < taken.size(); ++tries) {
    std::optional<UiRect> mine = OnScreen();
    if (!mine) return;
    auto covered = std::find_if(taken.begin(), taken.end(), [&](const UiRect& r) { return overlaps(*mine, r); });
    if (covered == taken.end()) return;
    Transform& t = GetTransform();
    const Transform& eye = camera->GetTransform();
    const float pixelsPerUnit =
        camera->WorldToScreenPoint(t.Position() + eye.Up()).y - camera->WorldToScreenPoint(t.Position()).y;
    if (pixelsPerUnit <= 0) return;
    // A pixel over, so that rounding does not leave them touching.
    t.SetPosition(t.Position() + eye.Up() * ((covered->max.y - mine->min.y + 1) / pixelsPerUnit));
  }
}

void ScorePopSpawner::OnCreate() {
  if (!instance) instance = this;
}

void ScorePopSpawner::Pop(Vector3 at, int points) {
  GameObject* original = pop.Get();
  if (!original || points <= 0) return;
  GameObject& made = GetEngine().Instantiate(*original, at + offset, Quaternion::Identity());
  made.SetActive(true);
  if (ScorePop* shown = made.GetComponent<ScorePop>()) {
    shown->Show(points);
    // Points are scored in the physics step, after the pops' frame: sized now, it is not drawn at
    // its template's scale, a hundred times too large, until its first frame.
    shown->FollowCamera(0);
    shown->StandClear();
  }
}

void ScorePopSpawner::PopAt(Vector3 at, int points) {
  if (ScorePopSpawner* spawner = instance.Get()) spawner->Pop(at, points);
}

}  // namespace rubble
