// Gamer tags over enemies: the tag's text, and a label that stays parallel to the screen and fades
// out with distance from the camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiOrder.h"
#include "ui/GamerTagManager.h"
#include "ui/UiFixture.h"
#include "ui/UiPanelTypes.h"

namespace rubble::testing {
namespace {

std::string GameTemplate(const std::string& relative) {
  std::ifstream in(std::string(RUBBLE_CONTENT_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A camera and a number of the game's gamer-tag labels.
class GamerTagTest : public UiFixture {
 protected:
  // Leaves the engine unstarted, because each test first chooses its number of tags through
  // `StartWithTags`.
  GamerTagTest() {
    AddType<GamerTagManager>();
    ResetGameRun();
    WriteContent("templates/ui/gamer-tag.json", GameTemplate("templates/ui/gamer-tag.json"));
  }
  ~GamerTagTest() override { ResetGameRun(); }

  // Writes the camera first, so each tag can bring its own leading comma and the JSON stays valid
  // for a count of 0 too. Tags are named "Tag 0" to "Tag count-1".
  void StartWithTags(int count) {
    std::string tags;
    for (int i = 0; i < count; ++i)
      tags += R"(, {"template": "templates/ui/gamer-tag.json", "name": "Tag )" + std::to_string(i) + R"("})";
    WriteScenes({R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [1, 2, 3],
        "components": [{"type": "Camera"}]})" +
                 tags + "]}"});
    Start();
  }
  // Expects the tag to exist: the index must be below the count given to `StartWithTags`.
  GamerTagManager& Tag(int i) { return *world().Find("Tag " + std::to_string(i))->GetComponent<GamerTagManager>(); }
  Transform& CameraTransform() { return world().Find("Camera")->GetTransform(); }
};

// The pattern must match the whole text: a one-digit sprite tag, then the handle. For
// "<sprite=3>Mojo42" the second group is "Mojo42", and its equality with `plainGamerTag` rules out
// a separator between the two.
TEST_F(GamerTagTest, TheTextIsAFlagThenTheHandleWithNothingBetween) {
  StartWithTags(60);
  Step();
  const std::regex flagged("<sprite=([0-9])>(.+)");
  std::set<std::string> handles;
  for (int i = 0; i < 60; ++i) {
    GamerTagManager& tag = Tag(i);
    std::smatch m;
    const std::string text = tag.gamerTag->text;
    ASSERT_TRUE(std::regex_match(text, m, flagged)) << text;
    EXPECT_EQ(m[2].str(), tag.plainGamerTag);
    EXPECT_EQ(tag.plainGamerTag.find(' '), std::string::npos) << text;
    handles.insert(tag.plainGamerTag);
  }
  // More than half of the 60 handles must differ, which leaves room for some repeats.
  EXPECT_GT(handles.size(), 30u);
}

// From 3 units on, alpha is 7 minus the distance: 3 gives 4, 6.5 gives 0.5 and 8 gives -1. Nearer
// than 3 it is plainly 1, as 2.9 shows, where the formula would give 4.1. The stored alpha may
// leave the range of 0 to 1; only the drawn one is clamped.
TEST_F(GamerTagTest, TheLabelFadesBetweenSixAndSevenUnitsFromTheCamera) {
  struct Case {
    float distance;
    float alpha;
    float drawnAlpha;
  };
  const Case cases[] = {{2.9f, 1, 1}, {3, 4, 1}, {6.5f, 0.5f, 0.5f}, {8, -1, 0}};
  StartWithTags(4);
  // Straight ahead of an unturned camera, so that the distances are exact.
  Vector3 eye = CameraTransform().Position();
  for (int i = 0; i < 4; ++i)
    Tag(i).GetTransform().SetPosition(eye + Vector3{0, 0, cases[i].distance});
  // The tags were moved after the start, so a frame has to run before their alpha fits the new
  // distances.
  Step();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].distance);
    Text& label = *Tag(i).gamerTag;
    EXPECT_FLOAT_EQ(label.color.a, cases[i].alpha);
    EXPECT_FLOAT_EQ(label.DrawnColor().a, cases[i].drawnAlpha);
    EXPECT_EQ(label.color.r, 1);
  }
}

// At 5 units alpha is 7 - 5 = 2, drawn as 1. The camera is turned so that the tag must follow its
// view direction to land in the middle, not a world axis.
TEST_F(GamerTagTest, ATagFiveUnitsFromTheCameraIsDrawnOnScreen) {
  StartWithTags(1);
  Transform& camera = CameraTransform();
  camera.SetEulerAngles({10, -20, 0});
  Tag(0).GetTransform().SetPosition(camera.Position() + camera.Forward() * 5);
  Step();
  Text& label = *Tag(0).gamerTag;
  EXPECT_EQ(label.DrawnColor().a, 1);
  std::vector<Graphic*> drawn = GraphicsInDrawOrder(world());
  // An opaque colour alone doesn't show that a label is drawn, so it must also be in the list of
  // drawn graphics.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), &label), drawn.end());
  // In the middle of the screen, and wide enough to read.
  UiRect onScreen = label.Owner().GetComponent<RectTransform>()->ScreenRect();
  Vector2 screen = engine().ScreenSize();
  EXPECT_NEAR(onScreen.Center().x, screen.x / 2, 1);
  EXPECT_NEAR(onScreen.Center().y, screen.y / 2, 1);
  EXPECT_GT(onScreen.Size().x, screen.x / 10);
}

// The tag is 4 units ahead and 3 to the side, so a label facing the camera's position would be
// turned about 37 degrees away from the camera's own direction.
TEST_F(GamerTagTest, TheLabelTurnsParallelToTheScreenNotTowardsTheCamera) {
  StartWithTags(1);
  Transform& camera = CameraTransform();
  camera.SetEulerAngles({15, 30, 0});
  // Off to the side, where looking at the camera's position would turn it differently.
  Tag(0).GetTransform().SetPosition(camera.Position() + camera.Forward() * 4 + camera.Right() * 3);
  Step();
  Transform& label = Tag(0).GetTransform();
  // Forward and up together fix the whole rotation; forward alone would let the label roll around
  // the view direction.
  EXPECT_NEAR(Vector3::Distance(label.Forward(), camera.Forward()), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(label.Up(), camera.Up()), 0, 1e-4f);
}

}  // namespace
}  // namespace rubble::testing
