/*
 * Spreads plays over forked processes, each tied to the parent by two pipes: play indices go out
 * on one, fixed-size answers come back on the other. The parent hands a worker one index at a time
 * and polls the answer pipes, so a quick worker takes more plays. Results are stored by play
 * index, whatever order they arrive in.
 */
#include "app/tools/lab/WorkerPool.h"

#include "app/tools/lab/PickSnapshot.h"
#include "app/tools/lab/Pipes.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

namespace rubble::lab {
namespace {

constexpr uint32_t kNoPlay = UINT32_MAX;

struct Answer {
  uint32_t index;
  PlayResult result;
};

struct Worker {
  pid_t pid = -1;
  int orders = -1;   // the parent writes play indices here
  int answers = -1;  // and reads results here
  uint32_t busyWith = kNoPlay;
};

// The inner block ends the snapshot's life before its data folder is removed, because _exit runs
// no destructors. The loop ends once the parent closes its end of the orders pipe.
[[noreturn]] void ServePlays(int orders, int answers, const std::vector<LabPlay>& plays, LabSettings settings) {
  {
    PickSnapshot snapshot(plays, settings);
    for (uint32_t index; ReadAll(orders, &index, sizeof index);) {
      Answer answer{index, snapshot.Run(index)};
      if (!WriteAll(answers, &answer, sizeof answer)) break;
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(settings.dataFolder, ignored);
  // The fork shares the parent's buffers and objects: leave without running their destructors.
  _exit(0);
}

Worker StartWorker(int number, const std::vector<Worker>& others, const std::vector<LabPlay>& plays,
                   const LabSettings& settings) {
  std::fflush(nullptr);  // what this process has yet to print is printed once, not by every fork
  int orders[2], answers[2];
  if (pipe(orders) != 0 || pipe(answers) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    // A fork inherits the parent's ends of the other workers' pipes. If it kept a sibling's orders
    // end open, that sibling would see no end of input and StopWorker would wait on it forever.
    for (const Worker& w : others) {
      close(w.orders);
      close(w.answers);
    }
    close(orders[1]);
    close(answers[0]);
    LabSettings own = settings;
    own.dataFolder = settings.dataFolder / ("worker-" + std::to_string(number));
    ServePlays(orders[0], answers[1], plays, own);
  }
  // With the parent's copy of the write end closed, a worker's death shows up as a hang-up on its
  // answers pipe.
  close(orders[0]);
  close(answers[1]);
  return {pid, orders[1], answers[0], kNoPlay};
}

void StopWorker(Worker& w) {
  // Closing the orders pipe comes before waitpid, since an idle worker blocks reading it until it
  // closes.
  close(w.orders);
  close(w.answers);
  waitpid(w.pid, nullptr, 0);
  w = Worker{};
}

}  // namespace

std::vector<PlayResult> RunPlays(const std::vector<LabPlay>& plays, int jobs, const LabSettings& settings,
                                 const std::function<void(size_t index, const PlayResult&)>& onResult) {
  std::vector<PlayResult> results(plays.size());
  std::vector<Worker> workers;
  int started = 0;
  // At least one worker, but no more than there are plays: 3 plays with 8 jobs start 3, and no
  // plays start none.
  const size_t count = std::min(plays.size(), static_cast<size_t>(std::max(jobs, 1)));
  while (workers.size() < count)
    workers.push_back(StartWorker(started++, workers, plays, settings));

  uint32_t next = 0;
  size_t done = 0;
  auto giveWork = [&](Worker& w) {
    if (next >= plays.size()) return;
    w.busyWith = next++;
    WriteAll(w.orders, &w.busyWith, sizeof w.busyWith);
  };
  for (Worker& w : workers)
    giveWork(w);

  while (done < plays.size()) {
    std::vector<pollfd> waiting;
    for (const Worker& w : workers)
      waiting.push_back({w.answers, POLLIN, 0});
    if (poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    for (size_t i = 0; i < workers.size(); ++i) {
      if (!(waiting[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers[i];
      Answer answer;
      std::optional<uint32_t> finished;
      if (ReadAll(w.answers, &answer, sizeof answer)) {
        results[answer.index] = answer.result;
        finished = answer.index;
      } else {
        // The worker died (a crash in the game): its play counts as not played.
        uint32_t lost = w.busyWith;
        StopWorker(w);
        std::vector<Worker> others;
        for (const Worker& o : workers)
          if (o.pid >= 0) others.push_back(o);
        // The number keeps counting up, so with two workers the first replacement gets "worker-2"
        // and not the dead one's folder.
        w = StartWorker(started++, others, plays, settings);
        // A worker that died idle held no play, so nothing is counted as done.
        if (lost == kNoPlay) {
          giveWork(w);
          continue;
        }
        finished = lost;
      }
      ++done;
      if (onResult) onResult(*finished, results[*finished]);
      w.busyWith = kNoPlay;
      giveWork(w);
    }
  }
  for (Worker& w : workers)
    StopWorker(w);
  return results;
}

}  // namespace rubble::lab
