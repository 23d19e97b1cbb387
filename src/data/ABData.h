/*
 * Holds a handful of ad settings with their defaults, and a table pairing a text name with each
 * member for the reflection code.
 */
#pragma once

#include <cstdint>

#include "platform/reflect/Describe.h"

namespace rubble {

/// The ad rules that remote configuration sets, kept in "AB.Data".
struct ABData {
  int32_t interMinLevelShow = 0;
  int32_t interDelay = 5;
  bool interShouldShow = true;
  bool bannerShouldShow = false;
  int32_t interPlace = 0;
  bool waterShouldShow = true;

  // The table is written by hand, so a new member needs its own entry here to be described.
  static constexpr auto Fields() {
    return std::tuple{Field("interMinLevelShow", &ABData::interMinLevelShow),
                      Field("interDelay", &ABData::interDelay),
                      Field("interShouldShow", &ABData::interShouldShow),
                      Field("bannerShouldShow", &ABData::bannerShouldShow),
                      Field("interPlace", &ABData::interPlace),
                      Field("waterShouldShow", &ABData::waterShouldShow)};
  }
};

}  // namespace rubble
