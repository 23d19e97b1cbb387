/*
 * Runs blocks through small scenes written as JSON and checks how they get mass and life, wear
 * from contacts, tip over, break and score. Most tests walk a table of cases and call Load for
 * each one, which writes the scene, starts it and steps one frame before anything is read.
 * Contacts that should wear a block are handed straight to OnContactBegin instead of being
 * simulated, so their speeds are exact. The last two tests turn to the game's own templates: one
 * lets them stand and then break, the other inspects their parts without a scene.
 */
#include "targets/blocks/BlockControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "launch/camera/CameraShake.h"
#include "level/LevelManager.h"
#include "level/Value.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleBurst.h"
#include "support/SceneFixture.h"
#include "targets/blocks/Bomb_Control.h"
#include "targets/blocks/PartsFlyOff.h"
#include "targets/blocks/ScatterControl.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The order counts: the test of the shipped blocks pairs these with resting heights by index.
const char* const kBlockTemplates[] = {"templates/blocks/wood-cube.json", "templates/blocks/wood-pillar.json",
                                       "templates/blocks/wood-plank.json", "templates/blocks/glass.json"};

/// A block built in the scene itself, with an empty broken version below it.
std::string Block(const std::string& name, const std::string& placeAndSize, const std::string& fields = "") {
  // `placeAndSize` must end in a comma, while `fields` must not begin with one. The reference to
  // the broken version is a path that starts with the block's name, so blocks that share a scene
  // need different names.
  return R"({"name": ")" + name + R"(", "tag": "Blocks", )" + placeAndSize + R"(
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Value", "fields": {"value": 100}},
      {"type": "BlockControl", "fields": {"broken": {"object": ")" +
         name + R"(/Broken"})" + (fields.empty() ? "" : ", " + fields) + R"(}}],
    "children": [{"name": "Broken", "active": false, "position": [0, 0.25, 0]}]})";
}

/// A level manager that leaves the time scale alone, the level's camera shake, and `objects`.
class BlocksTest : public SceneFixture {
 protected:
  void SetUp() override { CopyGameTemplates(); }
  // `objects` is put after a comma, so it must hold at least one entry.
  void Load(const std::string& objects) {
    WriteScenes({R"({"objects": [
      {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": 3}}]},
      {"name": "Shake", "components": [{"type": "CameraShake"}]}, )" +
                 objects + "]}"});
    Start();
    Step();
  }
  LevelManager& level() { return *LevelManager::instance; }
  CameraShake& shake() { return *world().Find("Shake")->GetComponent<CameraShake>(); }
  // Dereferences whatever it finds. A test that expects a block to be gone has to ask world().Find
  // itself.
  BlockControl& block(const std::string& name = "Block") { return *world().Find(name)->GetComponent<BlockControl>(); }
  // Only the speed of the contact is filled in, and no frame is stepped, so the change in life can
  // be read right after the call and compared with exact numbers.
  void Hit(BlockControl& target, float speed) {
    Contact contact;
    contact.relativeVelocity = {0, speed, 0};
    target.OnContactBegin(contact);
  }
  const std::vector<HapticKind>& haptics() { return engine().GetHaptics().Played(); }
};

