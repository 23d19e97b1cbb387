/*
 * Polls the shared level state and makes a single attempt to place the burst, unrotated, ahead of
 * the main camera.
 */
#include "level/CelebrateWin.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"

namespace rubble {

void CelebrateWin::OnFrame() {
  if (celebrated) return;
  const LevelManager* level = LevelManager::instance.Get();
  if (!level || !level->levelComplete) return;
  // Set before the checks below, so a missing template or camera uses up the attempt.
  celebrated = true;
  GameObject* effect = burst.Get();
  const Camera* main = Camera::Main();
  if (!effect || !main) return;
  const Transform& eye = main->GetTransform();
  GetEngine().Instantiate(*effect, eye.Position() + eye.Forward() * distance, Quaternion::Identity());
}

}  // namespace rubble
