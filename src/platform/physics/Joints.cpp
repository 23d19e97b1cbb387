#include "platform/physics/Joints.h"

#include "platform/runtime/Engine.h"

namespace rubble {

void Joint::OnEnabled() {
  GetEngine().GetPhysics().MarkComponentsChanged();
}

void Joint::OnDisabled() {
  GetEngine().GetPhysics().MarkComponentsChanged();
}

}  // namespace rubble
