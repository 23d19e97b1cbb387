#pragma once

namespace rubble {

/// The rigid-body simulation, stepped once per physics step at the fixed time step. Backends
/// plug in behind it; the null one simulates nothing.
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  /// Advances the simulation by one fixed step and reports its contacts and triggers.
  virtual void Step(float fixedDeltaTime) = 0;
};

/// A world without bodies: steps are free and nothing moves or touches.
class NullPhysicsWorld final : public PhysicsWorld {
 public:
  void Step(float) override {}
};

}  // namespace rubble
