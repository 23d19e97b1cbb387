/*
 * Plays a level by feeding touch reports into whole engine frames. Each gesture goes through
 * Frame, which adds its touches to the script before it runs the frame. Shoot and Tap first go
 * through PickAndAim, which waits for the picking stage, finds the projectile's place on the
 * screen, taps it and waits for the launcher; only when that succeeds does the finger go down
 * again.
 */
#include "app/TouchBot.h"

#include <cstdio>

#include "app/PickView.h"

#include "launch/PullLauncherControll.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/render/Camera.h"

namespace rubble {
namespace {

LevelManager* Level() {
  return LevelManager::instance.Get();
}

// Unlike the test in WaitForPickingStage, a missing or completed level counts as not picking here.
bool AtPickingStage() {
  return Level() && Level()->viewNum == CameraStage::Picking && Level()->resetAnim <= 0 && !Level()->levelComplete;
}

// How long the bot waits for the picking view to come to rest before it taps a projectile that shows,
// still moving, anyway: as long as the game's log waits before it announces a pick.
constexpr int kMostSettlingFrames = 300;

}  // namespace

void TouchBot::Frame(const std::vector<TouchReport>& touches) {
  // Indexed by the numeric value of TouchPhase, so the order must follow that enum.
  static const char* const kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
  // The count is read before RunFrame, hence one more: at a count of 41 the touches are logged for
  // frame 42.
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
        // A missing or completed level also ends the wait with true, so callers must check for
        // both themselves.
        return !Level() || (Level()->viewNum == CameraStage::Picking && Level()->resetAnim <= 0) ||
               Level()->levelComplete;
      },
      limit);
}

bool TouchBot::PickAndAim(const std::string& projectilePath) {
  if (!WaitForPickingStage() || !Level() || Level()->levelComplete) return false;
  std::optional<Vector3> shown = PickPlace(projectilePath);
  if (!shown) return false;
  Vector2 tap{shown->x, shown->y};
  Frame({{0, TouchPhase::Began, tap}});
  Frame({{0, TouchPhase::Ended, tap}});
  // No launcher gives false, and so does one that is not ready within 600 frames, 10 seconds at
  // the default frame time.
  auto* launcher = engine_.GetWorld().FindOfType<PullLauncherControll>();
  return launcher && RunUntil([&] { return launcher->readyToLaunch; }, 600);
}

std::optional<Vector3> TouchBot::PickPlace(const std::string& projectilePath) {
  if (pickTiming_ == PickTiming::ViewSettles) return WaitForPickView(projectilePath);
  GameObject* projectile = engine_.GetWorld().Find(projectilePath);
  Camera* camera = Camera::Main();
  if (!projectile || !camera) return std::nullopt;
  return camera->WorldToScreenPoint(projectile->GetTransform().Position());
}

std::optional<Vector3> TouchBot::WaitForPickView(const std::string& projectilePath) {
  PickViewWatch watch;
  // Rewritten at each check. RunUntil checks once more after its last frame, so this holds the
  // place as of the latest frame.
  std::optional<Vector3> shown;
  auto settled = [&] {
    GameObject* projectile = engine_.GetWorld().Find(projectilePath);
    Camera* camera = Camera::Main();
    shown = projectile && camera ? ShownOnScreen(*camera, *projectile, engine_.ScreenSize()) : std::nullopt;
    return watch.Settled(shown) || !AtPickingStage();
  };
  // The result is left unused: when the view has not settled in time, a projectile that shows is
  // still tapped where it is, and one that does not gives nothing.
  RunUntil(settled, kMostSettlingFrames);
  if (!AtPickingStage()) return std::nullopt;
  return shown;
}

bool TouchBot::Shoot(const std::string& projectilePath, float dx, float dy) {
  if (!PickAndAim(projectilePath)) return false;
  Vector2 finger{540, 900};
  Frame({{0, TouchPhase::Began, finger}});
  // One equal step a frame: a dy of -300 changes y by -30 each time, from 900 to 600.
  for (int i = 0; i < 10; ++i) {
    finger += Vector2{dx / 10, dy / 10};
    Frame({{0, TouchPhase::Moved, finger}});
  }
  Frame({{0, TouchPhase::Ended, finger}});
  // A frame without touches, so the game has run on past the release before the caller looks.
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
  // A dx of 400 takes x from 300 to 700, 20 pixels a frame.
  for (int i = 0; i < 20; ++i) {
    finger.x += dx / 20;
    Frame({{0, TouchPhase::Moved, finger}});
  }
  Frame({{0, TouchPhase::Ended, finger}});
  return true;
}

// Checks no stage before it starts, unlike the other gestures, and runs frames + 2 frames in all,
// counting the press and the lift.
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
