/*
 * Plays one level from a freshly written save and reads how it ended. The constructor starts the
 * engine and puts a touch bot on it; planned shots need ReachLevel first, while a recorded script
 * is fed from the first frame. Finish comes last, since it reads both the level's result and the
 * script the bot recorded.
 */
#include "app/tools/PlanRunner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "game/GameTypes.h"
#include "launch/ProjectileControls.h"
#include "launch/PullLauncherControll.h"
#include "launch/abilities/MoveMighty.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"

namespace rubble {

LevelRun::LevelRun(const LevelStart& start) : level_(start.level) {
  std::filesystem::remove_all(start.dataFolder);
  std::filesystem::create_directories(start.dataFolder);
  // The temporary stream closes at the end of this statement, so the save is complete on disk
  // before the engine is built.
  std::ofstream(start.dataFolder / "Save.Data") << "{\"level\":" << start.level << "}";
  ResetGameRun();
  EngineSettings settings;
  settings.contentFolder = start.contentFolder;
  settings.dataFolder = start.dataFolder;
  settings.seed = start.seed;
  settings.device = DeviceInfo::OfThisMachine();
  engine_ = std::make_unique<Engine>(settings, GameTypes());
  engine_->Start(0);
  bot_ = std::make_unique<TouchBot>(*engine_);
  bot_->SetPickTiming(start.pickTiming);
}

LevelRun::~LevelRun() {
  // The bot was built on the engine, so it goes before it.
  bot_.reset();
  engine_.reset();
  ResetGameRun();
}

bool LevelRun::ReachLevel() {
  return bot_->RunUntil([&] { return engine_->ActiveSceneIndex() == level_; }, 600);
}

bool LevelRun::Play(const PlannedShot& shot) {
  if (shot.turn != 0 && !bot_->Turn(shot.turn)) return false;
  if (!bot_->Shoot("Projectiles/" + shot.projectile, shot.dx, shot.dy)) {
    if (std::getenv("RUBBLE_SOLVE_VERBOSE")) {
      LevelManager* lm = LevelManager::instance.Get();
      std::fprintf(stderr, "    shot at %s refused at frame %ld: stage %d, complete %d\n", shot.projectile.c_str(),
                   engine_->GetTime().FrameCount(), lm ? lm->viewNum : -1, lm ? lm->levelComplete : -1);
    }
    return false;
  }
  if (shot.holdFrames > 0) bot_->Hold(shot.holdFrames, shot.holdDx);
  // The wait's result is dropped: once launched, a shot counts as played even if it ended the
  // level.
  bot_->WaitForPickingStage();
  return true;
}

void LevelRun::Play(const InputScript& script, long lastFrame) {
  while (engine_->GetTime().FrameCount() < lastFrame) {
    // Touches are asked for the coming frame: at count 41 the bot gets those of frame 42.
    bot_->Frame(script.ReportsFor(engine_->GetTime().FrameCount() + 1));
  }
}

std::vector<WaitingProjectile> LevelRun::Waiting() {
  std::vector<WaitingProjectile> waiting;
  if (GameObject* group = engine_->GetWorld().Find("Projectiles")) {
    for (Transform* child : group->GetTransform().Children()) {
      const GameObject& object = child->Owner();
      const auto* p = object.GetComponent<ProjectileControls>();
      // A projectile counts as a flyer when it carries MoveMighty.
      if (p && !p->launched) waiting.push_back({object.Name(), object.GetComponent<MoveMighty>() != nullptr});
    }
  }
  return waiting;
}

PlayOutcome LevelRun::Finish(int limit) {
  PlayOutcome out;
  LevelManager* level = LevelManager::instance.Get();
  if (!level || engine_->ActiveSceneIndex() != level_) return out;
  // Taken before the settling wait, so it marks where the plan's input ended.
  out.lastFrame = engine_->GetTime().FrameCount();
  bot_->RunUntil([&] { return level->levelComplete; }, limit);
  // Running into the limit still counts as played; the fields below then hold the level's state at
  // that moment.
  out.played = true;
  out.won = level->levelSuccess;
  out.stars = level->starsEarned;
  out.enemiesLeft = level->badguys;
  out.score = level->levelScore;
  out.launched = level->objNum;
  out.script = bot_->Script();
  if (auto* launcher = engine_->GetWorld().FindOfType<PullLauncherControll>()) out.canTurn = launcher->rotTop;
  out.waiting = Waiting();
  return out;
}

PlayOutcome PlayPlan(const LevelStart& start, const std::vector<PlannedShot>& plan) {
  LevelRun run(start);
  if (!run.ReachLevel()) return {};
  for (const PlannedShot& shot : plan) {
    if (!run.Play(shot)) return {};
  }
  return run.Finish();
}

}  // namespace rubble
