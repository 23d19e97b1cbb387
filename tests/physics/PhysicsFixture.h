#pragma once

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsSetup.h"
#include "support/SceneFixture.h"

namespace rubble::testing {

/// Records every contact and trigger hook its object receives, in order.
class TouchRecorder final : public Component {
 public:
  static constexpr std::string_view TypeName = "TouchRecorder";

  struct Entry {
    std::string what;   // "begin", "end", "enter", "leave"
    std::string other;  // the other collider's object
    float speed = 0;
    std::vector<ContactPoint> points;
  };
  std::vector<Entry> entries;

  void OnContactBegin(const Contact& c) {
    entries.push_back({"begin", c.gameObject->Name(), c.relativeVelocity.Magnitude(), c.contacts});
  }
  void OnContactEnd(const Contact& c) { entries.push_back({"end", c.gameObject->Name(), 0, {}}); }
  void OnTriggerEnter(Collider& other) { entries.push_back({"enter", other.Owner().Name(), 0, {}}); }
  void OnTriggerLeave(Collider& other) { entries.push_back({"leave", other.Owner().Name(), 0, {}}); }

  int Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : entries)
      n += e.what == what;
    return n;
  }
};

/// An empty scene with the Bullet world set, and helpers that build bodies in code.
class PhysicsFixture : public SceneFixture {
 protected:
  static constexpr double kStep = 0.02;

  void SetUp() override {
    WriteScenes({R"({"objects": []})"});
    CreateEngine();
    engine().SetPhysics(CreateBulletPhysicsWorld(engine()));
    engine().Start(0);
  }

  PhysicsWorld& physics() { return engine().GetPhysics(); }
  /// Runs physics steps of the fixed step, one per frame.
  void Steps(int count) { Step(count, kStep); }

  GameObject& Object(const std::string& name, Vector3 position, Transform* parent = nullptr) {
    GameObject& o = world().CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
  }
  BoxCollider& Box(GameObject& o, Vector3 size = Vector3::One()) {
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    return box;
  }
  SphereCollider& Sphere(GameObject& o, float radius = 0.5f) {
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.radius = radius;
    return sphere;
  }
  Rigidbody& Body(GameObject& o, float mass = 1) {
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    return rb;
  }
  /// A static floor whose top face is at y = 0.
  GameObject& Ground() {
    GameObject& ground = Object("Ground", {0, -0.5f, 0});
    Box(ground, {40, 1, 40});
    return ground;
  }
};

}  // namespace rubble::testing
