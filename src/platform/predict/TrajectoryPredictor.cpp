/*
 * Steps a ballistic path at the fixed physics time step, cuts it at the first obstacle if asked,
 * and hands the points to a line renderer that is found or made on demand. Each prediction stamps
 * the time it was drawn, and the frame hook empties the line once its lifetime has passed since
 * that stamp.
 */
#include "platform/predict/TrajectoryPredictor.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Engine.h"

namespace rubble {

LineRenderer* TrajectoryPredictor::DebugLine() {
  if (LineRenderer* line = line_.Get()) return line;
  World& world = GetEngine().GetWorld();
  GameObject* holder = world.Find("Debug Line");
  if (!holder) holder = &world.CreateObject("Debug Line");
  LineRenderer* line = holder->GetComponent<LineRenderer>();
  if (!line) line = &holder->AddComponent<LineRenderer>();
  line_ = line;
  return line;
}

bool TrajectoryPredictor::FirstObstacle(PhysicsWorld& physics, Vector3 from, Vector3 to, const GameObject* ignore,
                                        RaycastHit& hit) {
  Vector3 step = to - from;
  float length = step.Magnitude();
  if (length <= 0) return false;
  Vector3 direction = step / length;
  // A ray that starts inside a collider passes out of it, so an ignored collider is skipped by
  // casting again from just inside it.
  for (int tries = 0; tries < 4; ++tries) {
    if (!physics.Raycast(from, direction, hit, length)) return false;
    const Transform& hitObject = hit.collider->Owner().GetTransform();
    if (!ignore || !hitObject.IsChildOf(ignore->GetTransform())) return true;
    // The length shrinks by what the origin gains, so the ray still ends at `to`: an ignored hit
    // at 0.3 on a step of 1 leaves 0.699 to cast from 0.301.
    float advance = hit.distance + 1e-3f;
    from += direction * advance;
    length -= advance;
    if (length <= 0) return false;
  }
  return false;
}

void TrajectoryPredictor::Predict3D(Vector3 start, Vector3 velocity, Vector3 gravity, float drag,
                                    const GameObject* ignore) {
  Engine& engine = GetEngine();
  float dt = engine.GetTime().FixedDeltaTime();
  PhysicsWorld& physics = engine.GetPhysics();
  points_.clear();
  Vector3 position = start;
  Vector3 v = velocity;
  // The start counts towards the limit: a limit of 3 gives the start and at most two steps.
  if (iterationLimit > 0) points_.push_back(position);
  for (int i = 1; i < iterationLimit; ++i) {
    // Drag divides the velocity, so a large drag slows it without reversing it: drag 5 at a step
    // of 0.02 scales it by 1 / 1.1. The move below uses the new velocity.
    v = v * (1.0f / (1.0f + drag * dt)) + gravity * dt;
    Vector3 next = position + v * dt;
    RaycastHit hit;
    if (stopAtObstacles && FirstObstacle(physics, position, next, ignore, hit)) {
      points_.push_back(hit.point);
      break;
    }
    points_.push_back(next);
    position = next;
  }
  DebugLine()->SetPositions(points_);
  drawnAt_ = engine.GetTime().UnscaledTimePrecise();
}

void TrajectoryPredictor::OnFrame() {
  // The path shows for its lifetime only; whoever wants it kept draws it again each frame.
  LineRenderer* line = line_.Get();
  if (line && line->PositionCount() > 0 && GetEngine().GetTime().UnscaledTimePrecise() > drawnAt_ + lineLifetime) {
    line->SetPositionCount(0);
  }
}

}  // namespace rubble
