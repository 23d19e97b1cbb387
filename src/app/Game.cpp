#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/FrameTrace.h"
#include "app/PlayStageLog.h"
#include "app/SaveTool.h"
#include "app/StateDump.h"
#include "game/GameTypes.h"
#include "platform/io/Files.h"
#include "platform/io/QuotedText.h"
#include "platform/reflect/Contexts.h"

// RUBBLE_WINDOW=0 builds a game that only runs headless (for node), with no window code at all.
#ifndef RUBBLE_WINDOW
#define RUBBLE_WINDOW 1
#endif
#if RUBBLE_WINDOW
#include "app/desktop/MixerAudio.h"
#ifdef __EMSCRIPTEN__
#include "app/web/BrowserPlay.h"
#include "app/web/CanvasWindow.h"
#else
#include "app/desktop/DesktopLoop.h"
#include "app/desktop/PlayArea.h"
#include "app/desktop/Window.h"
#endif
#endif

namespace rubble {

std::atomic<bool> Game::stopRequested{false};

std::optional<std::filesystem::path> DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "rubble";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "rubble";
  }
  return std::nullopt;
}

std::filesystem::path DefaultContentFolder() {
  // An installed game reads the content installed with it, wherever its prefix was moved; a game
  // run from its build folder has none there and reads the source tree's.
  std::error_code ec;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = (binary.parent_path() / RUBBLE_INSTALLED_CONTENT).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "build.json", ec)) return installed;
  }
  return RUBBLE_CONTENT_DIR;
}

namespace {

int Refuse(const std::string& reason) {
  // Names from files and arguments may hold line breaks; the reason stays one line.
  std::cerr << "rubble: " << OneLine(reason) << "\n";
  return 2;
}

void AttachLogSinks(Engine& engine, std::ofstream* logFile) {
  engine.GetLog().AddSink(
      [](LogLevel level, std::string_view text) { std::cerr << "[" << LogLevelName(level) << "] " << text << "\n"; });
  if (logFile) {
    engine.GetLog().AddSink([logFile](LogLevel level, std::string_view text) {
      *logFile << "{\"level\": \"" << LogLevelName(level)
               << "\", \"text\": " << nlohmann::json(std::string(text)).dump() << "}\n";
      logFile->flush();
    });
  }
}

void PrintGameFlow(Engine& engine) {
  engine.AddSceneLoadListener([](int index, const std::string& file) {
    std::cout << "scene " << index << " loaded (" << file << ")\n" << std::flush;
  });
  engine.GetEventLogger().AddListener([](const std::string& name, const EventParams& params) {
    std::cout << "event " << name;
    for (const auto& [key, value] : params.Items()) {
      if (key.rfind("device_", 0) == 0) continue;  // the same on every line
      std::cout << " " << key << "=" << value;
    }
    std::cout << "\n" << std::flush;
  });
}

#if !RUBBLE_WINDOW
struct GameWindow {
  int Width() const { return 0; }
  int Height() const { return 0; }
};
#elif defined(__EMSCRIPTEN__)
using GameWindow = web::CanvasWindow;
#else
using GameWindow = desktop::Window;
#endif

/// The pixels the game lays itself out for in `window`, and where they sit there for the log (empty
/// when they fill it): a landscape desktop window shows the portrait game in its middle.
struct GameArea {
  int width = 0, height = 0;
  std::string placement;
};

GameArea GameAreaIn(const GameWindow& window) {
#if RUBBLE_WINDOW && !defined(__EMSCRIPTEN__)
  desktop::PlayArea area = desktop::PlayArea::In(window.Width(), window.Height());
  return {area.width, area.height, area.Placement(window.Width(), window.Height())};
#else
  return {window.Width(), window.Height(), {}};
#endif
}

/// The window a run plays in, or the line that says why it runs headless instead.
struct WindowChoice {
  std::unique_ptr<GameWindow> window;
  std::string headlessReason;
};

WindowChoice ChooseWindow([[maybe_unused]] const CommandLine& cl) {
#if RUBBLE_WINDOW
  // Portrait, like the phones the game is laid out for, and small enough for a laptop screen.
  constexpr int kWindowWidth = 540, kWindowHeight = 960;
  if (cl.headless || cl.deleteSave) return {};
  auto opened = GameWindow::Open(cl.screenGiven ? cl.screenWidth : kWindowWidth,
                                 cl.screenGiven ? cl.screenHeight : kWindowHeight, cl.screenshot.has_value());
  if (auto* window = std::get_if<std::unique_ptr<GameWindow>>(&opened)) return {std::move(*window), {}};
  return {nullptr, std::get<std::string>(opened)};
#else
  return {nullptr, "built without a window"};
#endif
}

void RunHeadless(Engine& engine, const CommandLine& cl, const std::optional<InputScript>& script, PlayStageLog& stages,
                 std::optional<FrameTrace>& trace) {
  static const std::vector<TouchReport> noTouches;
  while (!Game::stopRequested && (!cl.frames || engine.GetTime().FrameCount() < *cl.frames)) {
    long frame = engine.GetTime().FrameCount() + 1;
    engine.RunFrame(cl.frameSeconds, script ? script->ReportsFor(frame) : noTouches);
    stages.AfterFrame();
    if (trace) trace->Write(engine);
  }
}

#if RUBBLE_WINDOW && !defined(__EMSCRIPTEN__)
int RunInWindow(Engine& engine, desktop::Window& window, const CommandLine& cl,
                const std::optional<InputScript>& script, PlayStageLog& stages) {
  desktop::DesktopRun run;
  run.frames = cl.frames;
  // Screenshots of a given frame and scripted shots must come out the same on every run, whatever
  // the machine's pace.
  if ((cl.screenshot && cl.frames) || script) run.fixedFrameSeconds = cl.frameSeconds;
  run.screenshot = cl.screenshot;
  run.edges = cl.edges;
  if (script) run.scriptedTouches = [&script](long frame) { return script->ReportsFor(frame); };
  run.afterFrame = [&stages] { stages.AfterFrame(); };
  run.stopRequested = &Game::stopRequested;
  return desktop::RunDesktop(engine, window, run);
}
#endif

bool WriteState(Engine& engine, const std::filesystem::path& file) {
  std::string error;
  if (files::WriteAllText(file, DumpGameState(engine).dump(2) + "\n", error)) return true;
  std::cerr << "rubble: could not write the state: " << error << "\n";
  return false;
}

}  // namespace

