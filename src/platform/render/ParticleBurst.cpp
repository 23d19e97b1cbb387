/*
 * Stamps a burst with the precise game clock at creation, schedules its object's destruction, and
 * measures age from that stamp.
 */
#include "platform/render/ParticleBurst.h"

#include "platform/runtime/Engine.h"

namespace rubble {

void ParticleBurst::OnCreate() {
  Engine& engine = GetEngine();
  bornAt_ = engine.GetTime().GameTimePrecise();
  engine.GetWorld().Destroy(Owner(), lifetime);
}

float ParticleBurst::Age() const {
  return static_cast<float>(GetEngine().GetTime().GameTimePrecise() - bornAt_);
}

}  // namespace rubble
