/*
 * Reports a joint switched on or off, so that BuildJoints runs before the next step.
 */
#include "platform/physics/Joints.h"

#include "platform/runtime/Engine.h"

namespace rubble {

void Joint::OnEnabled() {
  GetEngine().GetPhysics().MarkComponentChanged(*this);
}

void Joint::OnDisabled() {
  GetEngine().GetPhysics().MarkComponentChanged(*this);
}

}  // namespace rubble
