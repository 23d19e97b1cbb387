/*
 * Collects the engine's component types into the registry it is given: physics and UI types
 * through their own grouped functions, the others one by one. A component type that is in neither
 * group nor named here is not registered by this call.
 */
#include "platform/PlatformTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsSetup.h"
#include "platform/predict/TrajectoryPredictor.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/UiTypes.h"

namespace rubble {

void RegisterPlatformTypes(TypeRegistry& types) {
  RegisterPhysicsTypes(types);
  types.Register<Animator>();
  types.Register<AudioSource>();
  types.Register<Camera>();
  types.Register<LineRenderer>();
  types.Register<MeshRenderer>();
  types.Register<ParticleBurst>();
  types.Register<TrajectoryPredictor>();
  RegisterUiTypes(types);
}

}  // namespace rubble
