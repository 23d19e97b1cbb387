#include <gtest/gtest.h>

#include "launch/LaunchControls.h"
#include "launch/ProjectileControls.h"
#include "launch/PullLauncherControll.h"
#include "level/LevelManager.h"
#include "level/PlayStages.h"
#include "platform/physics/Contact.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Remembers where its object first touched something.
class FirstTouch : public Component {
 public:
  static constexpr std::string_view TypeName = "FirstTouch";
  void OnContactBegin(const Contact& contact) {
    if (touched || contact.contacts.empty()) return;
    touched = true;
    point = contact.contacts.front().point;
    other = contact.gameObject->Name();
  }
  bool touched = false;
  Vector3 point;
  std::string other;
};

/// Plays level 1 of the game's own content by touch, the way a player would.
class ShotTest : public SceneFixture {
 protected:
  void SetUp() override {
    AddType<FirstTouch>();
    UseGameContent();
    Start(1);
  }
  LevelManager& level() { return *LevelManager::instance; }
  PullLauncherControll& launcher() { return *world().Find("Launcher")->GetComponent<PullLauncherControll>(); }

  void Frame(const std::vector<TouchReport>& touches = {}) {
    engine().RunFrame(kFrame, touches);
    if (stages_.empty() || stages_.back() != level().viewNum) stages_.push_back(level().viewNum);
  }
  /// Runs frames until `done` holds or `limit` frames have passed; returns the frames run.
  template <class Fn>
  int FramesUntil(Fn done, int limit = 2000) {
    int frames = 0;
    while (!done() && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
  Vector2 ScreenPointOf(const std::string& path) {
    Vector3 p = Camera::Main()->WorldToScreenPoint(world().Find(path)->GetTransform().Position());
    return {p.x, p.y};
  }

  std::vector<int> stages_;
};

TEST_F(ShotTest, ATappedPulledAndReleasedShotLandsWherePredicted) {
  // The intro: 5 seconds of game time at one and a half times real speed.
  int introFrames = FramesUntil([&] { return level().viewNum == CameraStage::Picking; });
  EXPECT_NEAR(introFrames, 200, 3);

  Vector2 tap = ScreenPointOf("Projectiles/Projectile 1");
  Frame({{0, TouchPhase::Began, tap}});
  Frame({{0, TouchPhase::Ended, tap}});
  ASSERT_EQ(level().viewNum, CameraStage::Aiming);
  GameObject* projectile = world().Find("Projectiles/Projectile 1");
  ASSERT_NE(projectile, nullptr);
  EXPECT_TRUE(projectile->GetComponent<ProjectileControls>()->picked);

  FramesUntil([&] { return launcher().readyToLaunch; }, 600);
  ASSERT_TRUE(launcher().readyToLaunch);

  // Drag 250 pixels down in steps, then lift.
  Vector2 finger{540, 900};
  Frame({{0, TouchPhase::Began, finger}});
  const LineRenderer* path = world().Find("Debug Line")->GetComponent<LineRenderer>();
  for (int i = 0; i < 10; ++i) {
    finger.y -= 25;
    Frame({{0, TouchPhase::Moved, finger}});
    // The ball being aimed trails the launch point by a frame of the pull: it is no obstacle.
    EXPECT_GT(path->PositionCount(), 10) << "after " << (i + 1) * 25 << " pixels of pull";
  }
  ASSERT_GT(path->PositionCount(), 10);
  Vector3 start = path->GetPosition(0);
  Vector3 predictedEnd = path->GetPosition(path->PositionCount() - 1);
  float forceAtRelease = world().Find("Launcher")->GetComponent<LaunchControls>()->force;
  EXPECT_NEAR(forceAtRelease, 24.5, 1e-2);  // the base speed of 12 and 0.05 a pixel

  Frame({{0, TouchPhase::Ended, finger}});
  Frame();
  EXPECT_EQ(level().objNum, 1);
  ProjectileControls& controls = *projectile->GetComponent<ProjectileControls>();
  EXPECT_TRUE(controls.launched);
  EXPECT_EQ(projectile->GetTransform().Parent()->Owner().Name(), "Launched Objects");

  // Follow the flight to where the ball first strikes the level (the fort, for this pull).
  auto& touch = projectile->AddComponent<FirstTouch>();
  FramesUntil([&] { return touch.touched; }, 1000);
  ASSERT_TRUE(touch.touched);
  float flight = Vector3::Distance(start, predictedEnd);
  ASSERT_GT(flight, 10);
  EXPECT_LT(Vector3::Distance(touch.point, predictedEnd), 0.02f * flight)
      << "struck " << touch.other << " at z " << touch.point.z << ", predicted z " << predictedEnd.z;

  // The shot plays out and the level is back at the picking stage.
  FramesUntil([&] { return controls.done; }, 600);
  EXPECT_TRUE(controls.done);
  EXPECT_FALSE(controls.picked);
  EXPECT_EQ(level().viewNum, CameraStage::Picking);
  std::vector<int> fromPick(std::find(stages_.begin(), stages_.end(), 2), stages_.end());
  EXPECT_EQ(fromPick, (std::vector<int>{2, 3, 4, 2}));
}

}  // namespace
}  // namespace rubble::testing