int Game::Run(const CommandLine& cl) {
  std::optional<std::filesystem::path> dataFolder = cl.dataFolder ? cl.dataFolder : DefaultDataFolder();
  if (!dataFolder) return Refuse("no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir");

  std::optional<InputScript> script;
  if (cl.inputScript) {
    auto read = InputScript::Read(*cl.inputScript);
    if (auto* reason = std::get_if<std::string>(&read)) return Refuse(*reason);
    script = std::move(std::get<InputScript>(read));
  }
  std::optional<KitSettings> kit;
  if (cl.kitFile) {
    std::string error;
    std::optional<std::string> text = files::ReadAllText(*cl.kitFile, error, KitSettings::MaxFileBytes);
    if (text) kit = KitSettings::Parse(*text, error);
    if (!kit) return Refuse("kit file " + cl.kitFile->string() + ": " + error);
  }
  std::unique_ptr<std::ofstream> logFile;
  if (cl.logFile) {
    logFile = std::make_unique<std::ofstream>(*cl.logFile, std::ios::trunc);
    if (!*logFile) return Refuse("could not open the log file " + cl.logFile->string());
  }
  std::optional<FrameTrace> trace;
  if (cl.traceFile) {
    auto opened = FrameTrace::Open(*cl.traceFile);
    if (auto* reason = std::get_if<std::string>(&opened)) return Refuse(*reason);
    trace = std::move(std::get<FrameTrace>(opened));
  }

  EngineSettings settings;
  settings.contentFolder = cl.contentFolder.value_or(DefaultContentFolder());
  settings.dataFolder = *dataFolder;
  settings.seed = cl.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  settings.screenWidth = cl.screenWidth;
  settings.screenHeight = cl.screenHeight;
  settings.device = DeviceInfo::OfThisMachine();

  WindowChoice choice = ChooseWindow(cl);
  if (choice.window) {
    GameArea area = GameAreaIn(*choice.window);
    settings.screenWidth = area.width;
    settings.screenHeight = area.height;
  }

  ResetGameRun();
  // Owned from the heap: in the browser the frames run after this function has returned.
  auto ownedEngine = std::make_unique<Engine>(settings, GameTypes());
  Engine& engine = *ownedEngine;
  AttachLogSinks(engine, logFile.get());
  if (kit) engine.SetKit(std::make_unique<PublisherKit>(*kit, settings.seed));

  if (cl.deleteSave) {
    SaveTool::DeleteSave();
    return 0;
  }
  if (choice.window) {
#if RUBBLE_WINDOW
    std::string placement = GameAreaIn(*choice.window).placement;
    engine.GetLog().Info(choice.window->Description() + (placement.empty() ? "" : ", " + placement) +
                         ": playing in the window");
    engine.SetAudio(CreateMixerAudio(engine.GetLog()));
#endif
  } else if (!cl.headless) {
    engine.GetLog().Info(choice.headlessReason + ": running headless");
  }
  PrintGameFlow(engine);

  try {
    engine.Start(0);
  } catch (const ContentError& e) {
    return Refuse(e.what());
  }
#if RUBBLE_WINDOW && defined(__EMSCRIPTEN__)
  // The browser calls every frame after this returns, so the run hands what it owns to the page.
  if (choice.window) {
    return web::PlayInBrowser(
        {std::move(ownedEngine), std::move(choice.window), std::move(script), std::move(logFile), cl});
  }
#endif
  int status = 0;
  PlayStageLog stages(engine);
  if (choice.window) {
#if RUBBLE_WINDOW && !defined(__EMSCRIPTEN__)
    status = RunInWindow(engine, *choice.window, cl, script, stages);
#endif
  } else {
    RunHeadless(engine, cl, script, stages, trace);
    if (cl.screenshot) {
      std::cerr << "rubble: no screenshot written: " << choice.headlessReason << "\n";
      status = 1;
    }
  }
  if (cl.stateOut && !WriteState(engine, *cl.stateOut)) return 1;
  return status;
}

}  // namespace rubble
