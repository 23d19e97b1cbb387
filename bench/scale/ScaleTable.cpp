// How the game's cost grows with the size of a level: level 5 with 50 to 3,200 extra wood cubes,
// each size played several times in one run. Prints one table row per size: the headless frame
// during a shot (median / worst), the headless frame at rest with every block asleep, loading the
// level and tearing it down, and, where a window opens, the frame drawn at 720x1280.
//
//   rubble_scale [--runs N] [--blocks 50,200,800,3200] [--window-max BLOCKS] [--scene-out FILE --blocks N]
//
// Figures are ranges (lowest-highest) over the runs. The window column wants a display; under
// Mesa's software renderer set LP_NUM_THREADS (scripts/scale-table.sh runs it so under Xvfb).
// --scene-out writes the scaled level's scene file for one size and exits.

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "../LevelShot.h"
#include "ScaleLevel.h"
#include "app/Game.h"
#include "app/TouchBot.h"
#include "app/desktop/DesktopView.h"
#include "app/desktop/Window.h"
#include "game/GameTypes.h"
#include "level/LevelManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Stacked cubes come to rest and fall asleep within a few seconds of the level's start.
constexpr int kSettleFrames = 300;
constexpr int kRestFrames = 120;
constexpr int kShotFrames = 360;
constexpr int kWindowWidth = 720, kWindowHeight = 1280;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

/// One play of a level size, headless.
struct HeadlessFigures {
  double shotMedian = 0, shotWorst = 0, rest = 0, load = 0, tearDown = 0;
  size_t awakeAtRest = 0;
};

size_t AwakeBodies(World& world) {
  size_t awake = 0;
  for (Rigidbody* rb : world.FindAllOfType<Rigidbody>()) {
    if (!rb->isKinematic && !rb->IsSleeping()) ++awake;
  }
  return awake;
}

bool AtPickingStage() {
  LevelManager* manager = LevelManager::instance.Get();
  return manager && manager->viewNum == 2;
}

/// Times the frames of the shot just released, until the level is back at the picking stage.
std::vector<double> TimeShot(Engine& engine, const std::function<void()>& draw = {}) {
  std::vector<double> frames;
  for (int frame = 0; frame < kShotFrames; ++frame) {
    auto start = Clock::now();
    engine.RunFrame(kFrameSeconds);
    if (draw) draw();
    frames.push_back(MsSince(start));
    if (AtPickingStage()) break;
  }
  return frames;
}

EngineSettings ScaleSettings(const std::filesystem::path& content, const std::filesystem::path& data) {
  EngineSettings settings = BenchSettings(data);
  settings.contentFolder = content;
  return settings;
}

/// The first of a few pulls whose shot scores in the scaled level: the shot the table times hits
/// the structure, as a player's does.
Pull ScoringPullIn(const std::filesystem::path& content, const std::filesystem::path& data) {
  const Pull tried[] = {{0, -150}, {-40, -150}, {40, -150}, {0, -100}, {0, -200}, {0, -250}, {0, -300}};
  for (Pull pull : tried) {
    ResetGameRun();
    Engine engine(ScaleSettings(content, data), GameTypes());
    engine.Start(kScaleLevelIndex);
    TouchBot bot(engine);
    if (!ShootFirstWaiting(engine, bot, pull)) break;
    bot.WaitForPickingStage(kShotFrames);
    if (ShotScored()) return pull;
  }
  throw std::runtime_error("no pull scores in the scaled level");
}

HeadlessFigures PlayHeadless(const std::filesystem::path& content, const std::filesystem::path& data, Pull pull) {
  HeadlessFigures figures;
  ResetGameRun();
  Engine engine(ScaleSettings(content, data), GameTypes());
  engine.Start(kScaleLevelIndex);
  for (int i = 0; i < kSettleFrames; ++i)
    engine.RunFrame(kFrameSeconds);
  std::vector<double> rest;
  for (int i = 0; i < kRestFrames; ++i) {
    auto start = Clock::now();
    engine.RunFrame(kFrameSeconds);
    rest.push_back(MsSince(start));
  }
  figures.rest = Median(rest);
  figures.awakeAtRest = AwakeBodies(engine.GetWorld());

  TouchBot bot(engine);
  if (!ShootFirstWaiting(engine, bot, pull)) throw std::runtime_error("the scaled level offers no shot");
  std::vector<double> shot = TimeShot(engine);
  figures.shotMedian = Median(shot);
  figures.shotWorst = Worst(shot);

  auto start = Clock::now();
  engine.GetWorld().DestroyAllButKept();
  figures.tearDown = MsSince(start);
  // Loading: the frame that reads the scene in, and the level's first frame (its start hooks and
  // the bodies built for the simulation).
  engine.LoadScene(kScaleLevelIndex);
  start = Clock::now();
  engine.RunFrame(kFrameSeconds);
  engine.RunFrame(kFrameSeconds);
  figures.load = MsSince(start);
  ResetGameRun();
  return figures;
}

