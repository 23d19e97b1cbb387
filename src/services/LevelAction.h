#pragma once

#include <cstdint>

namespace rubble {

/// What happened to a level, for its analytics event.
enum class LevelAction : int32_t { Start = 0, Replay = 1, Fail = 2, Complete = 3 };

}  // namespace rubble
