#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "physics/PhysicsFixture.h"

namespace rubble::testing {
namespace {

// Bodies and colliders switched on and off in play: after each switch every collider belongs to
// the nearest running body above it, and the simulation holds its shape where its transform is.
class LayoutChangeTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // A crate body made of two boxes and a sensor below, with a lid that is a body of its own.
    crate_ = &Object("Crate", {0, 20, 0});
    crateBody_ = &Body(*crate_);
    Box(Object("Left", {-0.6f, 0, 0}, &crate_->GetTransform()), {0.5f, 0.5f, 0.5f});
    Box(Object("Right", {0.6f, 0, 0}, &crate_->GetTransform()), {0.5f, 0.5f, 0.5f});
    Box(Object("Sensor", {0, -1, 0}, &crate_->GetTransform()), {0.5f, 0.5f, 0.5f}).isTrigger = true;
    lid_ = &Object("Lid", {0, 1.5f, 0}, &crate_->GetTransform());
    Box(*lid_, {0.5f, 0.5f, 0.5f});
    lidBody_ = &Body(*lid_);
    Steps(1);
  }

  /// "static", or the name of the body's object.
  std::string OwnerOf(const std::string& name) {
    Collider* c = FindCollider(name);
    if (!c) return "missing";
    return c->AttachedRigidbody() ? c->AttachedRigidbody()->Owner().Name() : "static";
  }

  /// What a ray along x through the collider's centre meets first, triggers included.
  std::string RayAt(const std::string& name) {
    Collider* c = FindCollider(name);
    Vector3 centre = c->bounds().center;
    RaycastHit hit;
    Vector3 from = {centre.x < 0 ? -10.0f : 10.0f, centre.y, centre.z};
    if (!physics().Raycast(from, {centre.x < 0 ? 1.0f : -1.0f, 0, 0}, hit, 20, true)) return "nothing";
    return hit.collider->Owner().Name();
  }

  Collider* FindCollider(const std::string& name) {
    for (GameObject* o : {world().Find(name), world().Find("Crate/" + name), world().Find("Crate/Lid/" + name)}) {
      if (o) return o->GetComponent<Collider>();
    }
    return nullptr;
  }

  GameObject* crate_ = nullptr;
  GameObject* lid_ = nullptr;
  Rigidbody* crateBody_ = nullptr;
  Rigidbody* lidBody_ = nullptr;
};

TEST_F(LayoutChangeTest, EachColliderFollowsTheNearestRunningBodyAboveIt) {
  struct Case {
    std::string what;
    std::function<void()> change;
    std::map<std::string, std::string> owners;
  };
  const Case cases[] = {
      {"as built", [] {}, {{"Left", "Crate"}, {"Right", "Crate"}, {"Sensor", "Crate"}, {"Lid", "Lid"}}},
      {"the crate's body off",
       [&] { crateBody_->SetEnabled(false); },
       {{"Left", "static"}, {"Right", "static"}, {"Sensor", "static"}, {"Lid", "Lid"}}},
      {"the crate's body on again",
       [&] { crateBody_->SetEnabled(true); },
       {{"Left", "Crate"}, {"Right", "Crate"}, {"Sensor", "Crate"}, {"Lid", "Lid"}}},
      {"the lid's body off: the lid joins the crate",
       [&] { lidBody_->SetEnabled(false); },
       {{"Left", "Crate"}, {"Lid", "Crate"}}},
      {"a collider added below the crate",
       [&] {
         Box(Object("Keel", {0, -2.5f, 0}, &crate_->GetTransform()), {0.5f, 0.5f, 0.5f});
       },
       {{"Keel", "Crate"}, {"Left", "Crate"}, {"Lid", "Crate"}}},
      {"the right box destroyed",
       [&] { world().Destroy(*world().Find("Crate/Right")); },
       {{"Left", "Crate"}, {"Keel", "Crate"}, {"Lid", "Crate"}}},
      {"the lid's object off and on again",
       [&] {
         lid_->SetActive(false);
         Steps(1);
         lid_->SetActive(true);
       },
       {{"Left", "Crate"}, {"Lid", "Crate"}}},
      {"the lid's body on again", [&] { lidBody_->SetEnabled(true); }, {{"Left", "Crate"}, {"Lid", "Lid"}}},
      {"the left box off",
       [&] { FindCollider("Left")->SetEnabled(false); },
       {{"Keel", "Crate"}, {"Sensor", "Crate"}, {"Lid", "Lid"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Steps(2);
    for (const auto& [collider, owner] : c.owners) {
      EXPECT_EQ(OwnerOf(collider), owner) << collider;
      EXPECT_EQ(RayAt(collider), collider) << collider << " is not where its transform is";
    }
    // Static colliders hold still; the bodies fall, shapes and all.
    Vector3 before = crate_->GetTransform().Position();
    Steps(5);
    bool crateFalls = crateBody_->Enabled();
    EXPECT_EQ(crate_->GetTransform().Position().y < before.y, crateFalls);
    for (const auto& [collider, owner] : c.owners)
      EXPECT_EQ(RayAt(collider), collider) << collider << " was left behind by its body";
  }
  EXPECT_EQ(OwnerOf("Right"), "missing");
}

TEST_F(LayoutChangeTest, AJointFormsWhenItsBodyComesLater) {
  // A spring to a fixed point in the world, set up before the body it belongs to is switched on.
  GameObject& weight = Object("Weight", {5, 10, 0});
  Box(weight);
  Rigidbody& body = Body(weight);
  body.SetEnabled(false);
  auto& spring = weight.AddComponent<SpringJoint>();
  spring.spring = 500;
  spring.damper = 5;
  Steps(5);
  EXPECT_EQ(weight.GetTransform().Position().y, 10);
  body.SetEnabled(true);
  Steps(100);
  // Held near where it hung; it would have fallen about 20 units without the spring.
  EXPECT_GT(weight.GetTransform().Position().y, 9);
}

}  // namespace
}  // namespace rubble::testing
