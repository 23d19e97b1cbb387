#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
class Text;

/// What the success panel tells: which level is complete, the score counting up (first the points
/// scored, then the bonus for the projectiles left, on a line of its own), and the coins won for
/// the stars beyond the level's best, paid into the bank as the stars come (a replay that wins no
/// new star pays nothing). It also keeps the level's best stars.
class LevelEndSummary : public Component {
 public:
  static constexpr std::string_view TypeName = "LevelEndSummary";

  Ref<Text> title;
  Ref<Text> score;
  /// The bonus line, hidden until the count reaches it.
  Ref<Text> bonus;
  Ref<Text> coins;
  int coinsPerStar = 10;
  /// Frame time the count takes for the points scored; the bonus then takes half as long.
  float countSeconds = 1.2f;

  void OnEnabled();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("title", &LevelEndSummary::title),
                      Field("score", &LevelEndSummary::score),
                      Field("bonus", &LevelEndSummary::bonus),
                      Field("coins", &LevelEndSummary::coins),
                      Field("coinsPerStar", &LevelEndSummary::coinsPerStar),
                      Field("countSeconds", &LevelEndSummary::countSeconds),
                      PrivateField("shownScore", &LevelEndSummary::shownScore),
                      PrivateField("coinsPaid", &LevelEndSummary::coinsPaid),
                      PrivateField("bestBefore", &LevelEndSummary::bestBefore)};
  }

 private:
  void CountUp(int points, int total, float dt);
  void PayForStars(int stars);

  float shownScore = 0;
  int coinsPaid = 0;
  /// The level's best stars before this win, taken when the panel first shows; -1 until then.
  int bestBefore = -1;
};

/// What the failure panel tells: why the level was lost and how many enemies still stand.
class LevelFailSummary : public Component {
 public:
  static constexpr std::string_view TypeName = "LevelFailSummary";

  Ref<Text> reason;
  Ref<Text> standing;

  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("reason", &LevelFailSummary::reason), Field("standing", &LevelFailSummary::standing)};
  }
};

}  // namespace rubble
