#include "app/TouchBot.h"

#include <cstdio>

#include "launch/PullLauncherControll.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/render/Camera.h"

namespace rubble {
namespace {

LevelManager* Level() {
  return LevelManager::instance.Get();
}

}  // namespace

void TouchBot::Frame(const std::vector<TouchReport>& touches) {
  static const char* const kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
  long frame = engine_.GetTime().FrameCount() + 1;
  for (const TouchReport& t : touches) {
    char line[160];
    std::snprintf(line, sizeof line, "{\"frame\": %ld, \"touch\": %d, \"phase\": \"%s\", \"x\": %.1f, \"y\": %.1f}\n",
                  frame, t.fingerId, kPhases[static_cast<int>(t.phase)], t.position.x, t.position.y);
    script_ += line;
  }
  engine_.RunFrame(frame_, touches);
}

bool TouchBot::WaitForPickingStage(int limit) {
  // After a blast the level holds the picking stage until its reset countdown runs out, and a pick
  // made before then is undone at once; a player simply waits for the view to settle.
  return RunUntil(
      [] {
        return !Level() || (Level()->viewNum == CameraStage::Picking && Level()->resetAnim <= 0) ||
               Level()->levelComplete;
      },
      limit);
}

bool TouchBot::PickAndAim(const std::string& projectilePath) {
  if (!WaitForPickingStage() || !Level() || Level()->levelComplete) return false;
  GameObject* projectile = engine_.GetWorld().Find(projectilePath);
  Camera* camera = Camera::Main();
  if (!projectile || !camera) return false;
  Vector3 screen = camera->WorldToScreenPoint(projectile->GetTransform().Position());
  Vector2 tap{screen.x, screen.y};
  Frame({{0, TouchPhase::Began, tap}});
  Frame({{0, TouchPhase::Ended, tap}});
  auto* launcher = engine_.GetWorld().FindOfType<PullLauncherControll>();
  return launcher && RunUntil([&] { return launcher->readyToLaunch; }, 600);
}

bool TouchBot::Shoot(const std::string& projectilePath, float dx, float dy) {
  if (!PickAndAim(projectilePath)) return false;
  Vector2 finger{540, 900};
  Frame({{0, TouchPhase::Began, finger}});
  for (int i = 0; i < 10; ++i) {
    finger += Vector2{dx / 10, dy / 10};
    Frame({{0, TouchPhase::Moved, finger}});
  }
  Frame({{0, TouchPhase::Ended, finger}});
  Frame();
  return true;
}

bool TouchBot::Tap(const std::string& projectilePath) {
  if (!PickAndAim(projectilePath)) return false;
  Vector2 finger{540, 900};
  Frame({{0, TouchPhase::Began, finger}});
  Frame({{0, TouchPhase::Ended, finger}});
  Frame();
  return true;
}

bool TouchBot::Turn(float dx) {
  if (!WaitForPickingStage() || !Level() || Level()->levelComplete) return false;
  Vector2 finger{300, 1400};
  Frame({{0, TouchPhase::Began, finger}});
  for (int i = 0; i < 20; ++i) {
    finger.x += dx / 20;
    Frame({{0, TouchPhase::Moved, finger}});
  }
  Frame({{0, TouchPhase::Ended, finger}});
  return true;
}

void TouchBot::Hold(int frames, float dxPerFrame) {
  Vector2 finger{540, 1400};
  Frame({{0, TouchPhase::Began, finger}});
  for (int i = 0; i < frames; ++i) {
    finger.x += dxPerFrame;
    Frame({{0, TouchPhase::Moved, finger}});
  }
  Frame({{0, TouchPhase::Ended, finger}});
}

}  // namespace rubble
