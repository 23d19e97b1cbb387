/*
 * Holds the level state that cameras, buttons and effects share, and advances it once a frame.
 * OnCreate counts the tagged projectiles and enemies and totals the attainable score; OnStart logs
 * the start and, in the splash, launches the sequence that loads the saved level. After that
 * OnFrame applies time control and turns the counters into a win or a loss, while NextLevel and
 * ReplayLevel leave the scene.
 */
#include "level/LevelManager.h"

#include "data/DataManager.h"
#include "feedback/SoundManager.h"
#include "level/PlayStages.h"
#include "level/Value.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"
#include "services/AnalyticManager.h"

namespace rubble {

Ref<LevelManager> LevelManager::instance = run_statics::FirstValue(LevelManager::instance);
bool LevelManager::lastLevelFinished = run_statics::FirstValue(LevelManager::lastLevelFinished, false);

namespace {

constexpr float kWinDelay = 2.5f;
constexpr int kProjectileBonus = 10000;

struct TimeModeSettings {
  float timeScale;
  float fixedStep;
};

// Normal play runs at one and a half times real speed; the slow-motion modes step physics finer.
constexpr TimeModeSettings kTimeModes[] = {{1.5f, 0.02f}, {0.5f, 0.015f}, {0.2f, 0.004f}};
// timeControl indexes the table directly, so its rows must stay in the order of the TimeControl
// values.
static_assert(std::size(kTimeModes) == TimeControl::ViewRotationSlowMotion + 1);

}  // namespace

void LevelManager::OnCreate() {
  objNum = 0;
  fb_logged_replay = fb_logged_success = fb_logged_fail = false;
  levelComplete = levelSuccess = levelFailed = fb_logged = false;

  World& world = GetEngine().GetWorld();
  objCount = static_cast<int>(world.FindAllWithTag("Projectile").size());
  badguys = static_cast<int>(world.FindAllWithTag("Enemy").size());

  levelScore = 0;
  starsEarned = 0;
  viewNum = CameraStage::LevelStart;

  for (const Value* v : world.FindAllOfType<Value>())
    levelFullScore += v->value;
  // One projectile's bonus is left out of the total: three projectiles add 20000, not 30000.
  levelFullScore += objCount * kProjectileBonus - kProjectileBonus;

  if (!instance) instance = this;
}

void LevelManager::OnStart() {
  // Only scene 0 without isMenu counts as the splash and goes on to EndSplash.
  if (GetEngine().ActiveSceneIndex() != 0 || isMenu) {
    if (!fb_logged) {
      LogLevelEvent(DataManager::saveData.level, static_cast<int>(LevelAction::Start));
      fb_logged = true;
    }
    return;
  }
  StartSequence(EndSplash());
  if (!fb_logged) {
    LogLevelEvent(0, static_cast<int>(LevelAction::Start));
    fb_logged = true;
  }
}

Sequence LevelManager::EndSplash() {
  co_await WaitSeconds(timeToWait);
  LogLevelEvent(0, static_cast<int>(LevelAction::Complete), 1);
  int level = DataManager::saveData.level;
  Engine& engine = GetEngine();
  if (level < 1 || level >= engine.GetContent().SceneCount()) {
    // A saved level that names no level scene would leave the player in the splash for good.
    engine.GetLog().Error("Saved level " + std::to_string(level) + " names no level scene; starting from level 1");
    level = 1;
    DataManager::saveData.level = level;
  }
  LoadScene(level);
}

// Events go out before the verdicts are reached, so a win or loss decided by the last two calls is
// logged and heard on the next frame.
void LevelManager::OnFrame() {
  ApplyResetCountdown();
  ApplyTimeControl();
  SendEndEvents();
  Stars();
  LevelFailCheck();
}

void LevelManager::ApplyResetCountdown() {
  if (resetAnim <= 0) return;
  resetAnim -= GetEngine().GetTime().DeltaTime();
  // Holds the stage at Picking through the last half second: 0.52 less a 0.03 s frame leaves 0.49,
  // and the stage switches.
  if (resetAnim > 0 && resetAnim < 0.5f) viewNum = CameraStage::Picking;
}

void LevelManager::ApplyTimeControl() {
  // Pausing leaves timeControl alone, so the chosen mode comes back on the first frame after it.
  if (paused) {
    GetEngine().GetTime().SetTimeScale(0);
    return;
  }
  // A value outside the table keeps the current scale and step.
  if (timeControl < 0 || timeControl >= static_cast<int>(std::size(kTimeModes))) return;
  Time& time = GetEngine().GetTime();
  time.SetTimeScale(kTimeModes[timeControl].timeScale);
  time.SetFixedDeltaTime(kTimeModes[timeControl].fixedStep);
}

void LevelManager::SendEndEvents() {
  // A loss takes precedence over a win. The flags matter because gameOver and winner stay set, and
  // each event and sound must come once.
  if (gameOver) {
    levelComplete = true;
    levelFailed = true;
    if (!fb_logged_fail) {
      LogLevelEvent(DataManager::saveData.level, static_cast<int>(LevelAction::Fail));
      SoundManager::Play(SoundManager::soundEffect::LoseStinger);
      fb_logged_fail = true;
    }
  } else if (winner && !fb_logged_success) {
    LogLevelEvent(DataManager::saveData.level, static_cast<int>(LevelAction::Complete));
    SoundManager::Play(SoundManager::soundEffect::WinStinger);
    fb_logged_success = true;
  }
}

void LevelManager::Stars() {
  if (badguys != 0) return;
  winTimer += GetEngine().GetTime().DeltaTime();
  if (!(winTimer > kWinDelay)) return;
  // Stars keeps running after the win, so the bonus needs this guard. With three projectiles and
  // objNum at 1 it adds 20000.
  if (!scoreAdded) {
    scoreAdded = true;
    int bonus = (objCount - objNum) * kProjectileBonus;
    levelScore += bonus;
    gained = static_cast<float>(bonus);
  }
  // Single-precision products, as the star thresholds are defined: a score equal to a
  // threshold earns the lower count.
  float full = static_cast<float>(levelFullScore);
  float score = static_cast<float>(levelScore);
  starsEarned = 1;
  // Out of a full score of 100000, 60000 earns one star, 80000 two and 90000 three.
  if (full * 0.7f < score) starsEarned = full * 0.85f < score ? 3 : 2;
  levelComplete = levelSuccess = winner = true;
}

void LevelManager::LevelFailCheck() {
  // Waiting for Picking lets the final shot play out before the level is lost.
  if (badguys > 0 && objNum >= objCount && viewNum == CameraStage::Picking) gameOver = true;
}

void LevelManager::NextLevel() {
  Engine& engine = GetEngine();
  if (isLastLevel) {
    lastLevelFinished = true;
    DataManager::saveData.level = 1;
    LoadScene(1);
    return;
  }
  // The save and the scene advance separately: the next scene follows the active one, not the
  // saved number.
  DataManager::saveData.level += 1;
  LoadScene(engine.ActiveSceneIndex() + 1);
}

void LevelManager::ReplayLevel() {
  if (!fb_logged_replay) {
    LogLevelEvent(DataManager::saveData.level, static_cast<int>(LevelAction::Replay));
    fb_logged_replay = true;
  }
  LoadScene(GetEngine().ActiveSceneIndex());
}

void LevelManager::LoadScene(int scene) {
  GetEngine().LoadScene(scene);
}

void LevelManager::LogLevelEvent(int level, int action, float stars) {
  // The analytics service lives on the splash's kept-alive object; a level opened without the
  // splash (a tool or a test) plays on without events.
  if (AnalyticManager* analytics = AnalyticManager::instance.Get()) {
    analytics->logLevel(level, static_cast<LevelAction>(action), stars);
  }
}

}  // namespace rubble
