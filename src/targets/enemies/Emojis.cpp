/*
 * Once the level's view is at the picking stage or later, OnFrame adds up frame time, and passing
 * the random target makes ShowEmoji place a copy of a random template above a random object tagged
 * Enemy. The last enemy and its emoji are remembered between frames. That lets OnFrame remove the
 * emoji as soon as the enemy's tag turns to Untagged, which StartRagdoll sets on a knock-out.
 */
#include "targets/enemies/Emojis.h"

#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

constexpr float kHeightAboveEnemy = 6.5f;
constexpr float kEmojiLife = 5;

}  // namespace

void Emojis::OnStart() {
  timerTarget = GetEngine().GetCosmeticRandom().Range(5.0f, 10.0f);
}

void Emojis::OnFrame() {
  const LevelManager* level = LevelManager::instance.Get();
  if (!level || level->viewNum < CameraStage::Picking) return;
  timer += GetEngine().GetTime().DeltaTime();
  if (timer > timerTarget) ShowEmoji();
  GameObject* enemy = lastBg.Get();
  GameObject* emoji = lastEmoj.Get();
  if (enemy && emoji && enemy->CompareTag("Untagged")) GetEngine().GetWorld().Destroy(*emoji);
}

void Emojis::ShowEmoji() {
  Engine& engine = GetEngine();
  std::vector<GameObject*> enemies = engine.GetWorld().FindAllWithTag("Enemy");
  // Returns without resetting the timer, so the search repeats on each frame until an enemy turns
  // up.
  if (enemies.empty()) return;
  Random& random = engine.GetCosmeticRandom();
  GameObject& enemy = *enemies[static_cast<size_t>(random.Range(0, static_cast<int>(enemies.size())))];
  lastBg = enemy;
  if (!emo.empty()) {
    const Ref<GameObject>& chosen = emo[static_cast<size_t>(random.Range(0, static_cast<int>(emo.size())))];
    if (const GameObject* templateObject = chosen.Get()) {
      Vector3 at = enemy.GetTransform().Position() + Vector3{0, kHeightAboveEnemy, 0};
      GameObject& emoji = engine.Instantiate(*templateObject, at, Quaternion::Identity());
      engine.GetWorld().Destroy(emoji, kEmojiLife);
      lastEmoj = emoji;
    }
  }
  timer = 0;
  timerTarget = random.Range(3.0f, 20.0f);
}

}  // namespace rubble
