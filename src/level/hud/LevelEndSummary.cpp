/*
 * Fills the end panels' texts from the level manager's state every frame. On the success panel
 * OnEnabled first takes the star record that PayForStars measures against; OnFrame then runs the
 * score count, pays for new stars and only afterwards raises that record.
 */
#include "level/hud/LevelEndSummary.h"

#include <algorithm>
#include <string>

#include "data/Bank.h"
#include "data/DataManager.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"

namespace rubble {
namespace {

constexpr int kProjectileBonus = 10000;

std::string Plural(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void LevelEndSummary::OnEnabled() {
  int level = GetEngine().ActiveSceneIndex();
  if (Text* text = title.Get()) text->text = "Level " + std::to_string(level) + " Complete!";
  // Taken once, before this win raises the record, so that a panel shown again still pays only
  // for the stars the level had not won before.
  if (bestBefore < 0) bestBefore = DataManager::levelRecords.BestStars(level);
}

void LevelEndSummary::OnFrame() {
  const LevelManager* level = LevelManager::instance.Get();
  if (!level) return;
  Engine& engine = GetEngine();
  int bonusPoints = static_cast<int>(level->gained);
  // What levelScore holds beyond the gained bonus is the points part, so the count stops there
  // first before it runs on to the full score.
  CountUp(level->levelScore - bonusPoints, level->levelScore, engine.GetTime().DeltaTime());
  if (level->levelSuccess) {
    PayForStars(level->starsEarned);
    DataManager::levelRecords.RecordStars(engine.ActiveSceneIndex(), level->starsEarned, engine.GetLog());
  }
}

void LevelEndSummary::CountUp(int points, int total, float dt) {
  // Points scored count first; the bonus line shows once the count reaches them, and the count
  // runs on through the bonus in half the time.
  float seconds = std::max(countSeconds, 0.01f);
  bool onPoints = shownScore < static_cast<float>(points);
  float target = static_cast<float>(onPoints ? points : total);
  // Units per second for the current part. With 1200 points, a total of 21200 and countSeconds
  // 1.2, the points run at 1000 a second for 1.2 seconds, then the 20000 bonus at about 33333 a
  // second for 0.6.
  float span = onPoints ? static_cast<float>(points) / seconds : static_cast<float>(total - points) * 2 / seconds;
  // The floor of one per second keeps a tiny span moving, and the cap at the target keeps a long
  // frame from carrying the points part into the bonus.
  shownScore = std::min(shownScore + std::max(span, 1.0f) * dt, target);
  if (Text* text = score.Get()) text->text = std::to_string(static_cast<int>(shownScore));
  Text* line = bonus.Get();
  if (!line) return;
  bool reached = shownScore >= static_cast<float>(points) && total > points;
  line->Owner().SetActive(reached);
  // Each whole kProjectileBonus counts as one projectile: a bonus of 20000 reads "2 projectiles
  // left: +20000".
  int left = (total - points) / kProjectileBonus;
  line->text = Plural(left, "projectile", "projectiles") + " left: +" + std::to_string(total - points);
}

void LevelEndSummary::PayForStars(int stars) {
  // A record still at -1 counts as no stars. Three stars against a best of one make two new ones,
  // which is 20 coins at 10 each.
  int newStars = std::clamp(stars, 0, 3) - std::max(bestBefore, 0);
  int owed = coinsPerStar * std::max(newStars, 0);
  // Runs every frame, so only the rise over what was already paid is deposited: if 10 were paid
  // and 20 are owed, 10 more go in.
  if (owed > coinsPaid) {
    if (Bank* bank = Bank::instance.Get()) bank->transaction(BankTransaction::Deposit, owed - coinsPaid);
    coinsPaid = owed;
  }
  if (Text* text = coins.Get()) text->text = "+" + std::to_string(coinsPaid);
}

void LevelFailSummary::OnFrame() {
  const LevelManager* level = LevelManager::instance.Get();
  if (!level) return;
  if (Text* text = reason.Get()) {
    text->text = level->objNum >= level->objCount ? "Out of projectiles" : "The shot was lost";
  }
  if (Text* text = standing.Get()) {
    int left = std::max(level->badguys, 0);
    text->text = left == 1 ? "1 enemy still stands" : std::to_string(left) + " enemies still stand";
  }
}

}  // namespace rubble
