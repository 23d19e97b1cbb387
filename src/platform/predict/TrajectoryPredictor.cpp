#include "platform/predict/TrajectoryPredictor.h"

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

void TrajectoryPredictor::Predict3D(Vector3 start, Vector3 velocity, Vector3 gravity, float drag) {
  Engine& engine = GetEngine();
  float dt = engine.GetTime().FixedDeltaTime();
  PhysicsWorld& physics = engine.GetPhysics();
  points_.clear();
  Vector3 position = start;
  Vector3 v = velocity;
  if (iterationLimit > 0) points_.push_back(position);
  for (int i = 1; i < iterationLimit; ++i) {
    v = v * (1.0f / (1.0f + drag * dt)) + gravity * dt;
    Vector3 next = position + v * dt;
    if (stopAtObstacles) {
      Vector3 step = next - position;
      RaycastHit hit;
      float length = step.Magnitude();
      if (length > 0 && physics.Raycast(position, step / length, hit, length)) {
        points_.push_back(hit.point);
        break;
      }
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
