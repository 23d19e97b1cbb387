/*
 * Registers the enemy component types one by one with the caller's registry; a new enemy component
 * needs its own line here before scene files can name it.
 */
#include "targets/enemies/EnemyTypes.h"

#include "platform/reflect/TypeBuilder.h"
#include "targets/enemies/BadGuyAnimation.h"
#include "targets/enemies/BadGuyControl.h"
#include "targets/enemies/Breath.h"
#include "targets/enemies/ColorChange.h"
#include "targets/enemies/Emojis.h"
#include "targets/enemies/HideBehindScenery.h"
#include "targets/enemies/HideRenderer.h"
#include "targets/enemies/StartRagdoll.h"

namespace rubble {

void RegisterEnemyTypes(TypeRegistry& types) {
  types.Register<StartRagdoll>();
  types.Register<BadGuyControl>();
  types.Register<ColorChange>();
  types.Register<BadGuyAnimation>();
  types.Register<Breath>();
  types.Register<Emojis>();
  types.Register<HideBehindScenery>();
  types.Register<HideRenderer>();
}

}  // namespace rubble
