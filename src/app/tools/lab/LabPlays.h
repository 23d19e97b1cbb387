#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rubble {
class LevelRun;
}

namespace rubble::lab {

/// The plane of ordinary aimed shots: pulls of 60 to 400 pixels down (rows, the shortest first) and
/// sideways drags of 200 pixels either way (columns, left to right).
struct AimGrid {
  int rows = 1;
  int columns = 1;

  /// A grid of about `shots` shots, with an odd number of columns so that one aims straight ahead.
  static AimGrid ForShots(int shots);
  int Shots() const { return rows * columns; }
  /// The sideways drag of a column, in pixels (negative: to the left).
  float Sideways(int column) const;
  /// How far a row pulls down, in pixels (positive).
  float Pull(int row) const;
};

/// The seed every play runs the game with, as the tests replay the kept scripts; only the varied
/// replays of a kept script use others.
constexpr uint64_t kGameSeed = 7;

enum class PlayKind : uint8_t {
  AimedShot,   // one shot from the grid with the projectile a player picks first
  RandomPlay,  // up to three shots, random projectiles and pulls
  Tap,         // a pick and a release without a pull, with one waiting projectile
  Turn,        // the view turned and no shot
  KeptScript,  // the level's kept winning script, as kept or varied
};

/// One play of a level, from its start.
struct LabPlay {
  int level = 1;
  PlayKind kind = PlayKind::AimedShot;
  int row = 0, column = 0;  // an aimed shot's place on the grid
  float dx = 0, dy = 0;     // the pull of an aimed shot; the drag of a turn
  int projectile = 0;       // a tap's projectile, by its place among the waiting ones
  bool stillMoves = false;  // a tap whose finger reports moves that go nowhere, as a resting finger may
  uint64_t randomSeed = 0;  // what a random play draws from
  std::string script{};     // a kept script's touches, as played
  uint64_t gameSeed = kGameSeed;
  std::string variation{};  // a kept script replayed varied: how ("pulls 6 px right", "seed 3"); empty as kept
};

/// How a play went; plain data, so that it crosses a pipe from a worker process.
struct PlayResult {
  bool played = false;  // false: the level did not offer it (no such projectile, no view turns)
  bool scored = false;  // any point at all
  bool won = false;
  int8_t stars = 0;
  int8_t shots = 0;  // projectiles launched
  int32_t score = 0;
};

struct LabSettings {
  std::filesystem::path contentFolder;
  std::filesystem::path dataFolder;  // emptied and rewritten by each play
};

/// The view turns a level is tried with, in pixels of drag: both ways, small to large.
const std::vector<float>& TurnDrags();
/// Taps are tried with up to this many waiting projectiles, each a bare tap and one with still moves.
constexpr int kMostTaps = 6;
/// A kept script is replayed as kept and in this many variants.
constexpr int kScriptVariants = 7;

/// Every play the lab makes of one level. `keptScript` is empty when the level has none.
std::vector<LabPlay> PlanLevel(int level, const AimGrid& grid, int randomPlays, uint64_t seed,
                               const std::string& keptScript);

/// Plays one play headless in this process, from the start of the game, and says how it went.
PlayResult RunPlay(const LabPlay& play, const LabSettings& settings);

/// Plays from a level's first picking stage: the run from the start of the game to there is the same
/// for every play but the kept scripts' (which start their own runs with their own seeds).
PlayResult PlayFromPick(rubble::LevelRun& run, const LabPlay& play);
/// Plays a kept script from the start of the game.
PlayResult PlayScript(const LabPlay& play, const LabSettings& settings);

}  // namespace rubble::lab