TEST_F(BlocksTest, MassAndLifeComeFromTheCollidersWorldBox) {
  struct Case {
    const char* name;
    std::string placeAndSize;
    std::string fields;
    float size, mass, life;
  };
  // A unit cube turned 45 degrees about y has a world box sqrt(2) wide and deep and still 1 high,
  // so its size is 1 + 2 * 1.414 = 3.83 instead of 3.
  const float turned = 1 + 2 * std::sqrt(2.0f);
  // The numbers fit one rule: size is the sum of the box's three sides, mass is baseMass plus
  // size, and life is the set life plus mass plus lifeAdj. With its own settings a cube gets 10 +
  // 3 = 13 and 20 + 13 + 5 = 38. Glass weighs the same as other blocks but ends with a life of 1.
  // The cases stand 10 apart so that they cannot touch in their common scene.
  const Case cases[] = {
      {"unit cube", R"("position": [0, 0, 0],)", "", 3, 18, 68},
      {"scaled along x", R"("position": [10, 0, 0], "scale": [4, 1, 1],)", "", 6, 21, 71},
      {"turned 45 degrees", R"("position": [20, 0, 0], "rotation": [0, 45, 0],)", "", turned, 15 + turned, 65 + turned},
      {"own settings", R"("position": [30, 0, 0],)", R"("life": 20, "baseMass": 10, "lifeAdj": 5)", 3, 13, 38},
      {"glass", R"("position": [40, 0, 0],)", R"("isGlass": true)", 3, 18, 1},
  };
  std::string objects;
  for (const Case& c : cases)
    objects += (objects.empty() ? "" : ", ") + Block(c.name, c.placeAndSize, c.fields);
  Load(objects);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockControl& b = block(c.name);
    Rigidbody& body = *b.Owner().GetComponent<Rigidbody>();
    EXPECT_NEAR(b.size, c.size, 1e-4);
    EXPECT_NEAR(body.mass, c.mass, 1e-4);
    EXPECT_NEAR(b.life, c.life, 1e-4);
    EXPECT_TRUE(body.IsSleeping());
  }
}

TEST_F(BlocksTest, ContactsWearScoreAndShakeByTheirSpeed) {
  struct Case {
    const char* name;
    bool glass;
    std::vector<float> speeds;
    float lifeLost;
    bool hardHit;  // scored, shook the camera and played the light haptic, once
  };
  // An ordinary block ignores speeds up to 5 and loses the speed itself above that. Glass starts
  // to wear above 2, and above 5 both rules apply, so a contact at 6 costs 6 + 6 = 12. The limits
  // are exclusive, which is why 2, 5 and 25 each have a case of their own.
  const Case cases[] = {
      {"ordinary at 5", false, {5}, 0, false},
      {"ordinary just above 5", false, {5.5f}, 5.5f, false},
      {"ordinary at 25", false, {25}, 25, false},
      {"ordinary above 25", false, {26}, 26, true},
      {"a later hard hit only wears", false, {26, 30}, 56, true},
      {"glass at 2", true, {2}, 0, false},
      {"glass above 2", true, {2.5f}, 2.5f, false},
      {"glass above 5 loses it twice", true, {6}, 12, false},
      {"glass above 25", true, {30}, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Block("Block", R"("position": [0, 3, 0],)", c.glass ? R"("isGlass": true)" : ""));
    BlockControl& b = block();
    // Glass starts with a life of 1, so the contact at 30 takes it to -59. No frame runs between
    // the hits and the checks, so the worn-out block is still there to be read.
    float before = b.life;
    for (float speed : c.speeds)
      Hit(b, speed);
    EXPECT_NEAR(before - b.life, c.lifeLost, 1e-4);
    // 100 is the Value given to the block in its scene entry. Scoring again on the later hard hit
    // would show as 200.
    EXPECT_EQ(level().levelScore, c.hardHit ? 100 : 0);
    EXPECT_EQ(haptics(), c.hardHit ? std::vector<HapticKind>{HapticKind::LightImpact} : std::vector<HapticKind>{});
    EXPECT_FLOAT_EQ(shake().shakeDuration, c.hardHit ? 0.2f : 0);
    // The first hard hit sets the shake; a later one leaves it.
    EXPECT_FLOAT_EQ(shake().shakeAmount, c.hardHit ? c.speeds.front() * 0.01f : 0.7f);
  }
}

