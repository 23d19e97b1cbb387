/*
 * Checks, without playing a level, how the lab judges a report and how it reads its command line.
 * Each rule case takes a report that passes, spoils it through its own callback and compares the
 * list of sentences BrokenRules returns. Argument cases go through ParseLabOptions, whose result
 * holds either the options or an error text. Messages are compared whole, so rewording one in the
 * lab means changing it here too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tools/lab/LabOptions.h"
#include "app/tools/lab/LabReport.h"

namespace rubble::testing {
namespace {

/// A level that keeps every rule, at the edges: a quarter of its shots score, 5 of 7 replays win.
lab::LevelReport Keeping() {
  lab::LevelReport r;
  r.level = 4;
  // With 100 shots played the scored count is also the percentage, so one shot fewer gives the 24%
  // that a case below expects.
  r.aimedPlayed = 100;
  r.aimedScored = 25;
  r.tapsPlayed = 3;
  r.turnsPlayed = 8;
  r.hasScript = true;
  r.keptWon = true;
  r.keptStars = 3;
  r.variedPlayed = 7;
  r.variedWon = 5;
  return r;
}

// One change to a fresh passing report, and the sentences it must lead to, in order; an empty list
// means that no rule is broken.
struct RuleCase {
  const char* name;
  std::function<void(lab::LevelReport&)> change;
  std::vector<std::string> broken;
};

class BrokenRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(BrokenRulesTest, NamesEachRuleTheLevelBreaks) {
  lab::LevelReport report = Keeping();
  GetParam().change(report);
  // Comparing whole vectors also proves that the change breaks no rule besides the ones listed.
  EXPECT_EQ(lab::BrokenRules(report), GetParam().broken);
}

// With no aimed shot played there is no percentage to show, so the message has "-" and the rule
// still counts as broken. The closing lambda names each instance after its case; googletest needs
// those names unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenRulesTest,
    ::testing::Values(
        RuleCase{"KeepsThemAll", [](lab::LevelReport&) {}, {}},
        RuleCase{"TapWins", [](lab::LevelReport& r) { r.tapWins = true; }, {"a tap without a pull wins"}},
        RuleCase{"TurnWins", [](lab::LevelReport& r) { r.turnWins = true; }, {"turning the view alone wins"}},
        RuleCase{"JustUnderAQuarterScore",
                 [](lab::LevelReport& r) { r.aimedScored = 24; },
                 {"24% of ordinary aimed shots score (at least 25% should)"}},
        RuleCase{"NoAimedShotPlayed",
                 [](lab::LevelReport& r) { r.aimedPlayed = r.aimedScored = 0; },
                 {"- of ordinary aimed shots score (at least 25% should)"}},
        RuleCase{"KeptScriptTwoStars",
                 [](lab::LevelReport& r) { r.keptStars = 2; },
                 {"the kept script does not win with three stars"}},
        RuleCase{"KeptScriptLoses",
                 [](lab::LevelReport& r) { r.keptWon = false; },
                 {"the kept script does not win with three stars"}},
        RuleCase{"FourVariedWins",
                 [](lab::LevelReport& r) {
                   r.variedWon = 4;
                   // The lost replays do not decide the verdict; they are only joined with commas
                   // into the message.
                   r.variedLost = {"pulls 6 px right", "pulls 6 px longer", "seed 11"};
                 },
                 {"only 4/7 varied replays of the kept script win (at least 5 should; lost: pulls 6 px right, "
                  "pulls 6 px longer, seed 11)"}},
        RuleCase{"NoScript", [](lab::LevelReport& r) { r.hasScript = false; }, {"there is no kept winning script"}},
        RuleCase{"Several",
                 [](lab::LevelReport& r) {
                   r.tapWins = r.turnWins = true;
                   // No lost replays are named here, so the message ends without its "lost:" part.
                   r.variedWon = 0;
                 },
                 {"a tap without a pull wins", "turning the view alone wins",
                  "only 0/7 varied replays of the kept script win (at least 5 should)"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArgumentCase {
  const char* name;
  std::vector<const char*> args;
  std::string error;  // empty: accepted
};

class LabOptionsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(LabOptionsTest, RefusesBadArgumentsWithOneLine) {
  // The parser expects the program's name first, as main receives it, so the cases list only what
  // follows.
  std::vector<const char*> argv = {"rubble-lab"};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  auto parsed = lab::ParseLabOptions(static_cast<int>(argv.size()), argv.data());
  if (GetParam().error.empty()) {
    EXPECT_TRUE(std::holds_alternative<lab::LabOptions>(parsed));
  } else {
    // Must stop the test here, since std::get on the other alternative would throw.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), GetParam().error);
  }
}

// The lower limits differ: --jobs starts at 1, while --plays and --seed take 0 as well. "7x" is
// refused although it begins with a digit.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LabOptionsTest,
    ::testing::Values(
        ArgumentCase{"Accepted", {"3", "12", "--jobs", "2", "--check", "--shots", "25", "--plays", "0"}, ""},
        ArgumentCase{"NoJobs", {"--jobs", "0"}, "--jobs takes a whole number of at least 1, not \"0\""},
        ArgumentCase{"ShotsWithoutValue", {"--shots"}, "--shots needs a value"},
        ArgumentCase{"NegativePlays", {"--plays", "-1"}, "--plays takes a whole number of at least 0, not \"-1\""},
        ArgumentCase{"SeedNotANumber", {"--seed", "7x"}, "--seed takes a whole number of at least 0, not \"7x\""},
        ArgumentCase{"LevelZero", {"0"}, "a level is a build index of 1 or more, not \"0\""},
        ArgumentCase{"LevelNotANumber", {"two"}, "a level is a build index of 1 or more, not \"two\""},
        ArgumentCase{"PicturesWithoutFolder", {"--pictures"}, "--pictures needs a folder"},
        ArgumentCase{"UnknownOption", {"--fast"}, "unknown option --fast"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised tests are registered under the prefix "Arguments/", so this plain test can
// share their suite name without mixing fixtures.
TEST(LabOptionsTest, ReadsWhatItIsGiven) {
  const char* argv[] = {"rubble-lab", "5", "--pictures", "out", "--seed", "9", "2"};
  auto options = std::get<lab::LabOptions>(lab::ParseLabOptions(7, argv));
  // Levels may stand before and after options, and they keep the order given instead of being
  // sorted.
  EXPECT_EQ(options.levels, (std::vector<int>{5, 2}));
  EXPECT_EQ(options.pictures, std::filesystem::path("out"));
  EXPECT_EQ(options.seed, 9u);
  EXPECT_FALSE(options.check);
  EXPECT_EQ(options.jobs, 0);  // one per core
}

}  // namespace
}  // namespace rubble::testing
