// rubble-solve: finds a way to win one level by touch and writes it as an input script.
//
//   rubble-solve LEVEL OUT.jsonl
//
// The run starts as `rubble --headless --seed 7` does with a data folder whose "Save.Data" holds
// {"level": LEVEL}: the splash, then that level. Shots are searched greedily: each step tries every
// waiting projectile over a grid of pulls and keeps the one that leaves the fewest enemies standing
// (then the highest score), until the level is won. Levels that allow turning the view first try a
// few turns; flyers are also tried with a finger held down after the launch. The script it writes
// is what tests/levels replays to prove the level can be won, and with how many stars. With
// RUBBLE_SOLVE_VERBOSE set it prints every shot it tries and how it went, and why a shot it could
// not play was refused.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/TouchBot.h"
#include "game/GameTypes.h"
#include "launch/ProjectileControls.h"
#include "launch/PullLauncherControll.h"
#include "launch/abilities/MoveMighty.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"

namespace rubble {
namespace {

constexpr uint64_t kSeed = 7;

struct Action {
  float turn = 0;  // a view turn before the shot, in pixels of drag
  std::string projectile;
  float dx = 0;
  float dy = 0;
  int holdFrames = 0;  // a finger held after the launch (flyers climb while it is down)
  float holdDx = 0;
};

struct Outcome {
  bool played = false;
  bool won = false;
  int stars = 0;
  int enemiesLeft = 1 << 20;
  int score = 0;
  struct Waiting {
    std::string name;
    bool flyer = false;
  };
  std::vector<Waiting> waiting;  // projectiles not yet launched, in the row's order
  bool canTurn = false;
  std::string script;
  long lastFrame = 0;
};

class Solver {
 public:
  Solver(int level, std::filesystem::path data) : level_(level), data_(std::move(data)) {}

  Outcome Play(const std::vector<Action>& actions) {
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    std::ofstream(data_ / "Save.Data") << "{\"level\":" << level_ << "}";
    ResetGameRun();
    EngineSettings settings;
    settings.contentFolder = RUBBLE_CONTENT_DIR;
    settings.dataFolder = data_;
    settings.seed = kSeed;
    settings.device = DeviceInfo::OfThisMachine();
    Engine engine(settings, GameTypes());
    engine.Start(0);
    TouchBot bot(engine);
    Outcome out;
    if (!bot.RunUntil([&] { return engine.ActiveSceneIndex() == level_; }, 600)) return out;
    for (const Action& a : actions) {
      if (a.turn != 0 && !bot.Turn(a.turn)) return out;
      if (!bot.Shoot("Projectiles/" + a.projectile, a.dx, a.dy)) {
        if (std::getenv("RUBBLE_SOLVE_VERBOSE")) {
          LevelManager* lm = LevelManager::instance.Get();
          std::fprintf(stderr, "    shot at %s refused at frame %ld: stage %d, complete %d\n", a.projectile.c_str(),
                       engine.GetTime().FrameCount(), lm ? lm->viewNum : -1, lm ? lm->levelComplete : -1);
        }
        return out;
      }
      if (a.holdFrames > 0) bot.Hold(a.holdFrames, a.holdDx);
      bot.WaitForPickingStage();
    }
    LevelManager* level = LevelManager::instance.Get();
    if (!level) return out;
    out.lastFrame = engine.GetTime().FrameCount();
    // A win counts its stars a moment after the last enemy falls.
    bot.RunUntil([&] { return level->levelComplete; }, 600);
    out.played = true;
    out.won = level->levelSuccess;
    out.stars = level->starsEarned;
    out.enemiesLeft = level->badguys;
    out.score = level->levelScore;
    out.script = bot.Script();
    if (auto* launcher = engine.GetWorld().FindOfType<PullLauncherControll>()) out.canTurn = launcher->rotTop;
    if (GameObject* group = engine.GetWorld().Find("Projectiles")) {
      for (Transform* child : group->GetTransform().Children()) {
        const GameObject& object = child->Owner();
        const auto* p = object.GetComponent<ProjectileControls>();
        if (p && !p->launched) out.waiting.push_back({object.Name(), object.GetComponent<MoveMighty>() != nullptr});
      }
    }
    return out;
  }

 private:
  int level_;
  std::filesystem::path data_;
};

bool Better(const Outcome& a, const Outcome& b) {
  if (a.won != b.won) return a.won;
  if (a.won) return a.stars > b.stars;
  if (a.enemiesLeft != b.enemiesLeft) return a.enemiesLeft < b.enemiesLeft;
  return a.score > b.score;
}

struct Step {
  std::vector<Action> plan;
  Outcome outcome;
};

/// Tries every next shot on the grid after `plan` and returns the best, or at once the first that
/// wins with three stars.
std::optional<Step> BestNextStep(Solver& solver, const std::vector<Action>& plan, const Outcome& current) {
  const std::vector<float> pullsX = {0, -40, 40, -80, 80, -110, 110, -140, 140, -180, 180, -220, 220};
  const std::vector<float> pullsY = {0, -60, -120, -180, -260, -340, -420};
  std::vector<float> turns = {0};
  if (current.canTurn) turns = {0, 240, -240, 480, -480, 720};
  std::optional<Step> best;
  for (float turn : turns) {
    for (const Outcome::Waiting& waiting : current.waiting) {
      const std::string& projectile = waiting.name;
      std::vector<int> holds = {0};
      if (waiting.flyer) holds = {0, 30, 60, 100, 150};
      for (int hold : holds) {
        for (float dy : pullsY) {
          for (float dx : pullsX) {
            std::vector<Action> tried = plan;
            tried.push_back({turn, projectile, dx, dy, hold, 0});
            Outcome o = solver.Play(tried);
            if (std::getenv("RUBBLE_SOLVE_VERBOSE"))
              std::fprintf(stderr, "  %s turn %g pull (%g, %g) hold %d: %s, %d enemies left, score %d\n",
                           projectile.c_str(), turn, dx, dy, hold, o.played ? (o.won ? "won" : "lost") : "not played",
                           o.enemiesLeft, o.score);
            if (!o.played || (best && !Better(o, best->outcome))) continue;
            best = Step{tried, o};
            if (o.won && o.stars == 3) return best;
          }
        }
      }
    }
  }
  return best;
}

int Solve(int levelIndex, const std::string& outFile) {
  Solver solver(levelIndex, std::filesystem::temp_directory_path() / ("rubble-solve-" + std::to_string(levelIndex)));
  std::vector<Action> plan;
  Outcome current = solver.Play(plan);
  if (!current.played) {
    std::fprintf(stderr, "level %d did not start\n", levelIndex);
    return 1;
  }
  while (!current.won && !current.waiting.empty()) {
    std::optional<Step> step = BestNextStep(solver, plan, current);
    if (!step) break;
    plan = step->plan;
    current = step->outcome;
    std::fprintf(stderr, "level %d: %zu shots, %d enemies left, score %d%s\n", levelIndex, plan.size(),
                 current.enemiesLeft, current.score, current.won ? ", won" : "");
  }
  if (!current.won) {
    std::fprintf(stderr, "level %d: no winning plan found\n", levelIndex);
    return 1;
  }
  std::ofstream(outFile) << current.script;
  std::fprintf(stderr, "level %d won with %d stars by frame %ld; script written to %s\n", levelIndex, current.stars,
               current.lastFrame, outFile.c_str());
  return 0;
}

}  // namespace
}  // namespace rubble

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rubble-solve LEVEL OUT.jsonl\n");
    return 2;
  }
  return rubble::Solve(std::atoi(argv[1]), argv[2]);
}
