#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/tools/lab/LabPlays.h"

namespace rubble::lab {

/// Plays `plays` in `jobs` worker processes (the game's run state is per process, so each worker
/// is a fork of this one) and returns their results in the order of `plays`. `onResult` hears of
/// each result as it comes in. A play whose worker died is reported as not played, and a new
/// worker takes over.
std::vector<PlayResult> RunPlays(const std::vector<LabPlay>& plays, int jobs, const LabSettings& settings,
                                 const std::function<void(size_t index, const PlayResult&)>& onResult);

}  // namespace rubble::lab
