/*
 * Checks that an error raised while loading a scene names the scene file and the path of the
 * object at fault, and separately that looking straight up or down is a plain quarter turn.
 * ErrorOf writes a scene, starts the engine and returns the error text, which the tests search for
 * the expected part.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/math/Quaternion.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

class ErrorLocationTest : public SceneFixture {
 protected:
  std::string ErrorOf(const std::string& scene) {
    WriteScenes({scene});
    try {
      Start();
    } catch (const ContentError& e) {
      return e.what();
    }
    // Matches none of the texts searched for, so a scene that loads by mistake fails the test and
    // shows why.
    return "(accepted)";
  }
};

TEST_F(ErrorLocationTest, ErrorsNameTheFileAndTheObjectItself) {
  struct Case {
    const char* scene;
    const char* where;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "Player", "children": [{"template": "../x.json"}]}]})", "scenes/scene0.json: Player: "},
      {R"({"objects": [{"name": "Player", "children": [{"name": "Arm", "colour": "red"}]}]})",
       "scenes/scene0.json: Player/Arm: unknown member \"colour\""},
      {R"({"objects": [{"name": "Ball", "position": [1, 2]}]})", "scenes/scene0.json: Ball: expected an array"},
      {R"({"objects": [{"name": "Ball", "active": 3}]})", "scenes/scene0.json: Ball: expected true or false"},
  };
  for (const Case& c : cases) {
    std::string message = ErrorOf(c.scene);
    EXPECT_NE(message.find(c.where), std::string::npos) << message;
  }
}

TEST_F(ErrorLocationTest, ATemplateThatContainsItselfNamesWhereItWasUsed) {
  WriteContent("templates/loop.json", R"({"name": "Loop", "children": [{"template": "templates/loop.json"}]})");
  std::string message =
      ErrorOf(R"({"objects": [{"name": "Holder", "children": [{"template": "templates/loop.json"}]}]})");
  // The blame falls on Holder, where the scene uses the template, not on an object inside the
  // loop.
  EXPECT_NE(message.find("scenes/scene0.json: Holder: "), std::string::npos) << message;
  EXPECT_NE(message.find("contains itself"), std::string::npos) << message;
}

TEST(LookRotationTest, LookingStraightUpOrDownTurnsTheShortWay) {
  for (Vector3 direction : {Vector3::Down(), Vector3::Up()}) {
    Quaternion q = Quaternion::LookRotation(direction);
    // Checking the forward direction alone would accept an added twist about it; the smallest turn
    // that reaches it is 90 degrees.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 90, 0.01);
    Vector3 forward = q * Vector3::Forward();
    EXPECT_NEAR(Vector3::Distance(forward, direction), 0, 1e-5);
  }
}

}  // namespace
}  // namespace rubble::testing
