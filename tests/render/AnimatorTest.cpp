/*
 * Checks that an Animator plays motions on parts of a model, and that cloning a model gives the
 * copy its own material and part references. The fixture loads one model with two motions; the
 * tests send triggers or play states, step frames of 1/60 s and read the playing state, the arm's
 * rotation and the list of requests.
 */
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// Wave turns the arm about z and Nod the head. Their parts are named by path, so the children must
// keep the names Arm and Head.
const std::string kModel = R"({"objects": [{"name": "Model", "components": [
  {"type": "MeshRenderer", "fields": {"material": {"_BaseColor": [1, 0, 0], "_HColor": [0, 0, 1, 0.5]}}},
  {"type": "Animator", "fields": {"motions": [
     {"state": "Wave", "trigger": "Trig1", "part": {"object": "Model/Arm"}, "axis": [0, 0, 1], "degrees": 40, "seconds": 1},
     {"state": "Nod", "trigger": "Trig2", "part": {"object": "Model/Head"}, "degrees": 15, "seconds": 0.5}]}}],
  "children": [{"name": "Arm"}, {"name": "Head"}]}]})";

class AnimatorTest : public SceneFixture {
 protected:
  void SetUp() override {
    WriteScenes({kModel});
    Start();
    // At scale 1 the seconds passed to Step are also the seconds the motions play for.
    engine().GetTime().SetTimeScale(1);
  }
  Animator& animator() { return *world().Find("Model")->GetComponent<Animator>(); }
  Transform& arm() { return world().Find("Model/Arm")->GetTransform(); }
};

TEST_F(AnimatorTest, TriggersPlayTheirMotionsOneAtATimeAndReturnToRest) {
  animator().SetTrigger("Trig1");
  animator().SetTrigger("Trig2");
  Step(30);  // half a second into the wave
  EXPECT_EQ(animator().PlayingState(), "Wave");
  // A motion swings out and back within its time, so the full 40 degrees are reached halfway, at
  // 0.5 s of 1 s.
  EXPECT_NEAR(arm().LocalEulerAngles().z, 40, 1.5);
  // 63 frames make 1.05 s, so Nod is about 0.05 s into its 0.5 s.
  Step(33);  // the wave is over; the nod that waited has started
  EXPECT_NEAR(Quaternion::Angle(arm().LocalRotation(), Quaternion::Identity()), 0, 1e-3);
  EXPECT_EQ(animator().PlayingState(), "Nod");
  EXPECT_EQ(animator().Requests(), (std::vector<std::string>{"trigger Trig1", "trigger Trig2"}));
}

TEST_F(AnimatorTest, ADisabledAnimatorStopsAndPlaysNothing) {
  animator().Play("Wave");
  Step(20);
  animator().SetEnabled(false);
  EXPECT_EQ(animator().PlayingState(), "");
  // No frame runs between disabling and this check: SetEnabled itself has to put the arm back to
  // rest, 20 frames into the wave.
  EXPECT_NEAR(Quaternion::Angle(arm().LocalRotation(), Quaternion::Identity()), 0, 1e-3);
  animator().SetTrigger("Trig1");
  Step(10);
  EXPECT_EQ(animator().PlayingState(), "");
  EXPECT_EQ(animator().Requests().back(), "trigger Trig1");  // still heard
}

TEST_F(AnimatorTest, EachRendererHasItsOwnMaterialAndClonesCopyIt) {
  GameObject& model = *world().Find("Model");
  GameObject& copy = engine().Instantiate(model);
  auto& original = model.GetComponent<MeshRenderer>()->material;
  auto& cloned = copy.GetComponent<MeshRenderer>()->material;
  EXPECT_EQ(cloned, original);
  cloned.SetColor("_BaseColor", {0, 1, 0, 1});
  // The scene gives this colour as three numbers; the alpha that is left out reads as 1.
  EXPECT_EQ(original.GetColor("_BaseColor"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(original.GetColor("_HColor"), (Color{0, 0, 1, 0.5f}));
  EXPECT_FALSE(original.HasProperty("_Missing"));
  // The clone's motions point at the clone's own parts.
  GameObject* clonedArm = copy.GetTransform().Find("Arm") ? &copy.GetTransform().Find("Arm")->Owner() : nullptr;
  // A reference still pointing at the original's arm would make the clone wave the wrong model.
  EXPECT_EQ(copy.GetComponent<Animator>()->motions[0].part.Get(), clonedArm);
}

}  // namespace
}  // namespace rubble::testing
