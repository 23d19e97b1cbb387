/*
 * Runs the built game as a child process and judges it from outside, by its exit status, its
 * printed text and the files it leaves behind. RunGame starts the process and gathers its output,
 * and JsonLines parses the line-by-line files. Save data goes to temporary folders, so the played
 * runs start fresh, and fixed seeds, frame counts and input scripts make their results repeatable.
 * Refused input is expected to end in status 2 with a reason in the output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/ServicesScene.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// The status is the exit code, or -1 when the process did not exit normally, so a crash cannot
// pass for an expected 0 or 2.
struct RunResult {
  int status;
  std::string output;
};

/// Runs the game binary with these arguments; stdout and stderr together.
RunResult RunGame(const std::string& arguments) {
  // The shell splits this line at spaces, so the arguments must hold no path with an unquoted
  // space. The pipe carries only stdout, hence the redirect.
  std::string command = std::string(RUBBLE_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  // Reads until the child closes its output. Closing the pipe earlier could cut off a game that is
  // still writing.
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  // This is a wait status, not an exit code; the macros below take it apart.
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Expects one JSON value on each line. A blank or broken line makes the parser throw, which fails
// the test that asked.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(HeadlessRunTest, FreshDataFolderRunsTheSplashIntoLevelOne) {
  TempFolder data;
  TempFolder out;
  std::string state = (out.Path() / "state.json").string();
  std::string log = (out.Path() / "log.jsonl").string();
  // 20 frames: level 1 is up, and the ad service has not reported in yet (half a second).
  RunResult run = RunGame("--headless --data-dir " + data.Path().string() + " --frames 20 --seed 3 --state-out " +
                          state + " --log " + log);
  ASSERT_EQ(run.status, 0) << run.output;

  EXPECT_EQ(data.Read("Save.Data"), DefaultSaveText(1));
  EXPECT_EQ(data.Read("AB.Data"), kDefaultABText);

  std::vector<nlohmann::json> events = JsonLines(data.Read("analytics.jsonl"));
  std::vector<std::string> names;
  for (const auto& e : events)
    names.push_back(e["event"]);
  // The whole list is compared, so an extra, missing or misplaced event fails. The splash reports
  // as level 0, ahead of the events for level 1.
  EXPECT_EQ(names, (std::vector<std::string>{"fbc_level_complete", "fbc_template_version", "fbc_level_start",
                                             "fbc_level_complete", "fbc_level_start"}));
  // The check above lets the test go on after a mismatch; this one stops it before the indexing
  // below could run past the end.
  ASSERT_EQ(events.size(), 5u);
  // Event parameters are text, numbers included, so they are compared with strings.
  EXPECT_EQ(events[0]["params"]["level"], "0");
  EXPECT_EQ(events[3]["params"]["stars"], "1");
  EXPECT_EQ(events[4]["params"]["level_start"], "1");
  // Parameters keep the order they were set in.
  EXPECT_NE(data.Read("analytics.jsonl")
                .find(R"({"event": "fbc_level_start", "params": {"level_start": "1", )"
                      R"("level": "1", "current_game_state": "0", "device_name": )"),
            std::string::npos);

  nlohmann::json dump = nlohmann::json::parse(out.Read("state.json"));
  EXPECT_EQ(dump["frame"], 20);
  EXPECT_EQ(dump["scene"], 1);
  EXPECT_EQ(dump["levelManager"]["objCount"], 3);
  EXPECT_TRUE(dump["levelManager"].contains("winTimer"));  // private fields too
  EXPECT_EQ(dump["saveData"]["launchCount"], 1);
  EXPECT_EQ(dump["abData"]["interDelay"], 5);
  EXPECT_EQ(dump["sessionData"]["currentGameState"], 0);
  EXPECT_TRUE(dump["haptics"].is_array());

  std::vector<nlohmann::json> logLines = JsonLines(out.Read("log.jsonl"));
  ASSERT_FALSE(logLines.empty());
  // Compares the whole entry, so a further member beside the level and the text would fail too.
  EXPECT_EQ(logLines[0], (nlohmann::json{{"level", "info"}, {"text", "DDOL Services"}}));
  EXPECT_NE(run.output.find("scene 1 loaded"), std::string::npos);
}

TEST(HeadlessRunTest, AScriptedShotIsLaunchedCountedAndPlaysTheSameEveryTime) {
  std::string script = std::string(RUBBLE_SOURCE_DIR) + "/tests/scripts/level1-shot.jsonl";
  std::vector<std::string> states;
  for (int run = 0; run < 2; ++run) {
    // New folders for each pass: a save left by the first run would change how the second one
    // starts.
    TempFolder data;
    TempFolder out;
    std::string state = (out.Path() / "state.json").string();
    RunResult result = RunGame("--headless --frames 600 --seed 5 --data-dir " + data.Path().string() + " --input " +
                               script + " --state-out " + state);
    ASSERT_EQ(result.status, 0) << result.output;
    states.push_back(out.Read("state.json"));
  }
  // Only the first run's state is looked into; the comparison at the end makes the findings hold
  // for the second as well.
  nlohmann::json dump = nlohmann::json::parse(states[0]);
  EXPECT_EQ(dump["scene"], 1);
  EXPECT_EQ(dump["levelManager"]["objNum"], 1);
  EXPECT_EQ(dump["levelManager"]["viewNum"], 2);  // the shot has played out
  ASSERT_FALSE(dump["haptics"].empty());          // the ball struck the level hard
  EXPECT_EQ(dump["haptics"][0], "LightImpact");
  // Same seed, same script: the same game, to the last field.
  EXPECT_EQ(states[0], states[1]);
}

TEST(HeadlessRunTest, ATraceIsTheSameForTheSameRunAndChangesNothingInIt) {
  std::string script = std::string(RUBBLE_SOURCE_DIR) + "/tests/scripts/level1-shot.jsonl";
  std::vector<std::string> states, traces;
  // Two traced runs are compared with each other for sameness, and the untraced third shows
  // whether tracing disturbs the game.
  for (bool traced : {true, true, false}) {
    TempFolder data;
    TempFolder out;
    std::string arguments = "--headless --frames 400 --seed 5 --data-dir " + data.Path().string() + " --input " +
                            script + " --state-out " + (out.Path() / "state.json").string();
    if (traced) arguments += " --trace " + (out.Path() / "trace.jsonl").string();
    RunResult result = RunGame(arguments);
    ASSERT_EQ(result.status, 0) << result.output;
    states.push_back(out.Read("state.json"));
    // `traces` ends with two entries and `states` with three, so the untraced run is states[2].
    if (traced) traces.push_back(out.Read("trace.jsonl"));
  }
  EXPECT_EQ(traces[0], traces[1]);
  EXPECT_EQ(states[0], states[2]) << "tracing a run changed how it played";

  std::vector<nlohmann::json> lines = JsonLines(traces[0]);
  ASSERT_EQ(lines.size(), 400u);
  // Sets keep distinct values only, so their sizes tell how often the ball's position and the
  // random state took a new value.
  std::set<std::string> ballPoses, randomStates;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Frames count from 1 and the list from 0.
    EXPECT_EQ(lines[i]["frame"], i + 1);
    randomStates.insert(lines[i]["random"].get<std::string>());
    for (const auto& body : lines[i]["bodies"]) {
      ASSERT_EQ(body.size(), 5u);  // the name, then the bits of position, rotation, velocity, spin
      // Each float is eight hexadecimal digits with one space between neighbours: three take 3 * 9
      // - 1 = 26 characters, and the rotation's four take 35.
      EXPECT_EQ(body[1].get<std::string>().size(), 3 * 9 - 1u);
      EXPECT_EQ(body[2].get<std::string>().size(), 4 * 9 - 1u);
      // Matches any body whose name contains the word, so a prefix or suffix on the name does no
      // harm.
      if (body[0].get<std::string>().find("Projectile") != std::string::npos) ballPoses.insert(body[1]);
    }
  }
  // The shot moved the ball, and its launch drew random numbers.
  EXPECT_GT(ballPoses.size(), 10u);
  EXPECT_GT(randomStates.size(), 1u);
}

TEST(HeadlessRunTest, ATraceNeedsAHeadlessRun) {
  TempFolder out;
  RunResult run = RunGame("--frames 1 --trace " + (out.Path() / "trace.jsonl").string());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("--trace needs --headless"), std::string::npos) << run.output;
  // The refusal has to come before the trace file is opened, so that no empty file is left behind.
  EXPECT_FALSE(out.Has("trace.jsonl"));
}

TEST(HeadlessRunTest, AScriptedStraightShotWinsLevelOneWithItsStarsAndEvent) {
  TempFolder data;
  TempFolder out;
  std::string state = (out.Path() / "state.json").string();
  std::string script = std::string(RUBBLE_SOURCE_DIR) + "/tests/scripts/level1-win.jsonl";
  RunResult run = RunGame("--headless --frames 700 --seed 7 --data-dir " + data.Path().string() + " --input " + script +
                          " --state-out " + state);
  ASSERT_EQ(run.status, 0) << run.output;
  nlohmann::json level = nlohmann::json::parse(out.Read("state.json"))["levelManager"];
  EXPECT_TRUE(level["levelSuccess"]);
  EXPECT_EQ(level["badguys"], 0);
  EXPECT_EQ(level["objNum"], 1);
  // A lower bound, so the test does not hang on the exact star count.
  EXPECT_GE(level["starsEarned"], 2);
  std::string events = data.Read("analytics.jsonl");
  // Matches only the beginning of the event, as more parameters may follow the first.
  EXPECT_NE(events.find(R"({"event": "fbc_level_complete", "params": {"level_complete": "1")"), std::string::npos);
}

TEST(HeadlessRunTest, WithAKitFileTheRulesComeFromRemoteVariablesAndAnInterstitialPlaysAfterLevelOne) {
  TempFolder data;
  TempFolder out;
  std::string source = RUBBLE_SOURCE_DIR;
  std::string state = (out.Path() / "state.json").string();
  RunResult run = RunGame("--headless --frames 600 --seed 7 --data-dir " + data.Path().string() + " --kit " + source +
                          "/tests/scripts/kit-ads.json --input " + source + "/tests/scripts/level1-next.jsonl" +
                          " --state-out " + state);
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> names;
  for (const auto& e : JsonLines(data.Read("analytics.jsonl"))) {
    std::string name = e["event"];
    // Frame rate reports are left out, so the expected order does not depend on when they are
    // sent.
    if (name.find("frame_rate") == std::string::npos) names.push_back(name);
  }
  // The four events named after the remote variables come between the start and the completion of
  // level 1. The next level's start falls between the interstitial's showing and its finish.
  std::vector<std::string> expected = {"fbc_level_complete",       "fbc_template_version",   "fbc_level_start",
                                       "fbc_level_complete",       "fbc_level_start",        "fbc_interMinLevelShow",
                                       "fbc_interDelay",           "fbc_bannerShouldShow",   "fbc_bucketName",
                                       "fbc_level_complete",       "fbc_interstitial_shown", "fbc_level_start",
                                       "fbc_interstitial_finished"};
  EXPECT_EQ(names, expected);
  nlohmann::json dump = nlohmann::json::parse(out.Read("state.json"));
  EXPECT_EQ(dump["scene"], 2);
  // The kit file's value; the run on a fresh folder without a kit file has 5 here.
  EXPECT_EQ(dump["abData"]["interDelay"], 2);
  EXPECT_EQ(dump["saveData"]["interCount"], 1);
  EXPECT_EQ(dump["ads"]["interstitial"]["closes"], 1);
  EXPECT_EQ(dump["music"]["playing"], true);
  EXPECT_EQ(dump["music"]["started"], 2);  // with the level, and again from the start after the ad
  // The remote value must reach the saved file too, not just the running game.
  EXPECT_NE(data.Read("AB.Data").find(R"("interDelay":2)"), std::string::npos);
}

TEST(HeadlessRunTest, BadArgumentsAndContentExitWithTwoAndOneLine) {
  TempFolder data;
  TempFolder content;
  // A build list whose only scene names a component type that is not registered; just the last
  // case below uses this folder.
  content.Write("build.json", R"({"scenes": ["scenes/broken.json"]})");
  content.Write("scenes/broken.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
  // `reason` is a part of the message that has to turn up somewhere in the output.
  struct Case {
    std::string arguments;
    std::string reason;
  };
  const Case cases[] = {
      {"--frames ten", "--frames"},
      {"--screen 1080", "--screen"},
      {"--aa fxaa", "--aa takes auto, msaa, filter or off"},
      {"--bogus", "unknown argument: --bogus"},
      {"--data-dir " + data.Path().string() + " --kit /no/such/kit.json", "kit file"},
      {"--data-dir " + data.Path().string() + " --input /no/such/file", "input script"},
      {"--data-dir " + data.Path().string() + " --content " + content.Path().string(),
       "scenes/broken.json: A: unknown component type \"NoSuchThing\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The case's arguments come last, so "--frames ten" follows a valid --frames. If a bad
    // argument were accepted, the run would still end after one frame.
    RunResult run = RunGame("--headless --frames 1 " + c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
  }
}

TEST(HeadlessRunTest, HostileFilesAreRefusedWithTwoAndOneLine) {
  TempFolder data;
  TempFolder files;
  // In a raw string the \n stays two characters, which the JSON parser turns into a real line
  // break inside the name. The expected reasons are raw as well, so they ask for the break to be
  // printed in its escaped form.
  files.Write("kit-setting.json", R"({"init\nDelay": 1})");
  files.Write("kit-variable.json", R"({"remoteVariables": {"inter\nDelay": 3}})");
  std::string deep = R"({"name": "Leaf"})";
  // Each pass wraps the text so far in one more parent, giving 20,001 nested objects against a
  // limit of 100.
  for (int i = 0; i < 20000; ++i)
    deep = R"({"name": "N", "children": [)" + deep + "]}";
  struct Case {
    std::string name;
    std::string scene;      // empty: the game's own content
    std::string arguments;  // beside --data-dir (and --content for a scene)
    std::string reason;
  };
  // /dev/zero never ends, so those two cases pass only if reading stops at the size limit instead
  // of waiting for the end of the file.
  const Case cases[] = {
      {"endless input script", "", "--input /dev/zero", "larger than 16 MiB"},
      {"endless kit file", "", "--kit /dev/zero", "larger than 1 MiB"},
      {"kit setting with a line break", "", "--kit " + files.Path().string() + "/kit-setting.json",
       R"(unknown kit setting "init\nDelay")"},
      {"remote variable with a line break", "", "--kit " + files.Path().string() + "/kit-variable.json",
       R"(remote variable "inter\nDelay" must be text)"},
      {"component type with a line break", R"({"objects": [{"name": "A", "components": [{"type": "No\nThing"}]}]})", "",
       R"(unknown component type "No\nThing")"},
      {"member with a line break", R"({"objects": [{"name": "A", "colo\r": 1}]})", "", R"(unknown member "colo\r")"},
      {"template path with a line break", R"({"objects": [{"template": "templates/\nx.json"}]})", "",
       R"(template "templates/\nx.json")"},
      {"children twenty thousand deep", R"({"objects": [)" + deep + "]}", "",
       "objects nest more than 100 deep (the limit for content)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string arguments = c.arguments;
    // Declared outside the block below because the game reads this folder later, when it runs.
    TempFolder content;
    if (!c.scene.empty()) {
      content.Write("build.json", R"({"scenes": ["scenes/s.json"]})");
      content.Write("scenes/s.json", c.scene);
      arguments += " --content " + content.Path().string();
    }
    RunResult run = RunGame("--headless --frames 1 --data-dir " + data.Path().string() + " " + arguments);
    EXPECT_EQ(run.status, 2);
    // The reason is taken from the program's own prefix onward, so log lines printed before it do
    // not count against the one-line rule.
    size_t reason = run.output.find("rubble: ");
    ASSERT_NE(reason, std::string::npos) << run.output;
    std::string line = run.output.substr(reason);
    // The first line break must be the last character: in "rubble: x" plus a break, that is index
    // 9 of 10. Text with no break at all fails too.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "the reason spans more than one line: " << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
  }
}

TEST(HeadlessRunTest, DeleteSaveRemovesBothFiles) {
  TempFolder data;
  // This run creates the files to be deleted; the check after it makes sure that the deletion has
  // something to remove.
  ASSERT_EQ(RunGame("--headless --frames 2 --data-dir " + data.Path().string()).status, 0);
  ASSERT_TRUE(data.Has("Save.Data"));
  RunResult run = RunGame("--delete-save --data-dir " + data.Path().string());
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(data.Has("Save.Data") || data.Has("AB.Data"));
  EXPECT_NE(run.output.find("SAVE FILE DELETED"), std::string::npos);
}

}  // namespace
}  // namespace rubble::testing
