#pragma once

#include <string>

namespace rubble::testing {

/// A splash scene as the game has it: the kept-alive services object and a level manager.
inline const std::string kSplashScene = R"({"objects": [
  {"name": "Services", "components": [{"type": "DontDestroy"}, {"type": "DataManager"}, {"type": "AnalyticManager"}]},
  {"name": "Level", "components": [{"type": "LevelManager"}]}
]})";

/// A level scene with one enemy worth `enemyValue` and `projectiles` projectiles.
inline std::string LevelScene(int projectiles, int enemies = 1, const std::string& levelFields = "{}") {
  std::string objects = R"({"name": "Level", "components": [{"type": "LevelManager", "fields": )" + levelFields + "}]}";
  for (int i = 0; i < projectiles; ++i) {
    objects += R"(, {"name": "Projectile )" + std::to_string(i) + R"(", "tag": "Projectile"})";
  }
  for (int i = 0; i < enemies; ++i) {
    objects += R"(, {"name": "Enemy )" + std::to_string(i) +
               R"(", "tag": "Enemy", "components": [{"type": "Value", "fields": {"value": 1000}}]})";
  }
  return "{\"objects\": [" + objects + "]}";
}

/// The two files as a first run writes them, with this launch count.
inline std::string DefaultSaveText(int launchCount) {
  return R"({"launchCount":)" + std::to_string(launchCount) +
         R"(,"starsLifetime":0,"currency":0,"currencyPremium":0,"level":1,"rewardedVideoCount":0,"interCount":0,)"
         R"("interFailedCount":0,"interFailedDisplayCount":0,"reviewDidAsk":false,"rumbleEnabled":true,)"
         R"("soundEnabled":true,"musicEnabled":true})";
}

inline const std::string kDefaultABText =
    R"({"interMinLevelShow":0,"interDelay":5,"interShouldShow":true,"bannerShouldShow":false,"interPlace":0,)"
    R"("waterShouldShow":true})";

}  // namespace rubble::testing
