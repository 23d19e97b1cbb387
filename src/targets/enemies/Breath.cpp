/*
 * Sets the local position from the stored start plus a sine offset, not from the current position,
 * so errors do not build up.
 */
#include "targets/enemies/Breath.h"

#include "platform/core/Transform.h"
#include "platform/math/PortableMath.h"
#include "platform/runtime/Engine.h"

namespace rubble {

void Breath::OnStart() {
  startPos = GetTransform().LocalPosition();
}

void Breath::OnFrame() {
  // A period of 5 gives a cycle of about 31.4 seconds.
  float o = amplitude * math::Sin(GetEngine().GetTime().TimeSinceLevelLoad() / period);
  Vector3 p = startPos + Vector3{0, o, 0};
  if (zMov) p.z = startPos.z + o;
  GetTransform().SetLocalPosition(p);
}

}  // namespace rubble
