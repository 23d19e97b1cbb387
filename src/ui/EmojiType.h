#pragma once

#include <cstdint>

namespace rubble {

/// The emoji's reactions; each value is also the index of its picture in the emoji's list.
enum class EmojiType : int32_t {
  Depricated = 0,
  Cry = 1,
  Sad = 2,
  Scared = 3,
  Happy = 4,
  Success = 5,
  Win = 6,
  Fail = 7,
  Ouch = 8,
  Success2 = 9,
  Success3 = 10,
  Fail2 = 11,
  Start = 12,
  Start2 = 13,
  Start3 = 14,
  Angry = 15,
};

/// How many reactions there are, and so how many pictures an emoji needs.
inline constexpr int kEmojiTypeCount = 16;

}  // namespace rubble
