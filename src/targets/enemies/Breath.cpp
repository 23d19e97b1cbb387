#include "targets/enemies/Breath.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/runtime/Engine.h"

namespace rubble {

void Breath::OnStart() {
  startPos = GetTransform().LocalPosition();
}

void Breath::OnFrame() {
  float o = amplitude * std::sin(GetEngine().GetTime().TimeSinceLevelLoad() / period);
  Vector3 p = startPos + Vector3{0, o, 0};
  if (zMov) p.z = startPos.z + o;
  GetTransform().SetLocalPosition(p);
}

}  // namespace rubble
