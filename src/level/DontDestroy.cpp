/*
 * Hands its owner to the world's keep-alive on creation and logs it.
 */
#include "level/DontDestroy.h"

#include "platform/runtime/Engine.h"

namespace rubble {

void DontDestroy::OnCreate() {
  GetEngine().GetWorld().KeepAlive(Owner());
  GetEngine().GetLog().Info("DDOL " + Owner().Name());
}

}  // namespace rubble
