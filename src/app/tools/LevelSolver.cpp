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
// not play was refused. Each pick waits, as a player does, until the camera is back at the picking view
// and the projectile shows on the screen.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Game.h"
#include "app/tools/PlanRunner.h"

namespace rubble {
namespace {

constexpr uint64_t kSeed = 7;

class Solver {
 public:
  Solver(int level, std::filesystem::path data) {
    start_.level = level;
    start_.contentFolder = DefaultContentFolder();
    start_.dataFolder = std::move(data);
    start_.seed = kSeed;
    // The script it writes is replayed by hand too: every pick is tapped where a player sees it.
    start_.pickTiming = PickTiming::ViewSettles;
  }

  PlayOutcome Play(const std::vector<PlannedShot>& actions) { return PlayPlan(start_, actions); }

 private:
  LevelStart start_;
};

bool Better(const PlayOutcome& a, const PlayOutcome& b) {
  if (a.won != b.won) return a.won;
  if (a.won) return a.stars > b.stars;
  if (a.enemiesLeft != b.enemiesLeft) return a.enemiesLeft < b.enemiesLeft;
  return a.score > b.score;
}

struct Step {
  std::vector<PlannedShot> plan;
  PlayOutcome outcome;
};

/// Tries every next shot on the grid after `plan` and returns the best, or at once the first that
/// wins with three stars.
std::optional<Step> BestNextStep(Solver& solver, const std::vector<PlannedShot>& plan, const PlayOutcome& current) {
  const std::vector<float> pullsX = {0, -40, 40, -80, 80, -110, 110, -140, 140, -180, 180, -220, 220};
  const std::vector<float> pullsY = {0, -60, -120, -180, -260, -340, -420};
  std::vector<float> turns = {0};
  if (current.canTurn) turns = {0, 240, -240, 480, -480, 720};
  std::optional<Step> best;
  for (float turn : turns) {
    for (const WaitingProjectile& waiting : current.waiting) {
      const std::string& projectile = waiting.name;
      std::vector<int> holds = {0};
      if (waiting.flyer) holds = {0, 30, 60, 100, 150};
      for (int hold : holds) {
        for (float dy : pullsY) {
          for (float dx : pullsX) {
            std::vector<PlannedShot> tried = plan;
            tried.push_back({turn, projectile, dx, dy, hold, 0});
            PlayOutcome o = solver.Play(tried);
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
  // A folder of this run's own: two solves of the same level at once would otherwise empty each
  // other's save files between plays.
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("rubble-solve-" + std::to_string(levelIndex) + "-" + std::to_string(getpid()));
  Solver solver(levelIndex, data);
  std::vector<PlannedShot> plan;
  PlayOutcome current = solver.Play(plan);
  if (current.played) {
    while (!current.won && !current.waiting.empty()) {
      std::optional<Step> step = BestNextStep(solver, plan, current);
      if (!step) break;
      plan = step->plan;
      current = step->outcome;
      std::fprintf(stderr, "level %d: %zu shots, %d enemies left, score %d%s\n", levelIndex, plan.size(),
                   current.enemiesLeft, current.score, current.won ? ", won" : "");
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  if (!current.played) {
    std::fprintf(stderr, "level %d did not start\n", levelIndex);
    return 1;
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
