/*
 * Runs plays in forked processes and brings their results back. `Run` sends an index down one pipe
 * to the holder process and waits for a `PlayResult` on the other; the holder, in `ServeLevel`,
 * forks once more for each play. Kept scripts skip the holder and are forked directly. One play
 * runs at a time, since all forks share one result page.
 */
#include "app/tools/lab/PickSnapshot.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "app/tools/PlanRunner.h"
#include "app/tools/lab/Pipes.h"

namespace rubble::lab {
namespace {

pid_t Fork() {
  std::fflush(nullptr);  // what this process has yet to print is printed once, not by every fork
  pid_t pid = fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  return pid;
}

// Waits again when a signal interrupts; a process killed by a signal did not exit well.
bool ExitedWell(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

PickSnapshot::PickSnapshot(const std::vector<LabPlay>& plays, LabSettings settings)
    : plays_(plays), settings_(std::move(settings)) {
  // Shared, not private: otherwise a fork's write would land in its own copy and never reach the
  // parent.
  void* page = mmap(nullptr, sizeof(PlayResult), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
  shared_ = new (page) PlayResult;
}

PickSnapshot::~PickSnapshot() {
  StopHolder();
  munmap(shared_, sizeof(PlayResult));
}

// The page is cleared first, so no earlier result can pass for this play's.
PlayResult PickSnapshot::InFork(const std::function<PlayResult()>& play) {
  *shared_ = PlayResult{};
  pid_t pid = Fork();
  if (pid == 0) {
    *shared_ = play();
    // The fork shares the parent's buffers and objects: leave without running their destructors.
    _exit(0);
  }
  if (!ExitedWell(pid)) return {};
  return *shared_;
}

PlayResult PickSnapshot::Run(uint32_t index) {
  const LabPlay& play = plays_[index];
  if (play.kind == PlayKind::KeptScript) return InFork([&] { return PlayScript(play, settings_); });
  if (holder_ < 0 || level_ != play.level) StartHolder(play.level);
  PlayResult result;
  if (!WriteAll(orders_, &index, sizeof index) || !ReadAll(answers_, &result, sizeof result)) {
    StopHolder();  // it crashed: the next play starts a new one
    return {};
  }
  return result;
}

void PickSnapshot::StartHolder(int level) {
  StopHolder();
  int orders[2], answers[2];
  if (pipe(orders) != 0 || pipe(answers) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  pid_t pid = Fork();
  if (pid == 0) {
    // If the holder kept this end open, it would never see the end of its orders.
    close(orders[1]);
    close(answers[0]);
    ServeLevel(level, orders[0], answers[1]);
  }
  close(orders[0]);
  // Likewise, only with this copy closed does reading the answers end when the holder dies.
  close(answers[1]);
  holder_ = pid;
  level_ = level;
  orders_ = orders[1];
  answers_ = answers[0];
}

void PickSnapshot::StopHolder() {
  if (holder_ < 0) return;
  // Closed before waiting, as this is what ends the holder's loop; the other way round both would
  // wait forever.
  close(orders_);
  close(answers_);
  ExitedWell(holder_);
  holder_ = -1;
}

void PickSnapshot::ServeLevel(int level, int orders, int answers) {
  LevelRun run(LevelStart{level, settings_.contentFolder, settings_.dataFolder, kGameSeed});
  const bool reached = run.ReachLevel() && run.Bot().WaitForPickingStage();
  for (uint32_t index; ReadAll(orders, &index, sizeof index);) {
    PlayResult result;
    // The fork plays on its own copy of `run`, so the held one stays at the picking stage. If that
    // was not reached, each order is still answered, as not played.
    if (reached) result = InFork([&] { return PlayFromPick(run, plays_[index]); });
    if (!WriteAll(answers, &result, sizeof result)) break;
  }
  _exit(0);
}

}  // namespace rubble::lab
