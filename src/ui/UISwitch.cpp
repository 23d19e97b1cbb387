/*
 * Turns a click or a Set call into a new state and a start time, from which OnFrame works out the
 * slide's progress. Change draws that progress and, at 1, clears the start time, which ends the
 * slide and lets input in again.
 */
#include "ui/UISwitch.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rubble {

void UISwitch::Set(bool flag, bool immediately) {
  if (IsAnimating() || isOn == flag) return;
  // The state flips before the slide, so Get reports the new value from its first moment.
  isOn = flag;
  if (immediately) {
    Change(1);
  } else {
    startTime = RealTimeNow();
  }
}

void UISwitch::OnCreate() {
  Change(1);
}

void UISwitch::OnFrame() {
  if (startTime <= 0) return;
  // Avoids dividing by zero; the change then shows whole on the next frame.
  if (duration <= 0) {
    Change(1);
    return;
  }
  Change(std::clamp((RealTimeNow() - startTime) / duration, 0.0f, 1.0f));
}

void UISwitch::OnPointerClick() {
  if (IsAnimating()) return;
  isOn = !isOn;
  startTime = RealTimeNow();
}

void UISwitch::Change(float t) {
  if (RectTransform* knob = handle.Get()) {
    Vector2 point = isOn ? Vector2::Lerp(Min, Max, t) : Vector2::Lerp(Max, Min, t);
    knob->pivot = point;
    knob->anchorMax = point;
    knob->anchorMin = point;
  }
  if (RectTransform* offMark = off.Get()) {
    float s = isOn ? 1 - t : t;
    offMark->Owner().GetTransform().SetLocalScale({s, s, s});
  }
  if (Image* track = background.Get()) {
    track->color = isOn ? Color::Lerp(offColor, onColor, t) : Color::Lerp(onColor, offColor, t);
  }
  if (t >= 1) startTime = 0;
}

float UISwitch::RealTimeNow() const {
  return GetEngine().GetTime().UnscaledTime();
}

}  // namespace rubble