TEST_F(BlocksTest, AWornOutBlockGivesWayToItsBrokenVersionAndScoresOnce) {
  struct Case {
    const char* name;
    bool glass;
    std::vector<float> speeds;
    bool breaks;
  };
  // This block starts with a life of 68. Four hits of 20 take 80 and three take only 60; 30 and 40
  // together take 70. Glass has a life of 1, so one contact just above 2 is enough, while any
  // number of contacts at 2 does nothing.
  const Case cases[] = {
      {"soft hits add up", false, {20, 20, 20, 20}, true},
      {"hard hit, then worn out", false, {30, 40}, true},
      {"glass above 2", true, {2.1f}, true},
      {"glass at 2", true, {2, 2, 2}, false},
      {"not quite worn out", false, {20, 20, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Block("Block", R"("position": [3, 4, 5], "rotation": [0, 90, 0],)", c.glass ? R"("isGlass": true)" : ""));
    // Taken while Broken is still a child of the block. Breaking detaches it, and it must stay at
    // this world position, 0.25 above the block at (3, 4.25, 5).
    Vector3 brokenAt = block().GetTransform().Find("Broken")->Position();
    for (float speed : c.speeds)
      Hit(block(), speed);
    Step();
    if (!c.breaks) {
      EXPECT_NE(world().Find("Block"), nullptr);
      // None of the cases that hold has a contact above 25, so there is no hard-hit score either.
      EXPECT_EQ(level().levelScore, 0);
      continue;
    }
    EXPECT_EQ(world().Find("Block"), nullptr);
    GameObject* broken = world().Find("Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(broken->ActiveSelf());
    EXPECT_LT(Vector3::Distance(broken->GetTransform().Position(), brokenAt), 1e-4f);
    // The extra frames give a second score time to show. In the hard-hit case the contact at 30
    // has already scored the block, so breaking must not add another 100.
    Step(3);
    EXPECT_EQ(level().levelScore, 100);
  }
}

TEST_F(BlocksTest, ABlockTurnedPastSixtyDegreesBreaks) {
  struct Case {
    const char* name;
    Vector3 start, turned;
    bool breaks;
  };
  // The tilt is measured from the pose the block started in, not from the world's up. A block that
  // begins on its side at 90 degrees holds at 149 and breaks at 151.
  const Case cases[] = {
      {"59 degrees about x", {0, 0, 0}, {59, 0, 0}, false},
      {"61 degrees about x", {0, 0, 0}, {61, 0, 0}, true},
      {"61 degrees about z", {0, 0, 0}, {0, 0, -61}, true},
      {"lying on its side, 59 more", {0, 0, 90}, {0, 0, 149}, false},
      {"lying on its side, 61 more", {0, 0, 90}, {0, 0, 151}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream place;
    place << R"("position": [0, 3, 0], "rotation": [)" << c.start.x << ", " << c.start.y << ", " << c.start.z << "],";
    Load(Block("Block", place.str()));
    float life = block().life;
    block().GetTransform().SetEulerAngles(c.turned);
    Step();
    if (!c.breaks) {
      Step(5);
      ASSERT_NE(world().Find("Block"), nullptr);
      EXPECT_FLOAT_EQ(block().life, life);
      EXPECT_TRUE(haptics().empty());
      continue;
    }
    ASSERT_NE(world().Find("Block"), nullptr);  // it breaks in the frame after the one that saw it tipped
    // Tipping takes the whole life at once instead of wearing it down; with no life left, the
    // block then gives way in a following frame as a worn one does.
    EXPECT_EQ(block().life, 0);
    Step();
    EXPECT_EQ(world().Find("Block"), nullptr);
    EXPECT_NE(world().Find("Broken"), nullptr);
    Step(3);
    // Comparing the whole list also shows that the haptic played once and that no light one, as
    // for a hard hit, came with it.
    EXPECT_EQ(haptics(), std::vector<HapticKind>{HapticKind::RigidImpact});
    EXPECT_EQ(level().levelScore, 100);
  }
}

TEST_F(BlocksTest, ShippedBlocksStandStillThenBreakIntoPiecesThatAreClearedLater) {
  struct Case {
    const char* file;
    float restingHeight;
  };
  // The ground's top lies at -0.5 + 0.5 = 0, so each height is that of the block's centre when its
  // underside just touches the ground.
  const Case cases[] = {
      {kBlockTemplates[0], 0.5f}, {kBlockTemplates[1], 1}, {kBlockTemplates[2], 0.25f}, {kBlockTemplates[3], 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Vector3 place{0, c.restingHeight, 0};
    Load(R"({"name": "Ground", "position": [0, -0.5, 0], "scale": [50, 1, 50], "components": [{"type": "BoxCollider"}]},
      {"template": ")" +
         std::string(c.file) + R"(", "name": "Block", "position": [0, )" + std::to_string(c.restingHeight) + ", 0]}");
    GameObject& root = *world().Find("Block");
    // Read now because the Value goes away with the block, and the score is compared with it
    // afterwards.
    int value = root.GetComponent<Value>()->value;
    Step(30);
    EXPECT_EQ(root.GetTransform().Position(), place);  // asleep until something hits it

    // Breaks the block without a contact, so the pieces get no push from outside and must come to
    // rest near the place where the block stood.
    block().life = 0;
    Step();
    ASSERT_EQ(world().Find("Block"), nullptr);
    GameObject* broken = world().Find("Broken");
    ASSERT_NE(broken, nullptr);
    std::vector<Rigidbody*> pieces = broken->GetComponentsInChildren<Rigidbody>();
    ASSERT_GE(pieces.size(), 3u);
    Step(60);
    for (Rigidbody* piece : pieces) {
      Vector3 at = piece->GetTransform().Position();
      EXPECT_FALSE(piece->isKinematic);
      // Loose on the ground where the block stood: they neither sank nor pushed each other away.
      EXPECT_GT(at.y, 0);
      EXPECT_LT(Vector3::Distance(at, place), 3);
    }
    EXPECT_EQ(level().levelScore, value);
    Step(static_cast<int>(6 / kFrame));
    EXPECT_EQ(world().Find("Broken"), nullptr);
  }
}

TEST_F(BlocksTest, ShippedTemplatesCarryWhatTheirComponentsRelyOn) {
  // An engine without a scene: the templates are looked at as they were loaded, before any frame
  // could change them.
  CreateEngine();
  Content& content = engine().GetContent();
  for (const char* file : kBlockTemplates) {
    SCOPED_TRACE(file);
    GameObject& root = content.Template(file);
    EXPECT_TRUE(root.CompareTag("Blocks"));
    EXPECT_NE(root.GetComponent<Value>(), nullptr);
    EXPECT_NE(root.GetComponent<Collider>(), nullptr);
    EXPECT_NE(root.GetComponent<Rigidbody>(), nullptr);
    GameObject* broken = root.GetComponent<BlockControl>()->broken.Get();
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->ActiveSelf());
    EXPECT_TRUE(broken->GetTransform().IsChildOf(root.GetTransform()));
    EXPECT_NE(broken->GetComponent<ParticleBurst>(), nullptr);  // clears the pieces
    // The argument takes in inactive objects. Broken is still switched off here, so without it the
    // search would return nothing and the loop would check no piece.
    for (Rigidbody* piece : broken->GetComponentsInChildren<Rigidbody>(true)) {
      EXPECT_NE(piece->Owner().GetComponent<Collider>(), nullptr);
      EXPECT_FALSE(piece->Owner().CompareTag("Blocks"));
    }
  }
  for (const char* file :
       {"templates/blocks/bomb.json", "templates/blocks/timed-bomb.json", "templates/blocks/bomb-projectile.json"}) {
    SCOPED_TRACE(file);
    EXPECT_NE(content.Template(file).GetComponent<Bomb_Control>()->expPrefab.Get(), nullptr);
  }
  GameObject& crate = content.Template("templates/blocks/crate.json");
  for (const Ref<GameObject>& part : crate.GetComponent<PartsFlyOff>()->toShow) {
    ASSERT_NE(part.Get(), nullptr);
    EXPECT_NE(part.Get()->GetComponent<Rigidbody>(), nullptr);
  }
  GameObject& scatter = content.Template("templates/blocks/scatter-projectile.json");
  for (const Ref<Rigidbody>& ref : scatter.GetComponent<ScatterControl>()->pieces) {
    Rigidbody* piece = ref.Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->GetTransform().IsChildOf(scatter.GetTransform()));
    // Until the release the pieces are carried by the projectile: they are kinematic and their
    // colliders are off, so they can neither fall away nor bump into one another. The release has
    // to undo both.
    EXPECT_TRUE(piece->isKinematic);
    EXPECT_FALSE(piece->Owner().GetComponent<Collider>()->Enabled());
    EXPECT_FALSE(piece->Owner().CompareTag("Projectile"));  // the level counts only the projectile itself
  }
}

}  // namespace
}  // namespace rubble::testing
