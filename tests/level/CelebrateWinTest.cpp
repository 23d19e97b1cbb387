#include "level/CelebrateWin.h"

#include <gtest/gtest.h>

#include "level/LevelManager.h"
#include "platform/render/ParticleBurst.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// A level kept from being won by an enemy, the camera looking along +z, and the celebration.
const char* const kScene = R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": 3}}]},
  {"name": "Enemy", "tag": "Enemy"},
  {"name": "Main Camera", "tag": "MainCamera", "position": [1, 2, -10], "components": [{"type": "Camera"}]},
  {"name": "Celebration", "components": [
    {"type": "CelebrateWin", "fields": {"burst": {"template": "templates/stars.json"}, "distance": 5}}]}
]})";

class CelebrateWinTest : public SceneFixture {
 protected:
  CelebrateWinTest() { AddType<CelebrateWin>(); }
  void SetUp() override {
    WriteContent("templates/stars.json", R"({"name": "Stars", "components": [
      {"type": "ParticleBurst", "fields": {"kind": "stars", "lifetime": 0.5}}]})");
    WriteScenes({kScene});
    Start();
    Step();
  }
  size_t Bursts() { return world().FindAllOfType<ParticleBurst>().size(); }
};

TEST_F(CelebrateWinTest, StarsBurstOnceWhereTheCameraLooksWhenTheLevelIsWon) {
  Step(30);
  EXPECT_EQ(Bursts(), 0u);  // not won yet
  LevelManager::instance->levelComplete = true;
  Step();
  ASSERT_EQ(Bursts(), 1u);
  const Vector3 at = world().FindAllOfType<ParticleBurst>().front()->GetTransform().Position();
  EXPECT_NEAR(at.x, 1, 1e-4f);
  EXPECT_NEAR(at.y, 2, 1e-4f);
  EXPECT_NEAR(at.z, -5, 1e-4f);
  Step(20);
  EXPECT_EQ(Bursts(), 1u);  // still the one burst, and no second
  Step(20);
  EXPECT_EQ(Bursts(), 0u);  // gone after its lifetime, and not made again
}

}  // namespace
}  // namespace rubble::testing
