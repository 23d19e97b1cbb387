// rubble-lab: measures how levels play. For each level it plays a grid of ordinary aimed shots,
// random three-shot plays, taps without a pull, view turns without a shot, and the kept winning
// script as kept and varied, all headless in worker processes, and prints a table (or, with
// --check, the rules each level breaks). See "Making a level" in the README.
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/tools/lab/LabOptions.h"
#include "app/tools/lab/LabPlays.h"
#include "app/tools/lab/LabReport.h"
#include "app/tools/lab/OutcomePicture.h"
#include "app/tools/lab/Progress.h"
#include "app/tools/lab/WorkerPool.h"

namespace rubble::lab {
namespace {

int Refuse(const std::string& reason) {
  std::fprintf(stderr, "rubble-lab: %s\n", reason.c_str());
  return 2;
}

int Cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Where the plays keep their data folders. The game writes its save files through to the disk at
/// every change, which costs a play more than its frames: a memory-backed folder is used where there
/// is one, unless TMPDIR names another.
std::filesystem::path ScratchFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  if ((!tmpdir || !*tmpdir) && access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

/// How many levels the build list holds (every scene after the splash), or -1 when it is unreadable.
int LevelCount(const std::filesystem::path& content) {
  nlohmann::json build = nlohmann::json::parse(ReadText(content / "build.json"), nullptr, false);
  if (!build.is_object() || !build["scenes"].is_array() || build["scenes"].empty()) return -1;
  return static_cast<int>(build["scenes"].size()) - 1;
}

/// How fast the lab played, for whoever times it on one core against every core.
void ReportSpeed(const std::vector<PlayResult>& results, int jobs, double seconds) {
  long shots = 0;
  for (const PlayResult& r : results)
    shots += r.shots;
  std::fprintf(stderr, "rubble-lab: %zu plays, %ld shots in %.1f s on %d workers: %.0f shots a second\n",
               results.size(), shots, seconds, jobs, seconds > 0 ? shots / seconds : 0.0);
}

int Run(const LabOptions& options) {
  const std::filesystem::path content = options.content.value_or(DefaultContentFolder());
  const std::filesystem::path scripts =
      options.scripts.value_or(std::filesystem::path(RUBBLE_SOURCE_DIR) / "tests" / "scripts" / "levels");
  int count = LevelCount(content);
  if (count < 0) return Refuse("no build list of scenes in " + (content / "build.json").string());
  std::vector<int> levels = options.levels;
  if (levels.empty()) {
    for (int level = 1; level <= count; ++level)
      levels.push_back(level);
  }
  for (int level : levels) {
    if (level > count)
      return Refuse("no level " + std::to_string(level) + " in the build list (it has " + std::to_string(count) + ")");
  }

  const AimGrid grid = AimGrid::ForShots(options.shots);
  std::vector<LabPlay> plays;
  std::map<int, int> playsPerLevel;
  for (int level : levels) {
    std::filesystem::path kept = scripts / ("level" + std::to_string(level) + ".jsonl");
    std::string script = std::filesystem::exists(kept) ? ReadText(kept) : "";
    std::vector<LabPlay> own = PlanLevel(level, grid, options.plays, options.seed, script);
    playsPerLevel[level] += static_cast<int>(own.size());
    plays.insert(plays.end(), own.begin(), own.end());
  }

  const int jobs = options.jobs > 0 ? options.jobs : Cores();
  const auto started = std::chrono::steady_clock::now();
  LabSettings settings{content, ScratchFolder() / ("rubble-lab-" + std::to_string(getpid()))};
  Progress progress(playsPerLevel);
  std::vector<PlayResult> results =
      RunPlays(plays, jobs, settings, [&](size_t index, const PlayResult&) { progress.Done(plays[index].level); });
  progress.Finish();
  ReportSpeed(results, jobs, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  std::error_code ignored;
  std::filesystem::remove_all(settings.dataFolder, ignored);

  std::vector<LevelReport> reports;
  for (int level : levels)
    reports.push_back(Summarise(level, grid, plays, results));

  if (options.pictures) {
    std::filesystem::create_directories(*options.pictures, ignored);
    for (const LevelReport& report : reports) {
      std::filesystem::path file = *options.pictures / ("level" + std::to_string(report.level) + ".png");
      std::string error;
      if (!WriteOutcomePicture(report, file, error)) return Refuse(error);
    }
  }

  if (!options.check) {
    std::fputs(Table(reports).c_str(), stdout);
    return 0;
  }
  int failing = 0;
  for (const LevelReport& report : reports) {
    std::vector<std::string> broken = BrokenRules(report);
    if (broken.empty()) continue;
    ++failing;
    std::string line = "level " + std::to_string(report.level) + ": ";
    for (size_t i = 0; i < broken.size(); ++i)
      line += (i ? "; " : "") + broken[i];
    std::puts(line.c_str());
  }
  if (failing > 0) return 1;
  std::printf("rubble-lab: all %zu levels keep the rules\n", reports.size());
  return 0;
}

}  // namespace
}  // namespace rubble::lab

int main(int argc, char** argv) {
  auto parsed = rubble::lab::ParseLabOptions(argc, argv);
  if (auto* reason = std::get_if<std::string>(&parsed)) return rubble::lab::Refuse(*reason);
  if (std::get<rubble::lab::LabOptions>(parsed).help) {
    std::fputs(rubble::lab::kLabUsage, stdout);
    return 0;
  }
  return rubble::lab::Run(std::get<rubble::lab::LabOptions>(parsed));
}
