#pragma once

#include <string>
#include <vector>

#include "app/tools/lab/LabPlays.h"

namespace rubble::lab {

/// Where an aimed shot of the grid ended.
enum class ShotMark : uint8_t { NotPlayed, Miss, Hit, Win };

/// What the lab found out about one level.
struct LevelReport {
  int level = 0;
  AimGrid grid;
  std::vector<ShotMark> marks;  // by row then column
  int aimedPlayed = 0, aimedScored = 0, aimedWon = 0;
  int randomPlayed = 0, randomWon = 0;
  int bestStars = 0;  // over every play, the kept script's too
  int tapsPlayed = 0;
  bool tapWins = false;
  int turnsPlayed = 0;  // none where the launcher does not turn the view
  bool turnWins = false;
  bool hasScript = false;
  bool keptWon = false;
  int keptStars = 0;
  int variedPlayed = 0, variedWon = 0, variedThreeStars = 0;
  std::vector<std::string> variedLost;  // how the replays that did not win were varied

  ShotMark& Mark(int row, int column) { return marks[static_cast<size_t>(row * grid.columns + column)]; }
  ShotMark Mark(int row, int column) const { return marks[static_cast<size_t>(row * grid.columns + column)]; }
};

/// Gathers the results of one level's plays (as `PlanLevel` laid them out) into its report.
LevelReport Summarise(int level, const AimGrid& grid, const std::vector<LabPlay>& plays,
                      const std::vector<PlayResult>& results);

/// The table a designer reads: a header, then one row per level.
std::string Table(const std::vector<LevelReport>& reports);

/// The rules every level keeps; one line per rule broken, or nothing when the level keeps them all.
std::vector<std::string> BrokenRules(const LevelReport& report);

/// The share of ordinary aimed shots that must score.
constexpr double kLeastScoringShare = 0.25;
/// Of the seven varied replays of the kept script, at least this many must win.
constexpr int kLeastVariedWins = 5;

}  // namespace rubble::lab
