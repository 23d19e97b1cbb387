/*
 * Turns the raw results of a level's plays into a `LevelReport`, then into text. `Summarise` sorts
 * the plays by kind into counts and grid marks, and `Table` and `BrokenRules` only read the
 * finished report. The small helpers write "-" where nothing was played, so an empty sample is not
 * mistaken for a zero.
 */
#include "app/tools/lab/LabReport.h"

#include <algorithm>
#include <cstdio>

namespace rubble::lab {
namespace {

// Rounded to a whole percent: 1 of 3 gives "33%". The 100.0 keeps the division in floating point.
std::string Percent(int part, int whole) {
  if (whole == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", 100.0 * part / whole);
  return text;
}

std::string OutOf(int part, int whole) {
  if (whole == 0) return "-";
  return std::to_string(part) + "/" + std::to_string(whole);
}

std::string YesNo(int played, bool yes) {
  if (played == 0) return "-";
  return yes ? "WINS" : "no";
}

// A script that could not be played also reads "lost", because `keptWon` stays false.
std::string Kept(const LevelReport& r) {
  if (!r.hasScript) return "none";
  return r.keptWon ? std::to_string(r.keptStars) : "lost";
}

}  // namespace

// `results[i]` belongs to `plays[i]`, so `results` must be at least as long as `plays`.
LevelReport Summarise(int level, const AimGrid& grid, const std::vector<LabPlay>& plays,
                      const std::vector<PlayResult>& results) {
  LevelReport r;
  r.level = level;
  r.grid = grid;
  // Sized before the loop because `Mark` indexes without a check; shots that were not played keep
  // this mark.
  r.marks.assign(static_cast<size_t>(grid.Shots()), ShotMark::NotPlayed);
  for (size_t i = 0; i < plays.size(); ++i) {
    const LabPlay& play = plays[i];
    const PlayResult& result = results[i];
    // `plays` may hold several levels. Plays the level did not offer count in no total, so the
    // shares are of what was really played.
    if (play.level != level || !result.played) continue;
    // Stars of a play that was not won count as none.
    r.bestStars = std::max<int>(r.bestStars, result.won ? result.stars : 0);
    switch (play.kind) {
      case PlayKind::AimedShot:
        ++r.aimedPlayed;
        r.aimedScored += result.scored;
        r.aimedWon += result.won;
        // A win is tested first, so it is marked as a win whether or not it scored.
        r.Mark(play.row, play.column) = result.won ? ShotMark::Win : result.scored ? ShotMark::Hit : ShotMark::Miss;
        break;
      case PlayKind::RandomPlay:
        ++r.randomPlayed;
        r.randomWon += result.won;
        break;
      case PlayKind::Tap:
        ++r.tapsPlayed;
        r.tapWins = r.tapWins || result.won;
        break;
      case PlayKind::Turn:
        ++r.turnsPlayed;
        r.turnWins = r.turnWins || result.won;
        break;
      case PlayKind::KeptScript:
        if (play.variation.empty()) {
          r.keptWon = result.won;
          // Stored for a lost replay too, so readers check `keptWon` before the stars.
          r.keptStars = result.stars;
        } else {
          ++r.variedPlayed;
          r.variedWon += result.won;
          r.variedThreeStars += result.won && result.stars == 3;
          if (!result.won) r.variedLost.push_back(play.variation);
        }
        break;
    }
  }
  // Taken from the plan, not the results: a kept script that failed to play still exists and is
  // judged as not winning.
  r.hasScript = std::any_of(plays.begin(), plays.end(),
                            [&](const LabPlay& p) { return p.level == level && p.kind == PlayKind::KeptScript; });
  return r;
}

// Each group heading is as wide as its columns with the spaces between them: 17 is 5+1+5+1+5 for
// the aimed shots.
std::string Table(const std::vector<LevelReport>& reports) {
  std::string out;
  char line[200];
  std::snprintf(line, sizeof line, "%5s  %17s  %11s  %4s  %4s  %4s  %4s  %13s\n", "", "aimed shots", "random plays",
                "best", "tap", "turn", "kept", "varied kept");
  out += line;
  std::snprintf(line, sizeof line, "%5s  %5s %5s %5s  %5s %5s  %4s  %4s  %4s  %4s  %6s %6s\n", "level", "shots",
                "score", "win", "plays", "win", "star", "wins", "wins", "star", "win", "3 star");
  out += line;
  for (const LevelReport& r : reports) {
    std::snprintf(line, sizeof line, "%5d  %5d %5s %5s  %5d %5s  %4d  %4s  %4s  %4s  %6s %6s\n", r.level, r.aimedPlayed,
                  Percent(r.aimedScored, r.aimedPlayed).c_str(), Percent(r.aimedWon, r.aimedPlayed).c_str(),
                  r.randomPlayed, Percent(r.randomWon, r.randomPlayed).c_str(), r.bestStars,
                  YesNo(r.tapsPlayed, r.tapWins).c_str(), YesNo(r.turnsPlayed, r.turnWins).c_str(), Kept(r).c_str(),
                  OutOf(r.variedWon, r.variedPlayed).c_str(), OutOf(r.variedThreeStars, r.variedPlayed).c_str());
    out += line;
  }
  return out;
}

std::vector<std::string> BrokenRules(const LevelReport& r) {
  std::vector<std::string> broken;
  if (r.tapWins) broken.push_back("a tap without a pull wins");
  if (r.turnWins) broken.push_back("turning the view alone wins");
  // Without the test for zero, a level with no aimed shots would pass, as 0 < 0 is false. Of 40
  // shots, 9 that score break the rule and 10 keep it.
  if (r.aimedPlayed == 0 || r.aimedScored < kLeastScoringShare * r.aimedPlayed) {
    broken.push_back(Percent(r.aimedScored, r.aimedPlayed) + " of ordinary aimed shots score (at least 25% should)");
  }
  if (!r.hasScript) {
    broken.push_back("there is no kept winning script");
  } else {
    if (!r.keptWon || r.keptStars < 3) broken.push_back("the kept script does not win with three stars");
    if (r.variedWon < kLeastVariedWins) {
      std::string lost;
      for (const std::string& how : r.variedLost)
        lost += (lost.empty() ? "" : ", ") + how;
      // Counted against all planned variants, so a replay that did not play weighs like a loss,
      // though only replays that were played and lost are named.
      broken.push_back("only " + OutOf(r.variedWon, kScriptVariants) +
                       " varied replays of the kept script win (at least " + std::to_string(kLeastVariedWins) +
                       " should" + (lost.empty() ? "" : "; lost: " + lost) + ")");
    }
  }
  return broken;
}

}  // namespace rubble::lab
