#pragma once

#include <cstdint>

#include "platform/reflect/Describe.h"

namespace rubble {

/// The state of a run. It has no named values: its text is its decimal number.
enum class GameState : int32_t {};

/// The record of the current run, held in memory only.
struct SessionData {
  GameState currentGameState{};
  float lastLevelStartTimeStamp = 0;

  static constexpr auto Fields() {
    return std::tuple{Field("currentGameState", &SessionData::currentGameState),
                      Field("lastLevelStartTimeStamp", &SessionData::lastLevelStartTimeStamp)};
  }
};

}  // namespace rubble