/// The median frame of a shot drawn in the window, or nothing when no window opens.
std::optional<double> PlayInWindow(desktop::Window& window, const std::filesystem::path& content,
                                   const std::filesystem::path& data, Pull pull) {
  ResetGameRun();
  EngineSettings settings = ScaleSettings(content, data);
  settings.screenWidth = kWindowWidth;
  settings.screenHeight = kWindowHeight;
  Engine engine(settings, GameTypes());
  engine.Start(kScaleLevelIndex);
  desktop::DesktopView view(engine, window.IsGles());
  TouchBot bot(engine);
  if (!ShootFirstWaiting(engine, bot, pull)) throw std::runtime_error("the scaled level offers no shot");
  auto draw = [&] {
    view.Draw(kWindowWidth, kWindowHeight);
    window.Swap();
    // A software renderer draws at the swap or later: finish the picture inside the frame's time.
    glFinish();
  };
  // The programs are built on the first draw, long before a player's shot.
  draw();
  std::vector<double> shot = TimeShot(engine, draw);
  ResetGameRun();
  return Median(shot);
}

/// "a-b" over the runs, or one figure when they agree to the shown precision.
std::string Range(const std::vector<double>& values, int decimals) {
  auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  char low[32], high[32];
  std::snprintf(low, sizeof low, "%.*f", decimals, *lo);
  std::snprintf(high, sizeof high, "%.*f", decimals, *hi);
  return std::string(low) == high ? low : std::string(low) + "-" + high;
}

int Decimals(double value) {
  return value < 1 ? 2 : value < 10 ? 1 : 0;
}

std::string RangeMs(const std::vector<double>& values) {
  return Range(values, Decimals(*std::max_element(values.begin(), values.end())));
}

struct Options {
  int runs = 3;
  std::vector<int> blocks{50, 200, 800, 3200};
  int windowMax = 800;
  std::string sceneOut;
};

std::vector<int> ParseList(const std::string& text) {
  std::vector<int> values;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');)
    values.push_back(std::stoi(item));
  return values;
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--runs" && !value.empty()) {
      options.runs = std::max(1, std::stoi(value));
    } else if (arg == "--blocks" && !value.empty()) {
      options.blocks = ParseList(value);
    } else if (arg == "--window-max" && !value.empty()) {
      options.windowMax = std::stoi(value);
    } else if (arg == "--scene-out" && !value.empty()) {
      options.sceneOut = value;
    } else {
      throw std::invalid_argument("unknown or incomplete argument: " + arg);
    }
    ++i;
  }
  return options;
}

int Run(const Options& options) {
  std::filesystem::path shipped = DefaultContentFolder();
  if (!options.sceneOut.empty()) {
    std::ofstream(options.sceneOut, std::ios::binary) << ScaleSceneJson(shipped, options.blocks.front()) << "\n";
    return 0;
  }
  std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("rubble-scale-" + std::to_string(std::random_device{}()));
  std::unique_ptr<desktop::Window> window;
  std::string noWindow;
  auto opened = desktop::Window::Open(kWindowWidth, kWindowHeight, true);
  if (auto* reason = std::get_if<std::string>(&opened)) {
    noWindow = *reason;
  } else {
    window = std::move(std::get<std::unique_ptr<desktop::Window>>(opened));
  }

  std::printf(
      "| blocks | headless frame during a shot (median / worst) | headless frame at rest | window frame at "
      "%dx%d | load | tear down |\n|---|---|---|---|---|---|\n",
      kWindowWidth, kWindowHeight);
  for (int blocks : options.blocks) {
    std::filesystem::path content = scratch / ("content-" + std::to_string(blocks));
    WriteScaleContent(shipped, content, blocks);
    std::vector<double> shotMedian, shotWorst, rest, load, tearDown, windowFrame;
    size_t awake = 0;
    const Pull pull = ScoringPullIn(content, scratch / "data");
    for (int run = 0; run < options.runs; ++run) {
      HeadlessFigures f = PlayHeadless(content, scratch / "data", pull);
      shotMedian.push_back(f.shotMedian);
      shotWorst.push_back(f.shotWorst);
      rest.push_back(f.rest);
      load.push_back(f.load);
      tearDown.push_back(f.tearDown);
      awake = std::max(awake, f.awakeAtRest);
      if (window && blocks <= options.windowMax) {
        if (auto ms = PlayInWindow(*window, content, scratch / "data", pull)) windowFrame.push_back(*ms);
      }
    }
    std::string windowCell = !windowFrame.empty() ? RangeMs(windowFrame) + " ms" : window ? "not run" : "no window";
    std::printf("| %d | %s / %s ms | %s ms (%zu awake) | %s | %s ms | %s ms |\n", blocks, RangeMs(shotMedian).c_str(),
                RangeMs(shotWorst).c_str(), RangeMs(rest).c_str(), awake, windowCell.c_str(), RangeMs(load).c_str(),
                RangeMs(tearDown).c_str());
    std::fflush(stdout);
    std::filesystem::remove_all(content);
  }
  if (!window)
    std::printf("\nNo window: %s\n", noWindow.c_str());
  else
    std::printf("\n%s\n", window->Description().c_str());
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return 0;
}

}  // namespace
}  // namespace rubble

int main(int argc, char** argv) {
  try {
    return rubble::Run(rubble::Parse(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rubble_scale: %s\n", e.what());
    return 2;
  }
}
