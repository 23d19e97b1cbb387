/*
 * Defines a plain record whose default member values are what a new player starts with, and a list
 * that pairs each member with a text name. Code that goes by the list can reach the members
 * without naming them, so a member added to the record has to be entered in the list too.
 */
#pragma once

#include <cstdint>

#include "platform/reflect/Describe.h"

namespace rubble {

/// The player's progress, counters and settings, kept in "Save.Data".
struct SaveData {
  int32_t launchCount = 0;
  int32_t starsLifetime = 0;
  int32_t currency = 0;
  int32_t currencyPremium = 0;
  int32_t level = 1;
  int32_t rewardedVideoCount = 0;
  int32_t interCount = 0;
  int32_t interFailedCount = 0;
  int32_t interFailedDisplayCount = 0;
  bool reviewDidAsk = false;
  // The haptics and audio code reads these switches when it is about to play, so a change needs no
  // restart.
  bool rumbleEnabled = true;
  bool soundEnabled = true;
  bool musicEnabled = true;

  // Holds names and member pointers but no values; reading or writing through it takes an
  // instance.
  static constexpr auto Fields() {
    return std::tuple{Field("launchCount", &SaveData::launchCount),
                      Field("starsLifetime", &SaveData::starsLifetime),
                      Field("currency", &SaveData::currency),
                      Field("currencyPremium", &SaveData::currencyPremium),
                      Field("level", &SaveData::level),
                      Field("rewardedVideoCount", &SaveData::rewardedVideoCount),
                      Field("interCount", &SaveData::interCount),
                      Field("interFailedCount", &SaveData::interFailedCount),
                      Field("interFailedDisplayCount", &SaveData::interFailedDisplayCount),
                      Field("reviewDidAsk", &SaveData::reviewDidAsk),
                      Field("rumbleEnabled", &SaveData::rumbleEnabled),
                      Field("soundEnabled", &SaveData::soundEnabled),
                      Field("musicEnabled", &SaveData::musicEnabled)};
  }
};

}  // namespace rubble
