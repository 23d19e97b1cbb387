/*
 * Plays two small levels, both by calling the lab's functions and by running its binary through
 * the shell. Levels, kept scripts and run output live in separate temporary folders. Tests that
 * need a winning script for level 1 call KeepTapScript before they start the lab; level 2 has
 * none, and the check test relies on that difference.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "app/tools/PlanRunner.h"
#include "app/tools/lab/LabPlays.h"
#include "app/tools/lab/WorkerPool.h"
#include "support/TwoSmallLevels.h"

namespace rubble::testing {
namespace {

class LabRunTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteTwoSmallLevels(content_); }

  LevelStart Start(int level) { return {level, content_.Path(), data_.Path() / "run", 7}; }

  /// Keeps the way a tap wins level 1 as its winning script, as the solver would.
  void KeepTapScript() {
    // The script comes from a real win, so replaying it should win too. A failed ASSERT leaves
    // only this helper, not the test that called it.
    PlayOutcome tap = PlayPlan(Start(1), {PlannedShot{0, "Projectile 1", 0, 0, 0, 0}});
    ASSERT_TRUE(tap.won) << "a shot without a pull should come down on level 1's structure";
    scripts_.Write("level1.jsonl", tap.script);
  }

  /// Runs the lab on these levels; its exit status, stdout and stderr.
  struct Run {
    int status;
    std::string out, err;
  };
  // The arguments are pasted into a shell command, so one string can carry several, separated by
  // spaces. Each run overwrites the out and err files, which is why their text is read into the
  // result at once.
  Run Lab(const std::string& arguments) {
    std::string command = RUBBLE_LAB_BINARY;
    command += " --content " + content_.Path().string();
    command += " --scripts " + scripts_.Path().string();
    command += " " + arguments;
    command += " >" + (data_.Path() / "out").string();
    command += " 2>" + (data_.Path() / "err").string();
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be extracted; -1
    // marks a command that did not exit normally and matches no status expected below.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, data_.Read("out"), data_.Read("err")};
  }

  TempFolder content_, scripts_, data_;
};

// Runs each planned play twice, in a batch through RunPlays and alone through RunPlay, and wants
// the same outcome from both.
TEST_F(LabRunTest, PlaysForkedFromTheHeldPickEndAsFreshRunsDo) {
  KeepTapScript();
  std::vector<lab::LabPlay> plays = lab::PlanLevel(1, lab::AimGrid{2, 3}, 2, 1, scripts_.Read("level1.jsonl"));
  std::vector<lab::PlayResult> forked = lab::RunPlays(plays, 2, {content_.Path(), data_.Path() / "lab"}, {});
  // The loop uses one index for both lists, so a shorter result must end the test first. Results
  // have to come back in the order of the plays.
  ASSERT_EQ(forked.size(), plays.size());
  for (size_t i = 0; i < plays.size(); ++i) {
    lab::PlayResult fresh = lab::RunPlay(plays[i], {content_.Path(), data_.Path() / "fresh"});
    SCOPED_TRACE("play " + std::to_string(i) + " of kind " + std::to_string(static_cast<int>(plays[i].kind)));
    EXPECT_EQ(forked[i].played, fresh.played);
    EXPECT_EQ(forked[i].scored, fresh.scored);
    EXPECT_EQ(forked[i].won, fresh.won);
    EXPECT_EQ(forked[i].stars, fresh.stars);
    EXPECT_EQ(forked[i].score, fresh.score);
  }
}

TEST_F(LabRunTest, CheckNamesTheRulesEachLevelBreaks) {
  KeepTapScript();
  Run run = Lab("--check --shots 9 --plays 2 --jobs 2");
  // The exit status tells the outcomes apart: 1 for broken rules under --check, 2 for bad
  // arguments.
  EXPECT_EQ(run.status, 1) << run.err;
  std::istringstream lines(run.out);
  std::string level1, level2, more;
  std::getline(lines, level1);
  std::getline(lines, level2);
  EXPECT_FALSE(std::getline(lines, more)) << more;
  // Searching backwards from position 0 can match only at the start, so this tests the line's
  // beginning.
  EXPECT_EQ(level1.rfind("level 1: a tap without a pull wins", 0), 0u) << level1;
  EXPECT_EQ(level1.find("kept script"), std::string::npos) << level1;  // the tap it keeps wins with three stars
  EXPECT_EQ(level2.rfind("level 2: ", 0), 0u) << level2;
  EXPECT_EQ(level2.find("tap"), std::string::npos) << level2;
  EXPECT_NE(level2.find("0% of ordinary aimed shots score"), std::string::npos) << level2;
  EXPECT_NE(level2.find("there is no kept winning script"), std::string::npos) << level2;
  // Not a terminal: one progress line per level.
  EXPECT_NE(run.err.find("rubble-lab: level 1 measured"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("rubble-lab: level 2 measured"), std::string::npos) << run.err;
}

TEST_F(LabRunTest, TableAndPicturesForTheLevelsNamed) {
  KeepTapScript();
  Run run = Lab("2 1 --shots 9 --plays 2 --pictures " + (data_.Path() / "pictures").string());
  // Level 1 can still be won by a tap, yet the status is 0: without --check a broken rule does not
  // fail the run.
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);)
    rows.push_back(line);
  ASSERT_EQ(rows.size(), 4u) << run.out;  // two header lines, the levels in the order named
  EXPECT_EQ(rows[2].rfind("    2      9", 0), 0u) << rows[2];
  EXPECT_EQ(rows[3].rfind("    1      9", 0), 0u) << rows[3];
  EXPECT_NE(rows[3].find("WINS"), std::string::npos) << rows[3];
  EXPECT_EQ(rows[2].find("WINS"), std::string::npos) << rows[2];
  for (const char* picture : {"pictures/level1.png", "pictures/level2.png"}) {
    ASSERT_TRUE(data_.Has(picture)) << picture;
    // A PNG file starts with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(data_.Read(picture).substr(1, 3), "PNG") << picture;
  }
}

TEST_F(LabRunTest, BadArgumentsExitTwoWithOneLine) {
  // "3" is well formed, but only levels 1 and 2 exist here, so it must be refused against the
  // content and not by its spelling.
  for (const char* arguments : {"--jobs none", "3", "--frobnicate"}) {
    Run run = Lab(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("rubble-lab: ", 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
}  // namespace rubble::testing
