#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/SaveTool.h"
#include "app/StateDump.h"
#include "game/GameTypes.h"
#include "platform/io/Files.h"
#include "platform/reflect/Contexts.h"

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
  return RUBBLE_CONTENT_DIR;
}

namespace {

int Refuse(const std::string& reason) {
  std::cerr << "rubble: " << reason << "\n";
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
  std::unique_ptr<std::ofstream> logFile;
  if (cl.logFile) {
    logFile = std::make_unique<std::ofstream>(*cl.logFile, std::ios::trunc);
    if (!*logFile) return Refuse("could not open the log file " + cl.logFile->string());
  }

  EngineSettings settings;
  settings.contentFolder = cl.contentFolder.value_or(DefaultContentFolder());
  settings.dataFolder = *dataFolder;
  settings.seed = cl.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  settings.screenWidth = cl.screenWidth;
  settings.screenHeight = cl.screenHeight;
  settings.device = DeviceInfo::OfThisMachine();

  ResetGameRun();
  Engine engine(settings, GameTypes());
  AttachLogSinks(engine, logFile.get());

  if (cl.deleteSave) {
    SaveTool::DeleteSave();
    return 0;
  }
  if (!cl.headless) engine.GetLog().Info("No desktop window in this build: running headless");
  PrintGameFlow(engine);

  try {
    engine.Start(0);
  } catch (const ContentError& e) {
    return Refuse(e.what());
  }
  static const std::vector<TouchReport> noTouches;
  while (!stopRequested && (!cl.frames || engine.GetTime().FrameCount() < *cl.frames)) {
    long frame = engine.GetTime().FrameCount() + 1;
    engine.RunFrame(cl.frameSeconds, script ? script->ReportsFor(frame) : noTouches);
  }
  if (cl.stateOut && !WriteState(engine, *cl.stateOut)) return 1;
  return 0;
}

}  // namespace rubble
