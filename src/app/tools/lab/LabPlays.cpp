/*
 * Plans the plays that measure a level and carries each one out in a LevelRun of its own.
 * PlanLevel lists them as plain data: a grid of aimed shots, random plays, taps, turns and, if
 * there is one, the kept script with its variations. RunPlay takes one entry; a script is replayed
 * from the first frame, while the other kinds first wait for the picking stage and then go through
 * PlayFromPick. A play that could not be made comes back as a default result.
 */
#include "app/tools/lab/LabPlays.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "app/tools/PlanRunner.h"
#include "app/tools/lab/ScriptVariants.h"
#include "launch/PullLauncherControll.h"
#include "level/LevelManager.h"

namespace rubble::lab {
namespace {

constexpr float kShortestPull = 60, kLongestPull = 400, kWidestSideways = 200;
constexpr int kRandomShots = 3;
// A level with timers (bombs, knock-outs by displacement, the win's count-down) decides a moment
// after the last touch; a turned view has no shot to end, so it waits as long as a replayed script.
constexpr int kSettleFrames = 600, kScriptSettleFrames = 900;
constexpr float kScriptShift = 6;
constexpr uint64_t kScriptSeeds[] = {3, 11, 19};

/// Uniform in [0, 1), the same from every standard library.
double Uniform(std::mt19937_64& random) {
  // The top 53 bits fill a double's precision exactly, so the largest value, 2^53 - 1, still
  // scales to just under 1.
  return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

PlayResult ResultOf(const PlayOutcome& outcome) {
  PlayResult r;
  r.played = outcome.played;
  r.scored = outcome.played && outcome.score > 0;
  r.won = outcome.played && outcome.won;
  // Stars count only with a win, whatever the level had tallied.
  r.stars = static_cast<int8_t>(r.won ? outcome.stars : 0);
  r.score = outcome.score;
  // Capped because the field is 8 bits wide and a larger count would wrap.
  r.shots = static_cast<int8_t>(std::min(outcome.launched, 127));
  return r;
}

PlayResult PlayShot(LevelRun& run, const std::string& projectile, float dx, float dy) {
  if (!run.Play(PlannedShot{0, projectile, dx, dy, 0, 0})) return {};
  return ResultOf(run.Finish(kSettleFrames));
}

PlayResult PlayTap(LevelRun& run, const std::string& projectile) {
  if (!run.Bot().Tap("Projectiles/" + projectile)) return {};
  run.Bot().WaitForPickingStage();
  return ResultOf(run.Finish(kSettleFrames));
}

// The seed fixes every pick and pull, so the order of the draws matters: projectile, then
// sideways, then down. Changing it changes each random play.
PlayResult PlayRandom(LevelRun& run, uint64_t seed) {
  std::mt19937_64 random(seed);
  for (int shot = 0; shot < kRandomShots; ++shot) {
    std::vector<WaitingProjectile> waiting = run.Waiting();
    LevelManager* level = LevelManager::instance.Get();
    if (waiting.empty() || !level || level->levelComplete) break;
    const std::string& pick = waiting[random() % waiting.size()].name;
    // A draw of 0.25 gives (0.5 - 1) * 200 = -100 sideways; for the pull below it gives -(60 +
    // 0.25 * 340) = -145.
    float dx = static_cast<float>((Uniform(random) * 2 - 1) * kWidestSideways);
    float dy = static_cast<float>(-(kShortestPull + Uniform(random) * (kLongestPull - kShortestPull)));
    // A refused shot ends the play but keeps what the earlier ones reached.
    if (!run.Play(PlannedShot{0, pick, dx, dy, 0, 0})) break;
  }
  return ResultOf(run.Finish(kSettleFrames));
}

PlayResult PlayTurn(LevelRun& run, float drag) {
  auto* launcher = run.GetEngine().GetWorld().FindOfType<PullLauncherControll>();
  // A level whose view cannot turn gives a default result, not a loss.
  if (!launcher || !launcher->rotTop || !run.Bot().Turn(drag)) return {};
  return ResultOf(run.Finish(kScriptSettleFrames));
}

}  // namespace

// Expects a run that has reached its level and stands at the picking stage, as RunPlay leaves it.
PlayResult PlayFromPick(LevelRun& run, const LabPlay& play) {
  std::vector<WaitingProjectile> waiting = run.Waiting();
  switch (play.kind) {
    case PlayKind::AimedShot:
      if (waiting.empty()) return {};
      return PlayShot(run, waiting.front().name, play.dx, play.dy);
    case PlayKind::Tap:
      // Taps are planned without knowing the row's length, so an index past its end is simply not
      // played.
      if (play.projectile >= static_cast<int>(waiting.size())) return {};
      // A shot with zero pull takes the bot's shooting path where the plain tap does not.
      if (play.stillMoves) return PlayShot(run, waiting[play.projectile].name, 0, 0);
      return PlayTap(run, waiting[play.projectile].name);
    case PlayKind::RandomPlay:
      return PlayRandom(run, play.randomSeed);
    case PlayKind::Turn:
      return PlayTurn(run, play.dx);
    case PlayKind::KeptScript:
      break;
  }
  return {};
}

PlayResult PlayScript(const LabPlay& play, const LabSettings& settings) {
  if (play.kind != PlayKind::KeptScript) return {};
  auto parsed = InputScript::Parse(play.script, "kept script");
  if (!std::holds_alternative<InputScript>(parsed)) return {};
  // There is no ReachLevel here: the script's frames count from the engine's start, splash
  // included.
  LevelRun run({play.level, settings.contentFolder, settings.dataFolder, play.gameSeed});
  run.Play(std::get<InputScript>(parsed), LastTouchFrame(play.script));
  return ResultOf(run.Finish(kScriptSettleFrames));
}

AimGrid AimGrid::ForShots(int shots) {
  AimGrid grid;
  grid.columns = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(std::max(shots, 1)))));
  // An odd count puts one column at exactly 0 sideways. For 121 shots this gives 11 by 11; for 100
  // the root 10 becomes 11 columns, leaving 9 rows and 99 shots.
  if (grid.columns % 2 == 0) ++grid.columns;
  grid.rows = std::max(1, shots / grid.columns);
  return grid;
}

