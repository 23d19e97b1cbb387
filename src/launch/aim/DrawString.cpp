/*
 * Pins a line's two ends to two objects' world positions, leaving the line untouched while its
 * renderer or target is missing.
 */
#include "launch/aim/DrawString.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

namespace rubble {

void DrawString::OnStart() {
  lr = Owner().GetComponent<LineRenderer>();
}

void DrawString::OnLateFrame() {
  LineRenderer* line = lr.Get();
  GameObject* end = target.Get();
  if (!line || !end) return;
  if (line->PositionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, GetTransform().Position());
  line->SetPosition(1, end->GetTransform().Position());
}

}  // namespace rubble
