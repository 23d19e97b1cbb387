#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/tools/lab/LabPlays.h"

namespace rubble::lab {

/// Plays a worker's plays as forks of one run held at the level's first picking stage. Every play
/// but a kept script's starts the same way (the splash, the level's intro, the camera settling), so
/// that start is played once per level instead of once per play, and each fork goes on from there
/// exactly as a fresh run would. The held run lives in a process of its own (a holder), forked from
/// the worker before the worker ever ran the game: every run starts in a process as fresh as the
/// game's own.
class PickSnapshot {
 public:
  PickSnapshot(const std::vector<LabPlay>& plays, LabSettings settings);
  ~PickSnapshot();
  PickSnapshot(const PickSnapshot&) = delete;
  PickSnapshot& operator=(const PickSnapshot&) = delete;

  /// Plays `plays[index]` and says how it went; a play whose process crashed did not play.
  PlayResult Run(uint32_t index);

 private:
  void StartHolder(int level);
  void StopHolder();
  [[noreturn]] void ServeLevel(int level, int orders, int answers);
  /// Runs `play` in a fork of this process and hands back its result.
  PlayResult InFork(const std::function<PlayResult()>& play);

  const std::vector<LabPlay>& plays_;
  LabSettings settings_;
  int level_ = 0;
  pid_t holder_ = -1;
  int orders_ = -1, answers_ = -1;
  PlayResult* shared_;  // a page that forks write their result into
};

}  // namespace rubble::lab
