#pragma once

#include <cstdint>
#include <string>

namespace rubble {

/// A reward tag chosen by whoever shows a rewarded video; it has no named values, so its text is
/// its decimal number.
enum class RVReward : int32_t {};

inline std::string RVRewardText(RVReward reward) {
  return std::to_string(static_cast<int32_t>(reward));
}

}  // namespace rubble
