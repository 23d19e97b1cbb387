#include "platform/render/ParticleBurst.h"

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// Two bursts of different lifetimes: each object is gone once its own burst has lasted its
// lifetime, and nothing of either is left in the world.
class ParticleBurstTest : public SceneFixture {};

TEST_F(ParticleBurstTest, ABurstsObjectIsGoneAfterItsLifetime) {
  WriteScenes({R"({"objects": [
    {"name": "Blast", "components": [{"type": "ParticleBurst", "fields": {"kind": "fireball", "lifetime": 0.5}}]},
    {"name": "Dust", "components": [{"type": "ParticleBurst", "fields": {"kind": "dust", "lifetime": 0.25}}]}
  ]})"});
  Start();
  Step(12);  // 0.2 s
  ASSERT_NE(world().Find("Blast"), nullptr);
  ASSERT_NE(world().Find("Dust"), nullptr);
  EXPECT_NEAR(world().Find("Blast")->GetComponent<ParticleBurst>()->Age(), 0.2f, 0.02f);
  Step(6);  // 0.3 s
  EXPECT_NE(world().Find("Blast"), nullptr);
  EXPECT_EQ(world().Find("Dust"), nullptr);
  Step(13);  // 0.52 s
  EXPECT_EQ(world().Find("Blast"), nullptr);
  EXPECT_TRUE(world().FindAllOfType<ParticleBurst>().empty());
}

}  // namespace
}  // namespace rubble::testing
