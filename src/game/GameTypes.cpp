#include "game/GameTypes.h"

#include "data/DataManager.h"
#include "level/DontDestroy.h"
#include "level/LevelEndButtons.h"
#include "level/LevelManager.h"
#include "level/Value.h"
#include "platform/reflect/TypeBuilder.h"
#include "services/AnalyticManager.h"

namespace rubble {

const TypeRegistry& GameTypes() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    r.Register<DataManager>();
    r.Register<AnalyticManager>();
    r.Register<LevelManager>();
    r.Register<Value>();
    r.Register<LevelEndButtons>();
    r.Register<DontDestroy>();
    return r;
  }();
  return registry;
}

void ResetGameRun() {
  DataManager::ResetRun();
  AnalyticManager::ResetRun();
  LevelManager::instance.Reset();
}

}  // namespace rubble