float AimGrid::Sideways(int column) const {
  // A single column would divide by zero below. With 11 columns, 0, 5 and 10 give -200, 0 and 200.
  if (columns == 1) return 0;
  return -kWidestSideways + 2 * kWidestSideways * static_cast<float>(column) / static_cast<float>(columns - 1);
}

float AimGrid::Pull(int row) const {
  // A single row takes the middle pull, 230; with 11 rows, row 1 pulls 60 + 340 / 10 = 94.
  if (rows == 1) return (kShortestPull + kLongestPull) / 2;
  return kShortestPull + (kLongestPull - kShortestPull) * static_cast<float>(row) / static_cast<float>(rows - 1);
}

const std::vector<float>& TurnDrags() {
  static const std::vector<float> drags = {-720, -480, -240, -120, 120, 240, 480, 720};
  return drags;
}

std::vector<LabPlay> PlanLevel(int level, const AimGrid& grid, int randomPlays, uint64_t seed,
                               const std::string& keptScript) {
  std::vector<LabPlay> plays;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      LabPlay p{.level = level, .kind = PlayKind::AimedShot, .row = row, .column = column};
      p.dx = grid.Sideways(column);
      // Pull gives a length, and dragging down is negative y.
      p.dy = -grid.Pull(row);
      plays.push_back(p);
    }
  }
  for (int i = 0; i < randomPlays; ++i) {
    // Each play draws from its own sequence, so a play comes out the same whichever worker plays it.
    std::seed_seq sequence{seed, static_cast<uint64_t>(level), static_cast<uint64_t>(i)};
    std::mt19937_64 seeder(sequence);
    // Only the first number drawn is kept; PlayRandom seeds its own generator with it.
    plays.push_back({.level = level, .kind = PlayKind::RandomPlay, .randomSeed = seeder()});
  }
  for (int i = 0; i < kMostTaps; ++i) {
    for (bool stillMoves : {false, true})
      plays.push_back({.level = level, .kind = PlayKind::Tap, .projectile = i, .stillMoves = stillMoves});
  }
  for (float drag : TurnDrags())
    plays.push_back({.level = level, .kind = PlayKind::Turn, .dx = drag});
  if (keptScript.empty()) return plays;
  plays.push_back({.level = level, .kind = PlayKind::KeptScript, .script = keptScript});
  struct Shift {
    float dx, dy;
    const char* name;
  };
  // Screen y runs upward: a pull that ends higher is a shorter pull.
  const Shift shifts[] = {{kScriptShift, 0, "pulls 6 px right"},
                          {-kScriptShift, 0, "pulls 6 px left"},
                          {0, kScriptShift, "pulls 6 px shorter"},
                          {0, -kScriptShift, "pulls 6 px longer"}};
  for (const Shift& shift : shifts) {
    plays.push_back({.level = level,
                     .kind = PlayKind::KeptScript,
                     .script = ShiftPulls(keptScript, shift.dx, shift.dy).value_or(""),
                     .variation = shift.name});
  }
  // The touches stay the same here and only the game's seed changes.
  for (uint64_t gameSeed : kScriptSeeds) {
    plays.push_back({.level = level,
                     .kind = PlayKind::KeptScript,
                     .script = keptScript,
                     .gameSeed = gameSeed,
                     .variation = "seed " + std::to_string(gameSeed)});
  }
  return plays;
}

PlayResult RunPlay(const LabPlay& play, const LabSettings& settings) {
  if (play.kind == PlayKind::KeptScript) return PlayScript(play, settings);
  // These plays share one game seed, so on a level they differ only by their touches.
  LevelRun run({play.level, settings.contentFolder, settings.dataFolder, kGameSeed});
  if (!run.ReachLevel() || !run.Bot().WaitForPickingStage()) return {};
  return PlayFromPick(run, play);
}

}  // namespace rubble::lab
