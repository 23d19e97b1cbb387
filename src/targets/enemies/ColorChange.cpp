/*
 * Waits for BadGuyControl to mark the death, then blends two material colours from those read at
 * the start towards the dead ones. OnFrame changes `mat` and assigns it back to the renderer on
 * each frame of the fade.
 */
#include "targets/enemies/ColorChange.h"

#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kFadeDelay = 0.5f;
constexpr const char* kMainColor = "_BaseColor";
constexpr const char* kHighlightColor = "_HColor";

}  // namespace

void ColorChange::OnStart() {
  bgc = Owner().GetComponent<BadGuyControl>();
  MeshRenderer* renderer = model.Get();
  if (!renderer) return;
  mat = renderer->material;
  renderer->material = mat;
  mColor = mat.GetColor(kMainColor);
  hColor = mat.GetColor(kHighlightColor);
}

void ColorChange::OnFrame() {
  const BadGuyControl* control = bgc.Get();
  // An enemy without a BadGuyControl at its start never fades.
  if (!control || !control->isDead) return;
  float dt = GetEngine().GetTime().DeltaTime();
  startTimer += dt;
  if (startTimer <= kFadeDelay) return;
  // At 0.25 per second the fade takes 4 seconds, ending about 4.5 seconds after the death is seen.
  lerp += dt * changeSpeed;
  // Color::Lerp clamps, so progress past 1 holds the dead colours.
  mat.SetColor(kMainColor, Color::Lerp(mColor, mainColor, lerp));
  mat.SetColor(kHighlightColor, Color::Lerp(hColor, highlightColor, lerp));
  if (MeshRenderer* renderer = model.Get()) renderer->material = mat;
}

}  // namespace rubble
