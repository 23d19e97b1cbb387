/*
 * Starts every scene of the shipped build list in turn and checks its objects against what the
 * components expect to find. One test does it all: it resets the run, starts the scene, then
 * gathers components through a walk over the scene's root objects. Scene 0 needs just its level
 * manager; the later ones must also have enemies, blocks, flying parts and projectiles in order.
 * Scoped traces name the scene and object in a failure message.
 */
#include <gtest/gtest.h>

#include "launch/ProjectileControls.h"
#include "launch/camera/CameraShake.h"
#include "level/LevelManager.h"
#include "level/Value.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneFixture.h"
#include "targets/blocks/BlockControl.h"
#include "targets/blocks/PartsFlyOff.h"
#include "targets/enemies/BadGuyControl.h"
#include "targets/enemies/StartRagdoll.h"

namespace rubble::testing {
namespace {

/// Every shipped scene, loaded as the game loads it, keeps the rules the game's components rely on.
class ContentRulesTest : public SceneFixture {
 protected:
  template <class T>
  std::vector<T*> AllInScene() {
    std::vector<T*> found;
    for (GameObject* root : world().Roots()) {
      for (T* c : root->GetComponentsInChildren<T>(true))
        found.push_back(c);
    }
    return found;
  }
};

TEST_F(ContentRulesTest, EveryLevelKeepsTheRulesItsComponentsRelyOn) {
  UseGameContent();
  CreateEngine();
  engine().GetContent().LoadBuildList();
  int scenes = engine().GetContent().SceneCount();
  // Without this floor a short or empty build list would let the loop run few times or not at all,
  // and the test would pass having checked nothing.
  ASSERT_GE(scenes, 6);
  for (int index = 0; index < scenes; ++index) {
    SCOPED_TRACE(engine().GetContent().SceneFile(index));
    ResetGameRun();
    Start(index);
    EXPECT_EQ(AllInScene<LevelManager>().size(), 1u);
    if (index == 0) continue;  // the splash holds no play

    EXPECT_EQ(AllInScene<CameraShake>().size(), 1u);
    // The last level of the build list, and only it, leads back to level 1.
    EXPECT_EQ(LevelManager::instance->isLastLevel, index == scenes - 1);
    std::vector<GameObject*> enemies = world().FindAllWithTag("Enemy");
    // The loop below accepts an empty list, so a level with no tagged enemy has to fail here.
    EXPECT_FALSE(enemies.empty());
    for (GameObject* enemy : enemies) {
      SCOPED_TRACE(enemy->Path());
      EXPECT_NE(enemy->GetComponent<BadGuyControl>(), nullptr);
      EXPECT_NE(enemy->GetComponent<StartRagdoll>(), nullptr);
      EXPECT_NE(enemy->GetComponent<Value>(), nullptr);
    }
    for (BlockControl* block : AllInScene<BlockControl>()) {
      GameObject& object = block->Owner();
      SCOPED_TRACE(object.Path());
      EXPECT_NE(object.GetComponent<Value>(), nullptr);
      EXPECT_NE(object.GetComponent<Collider>(), nullptr);
      EXPECT_NE(object.GetComponent<Rigidbody>(), nullptr);
      EXPECT_TRUE(block->broken);
    }
    for (PartsFlyOff* parts : AllInScene<PartsFlyOff>()) {
      for (const Ref<GameObject>& part : parts->toShow) {
        // The part is dereferenced on the next line, so an empty reference must end the test at
        // once; the scenes after it are then not checked.
        ASSERT_TRUE(part) << parts->Owner().Path();
        EXPECT_NE(part->GetComponent<Rigidbody>(), nullptr) << part->Path();
      }
    }
    std::vector<ProjectileControls*> projectiles = AllInScene<ProjectileControls>();
    EXPECT_FALSE(projectiles.empty());
    for (ProjectileControls* projectile : projectiles) {
      GameObject& object = projectile->Owner();
      EXPECT_TRUE(object.CompareTag("Projectile")) << object.Path();
      EXPECT_TRUE(object.ActiveInHierarchy()) << object.Path();
    }
    // The count the level manager holds after the start must match the projectiles found in the
    // scene: with three of them, objCount has to be 3.
    EXPECT_EQ(static_cast<size_t>(LevelManager::instance->objCount), projectiles.size());
  }
}

}  // namespace
}  // namespace rubble::testing
