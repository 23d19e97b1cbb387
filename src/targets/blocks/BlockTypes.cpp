/*
 * Registers five component types with the registry it is given; a further block component that
 * scene files are to name needs its own line here.
 */
#include "targets/blocks/BlockTypes.h"

#include "platform/reflect/TypeBuilder.h"
#include "targets/blocks/BlockControl.h"
#include "targets/blocks/Bomb_Control.h"
#include "targets/blocks/LandingDust.h"
#include "targets/blocks/PartsFlyOff.h"
#include "targets/blocks/ScatterControl.h"

namespace rubble {

void RegisterBlockTypes(TypeRegistry& types) {
  types.Register<BlockControl>();
  types.Register<Bomb_Control>();
  types.Register<ScatterControl>();
  types.Register<PartsFlyOff>();
  types.Register<LandingDust>();
}

}  // namespace rubble
