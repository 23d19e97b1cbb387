#include "targets/blocks/LandingDust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleBurst.h"
#include "support/SceneFixture.h"
#include "targets/blocks/BlockControl.h"

namespace rubble::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// A ground, the level's dust, and shipped wood cubes held `heights` over the ground (one a column,
/// two units apart) that start to fall on the first frame.
class LandingDustTest : public SceneFixture {
 protected:
  void SetUp() override { CopyGameTemplates(); }
  void Load(const std::vector<float>& heights) {
    std::string objects = R"(
      {"name": "Level", "components": [{"type": "LevelManager", "fields": {"timeControl": 3}}]},
      {"name": "Dust", "components": [{"type": "LandingDust", "fields": {"puff": {"template": "templates/landing-dust.json"}}}]},
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [80, 1, 80], "components": [{"type": "BoxCollider"}]})";
    for (size_t i = 0; i < heights.size(); ++i) {
      objects += R"(, {"template": "templates/blocks/wood-cube.json", "name": "Block )" + std::to_string(i) +
                 R"(", "position": [)" + std::to_string(2.0 * static_cast<double>(i)) + ", " +
                 std::to_string(0.5 + heights[i]) + ", 0]}";
    }
    WriteScenes({R"({"objects": [)" + objects + "]}"});
    Start();
    Step();
    for (Rigidbody* body : world().FindAllOfType<Rigidbody>())
      body->WakeUp();
  }
  /// The landing puffs in the air now (a broken block's own dust is not one).
  std::vector<ParticleBurst*> Puffs() {
    std::vector<ParticleBurst*> puffs;
    for (ParticleBurst* burst : world().FindAllOfType<ParticleBurst>()) {
      if (burst->Owner().Name() == "Landing Dust") puffs.push_back(burst);
    }
    return puffs;
  }
  void Touch(float x, Vector3 relativeVelocity) {
    Contact contact;
    contact.relativeVelocity = relativeVelocity;
    contact.contacts.push_back({{x, 0, 0}, {0, 1, 0}});
    world().Find("Block 0")->GetComponent<BlockControl>()->OnContactBegin(contact);
  }
};

TEST_F(LandingDustTest, AHardLandingRaisesDustWhereTheBlockTouchesDownAndASoftOneNone) {
  struct Case {
    const char* name;
    float height;
    bool dust;
  };
  // Falling 0.3 units lands at about 2.4 units a second, 2 units at about 6.3: dust rises above 3.
  const Case cases[] = {{"set down", 0.02f, false}, {"a short drop", 0.3f, false}, {"a long drop", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({c.height});
    Step(60);
    std::vector<ParticleBurst*> puffs = Puffs();
    if (!c.dust) {
      EXPECT_TRUE(puffs.empty());
      continue;
    }
    ASSERT_EQ(puffs.size(), 1u);
    const Vector3 at = puffs.front()->GetTransform().Position();
    EXPECT_NEAR(at.y, 0, 0.1f);
    EXPECT_NEAR(at.x, 0, 0.6f);
    EXPECT_EQ(puffs.front()->kind, "dust");
    EXPECT_GT(puffs.front()->speed, 1.6f * 1.5f);  // twice as hard as the threshold throws it faster
    // Gone after its lifetime.
    Step(static_cast<int>(1 / kFrame));
    EXPECT_TRUE(Puffs().empty());
  }
}

TEST_F(LandingDustTest, OnlyALandingRaisesDust) {
  struct Case {
    const char* name;
    Vector3 relativeVelocity;
    bool dust;
  };
  // What the block touches moves towards it at these speeds.
  const Case cases[] = {{"a hit from the side", {30, 0, 0}, false},
                        {"a hit from above", {0, -30, 0}, false},
                        {"coming down at 3", {0, 3, 0}, false},
                        {"coming down at 3.5", {0, 3.5f, 0}, true},
                        {"coming down at a slant", {8, 4, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({0});
    Touch(0.3f, c.relativeVelocity);
    EXPECT_EQ(Puffs().size(), c.dust ? 1u : 0u);
  }
}

TEST_F(LandingDustTest, ACollapseRaisesOnlyAFewPuffsAtOnce) {
  Load(std::vector<float>(12, 2));
  Step(60);
  EXPECT_EQ(Puffs().size(), 4u);  // the limit, though twelve blocks landed hard
  // Once they have settled, a new landing has room again.
  Step(static_cast<int>(1 / kFrame));
  ASSERT_TRUE(Puffs().empty());
  Touch(0, {0, 9, 0});
  EXPECT_EQ(Puffs().size(), 1u);
}

}  // namespace
}  // namespace rubble::testing
