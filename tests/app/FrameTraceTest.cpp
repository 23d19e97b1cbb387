/*
 * Steps a small physics world and checks the JSON line that FrameTraceLine makes of it: the
 * bodies, the main camera and the state of the two random streams. Floats stand in the line as
 * hexadecimal bit patterns, which FloatsOf turns back into numbers. The tests can therefore
 * compare them with the live objects exactly, without a tolerance.
 */
#include "app/FrameTrace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

#include "physics/PhysicsFixture.h"
#include "platform/core/BitCast.h"
#include "platform/render/Camera.h"

namespace rubble::testing {
namespace {

// Reads words parted by white space as base 16 and takes the bits as a float, not the number:
// "3f800000" gives 1. An empty string gives an empty list.
std::vector<float> FloatsOf(const std::string& bits) {
  std::vector<float> values;
  std::istringstream in(bits);
  for (std::string word; in >> word;)
    values.push_back(BitCast<float>(static_cast<uint32_t>(std::stoul(word, nullptr, 16))));
  return values;
}

class FrameTraceTest : public PhysicsFixture {};

TEST_F(FrameTraceTest, EachBodyIsListedInJoinOrderWithBitsThatReadBackExactly) {
  Ground();
  GameObject& crate = Object("Crate", {1, 3, 0});
  Box(crate);
  Rigidbody& crateBody = Body(crate);
  // The spin here and the ball's velocity below give the trace values that a rounded print would
  // not bring back exactly.
  crateBody.SetAngularVelocity({0.3f, -1.1f, 0.7f});
  GameObject& parked = Object("Parked", {5, 1, 0});
  Box(parked);
  Body(parked);
  // Parked joined between the crate and the ball, so the two expected entries also show that
  // leaving it out keeps the others in order.
  parked.SetActive(false);
  GameObject& ball = Object("Ball", {-2, 4, 1});
  Sphere(ball);
  Rigidbody& ballBody = Body(ball);
  ballBody.SetVelocity({2, 0, -1});
  Steps(7);

  nlohmann::json line = nlohmann::json::parse(FrameTraceLine(engine()));
  EXPECT_EQ(line["frame"], 7);
  ASSERT_EQ(line["bodies"].size(), 2u) << "an inactive body takes no part and is left out";
  const std::pair<const char*, Rigidbody*> expected[] = {{"Crate", &crateBody}, {"Ball", &ballBody}};
  for (size_t i = 0; i < 2; ++i) {
    const auto& [name, body] = expected[i];
    SCOPED_TRACE(name);
    const nlohmann::json& entry = line["bodies"][i];
    EXPECT_EQ(entry[0], name);
    Vector3 p = body->GetTransform().Position();
    Quaternion q = body->GetTransform().Rotation();
    Vector3 v = body->Velocity();
    Vector3 w = body->AngularVelocity();
    EXPECT_EQ(FloatsOf(entry[1]), (std::vector<float>{p.x, p.y, p.z}));
    EXPECT_EQ(FloatsOf(entry[2]), (std::vector<float>{q.x, q.y, q.z, q.w}));
    EXPECT_EQ(FloatsOf(entry[3]), (std::vector<float>{v.x, v.y, v.z}));
    EXPECT_EQ(FloatsOf(entry[4]), (std::vector<float>{w.x, w.y, w.z}));
  }
}

TEST_F(FrameTraceTest, TheMainCameraIsTracedWhereThereIsOne) {
  Steps(1);
  EXPECT_TRUE(nlohmann::json::parse(FrameTraceLine(engine()))["camera"].is_null());

  GameObject& eye = Object("Eye", {0.5f, 7, -12});
  eye.GetTransform().SetRotation(Quaternion::Euler(20, -35, 0));
  eye.SetTag(std::string(kMainCameraTag));
  eye.AddComponent<Camera>().fieldOfView = 47.5f;
  Steps(1);
  nlohmann::json camera = nlohmann::json::parse(FrameTraceLine(engine()))["camera"];
  // Position, rotation and field of view; the indexing below relies on all three.
  ASSERT_EQ(camera.size(), 3u);
  Vector3 p = eye.GetTransform().Position();
  Quaternion q = eye.GetTransform().Rotation();
  EXPECT_EQ(FloatsOf(camera[0]), (std::vector<float>{p.x, p.y, p.z}));
  EXPECT_EQ(FloatsOf(camera[1]), (std::vector<float>{q.x, q.y, q.z, q.w}));
  EXPECT_EQ(FloatsOf(camera[2]), std::vector<float>{47.5f});
}

TEST_F(FrameTraceTest, RandomStreamsShowTheirDrawsWithoutBeingDrawnFrom) {
  Steps(1);
  nlohmann::json before = nlohmann::json::parse(FrameTraceLine(engine()));
  // Two lines from the same frame must match in full; a draw made by tracing would move a stream's
  // state between them.
  EXPECT_EQ(nlohmann::json::parse(FrameTraceLine(engine())), before) << "tracing drew from a stream";

  // One draw moves only the stream it came from: the cosmetic state stays put here and changes
  // after its own draw below.
  engine().GetRandom().Value();
  nlohmann::json after = nlohmann::json::parse(FrameTraceLine(engine()));
  EXPECT_NE(after["random"], before["random"]);
  EXPECT_EQ(after["cosmetic"], before["cosmetic"]);

  engine().GetCosmeticRandom().Value();
  EXPECT_NE(nlohmann::json::parse(FrameTraceLine(engine()))["cosmetic"], before["cosmetic"]);
}

}  // namespace
}  // namespace rubble::testing
