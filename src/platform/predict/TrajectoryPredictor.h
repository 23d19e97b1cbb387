#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
class LineRenderer;
class PhysicsWorld;
struct RaycastHit;

/// Predicts the ballistic path of a body and draws it on the scene object named "Debug Line".
/// It steps the path exactly as the simulation integrates a body (drag, then gravity, then
/// motion, at the physics time step), so the drawn path is where the body will go.
class TrajectoryPredictor : public Component {
 public:
  static constexpr std::string_view TypeName = "TrajectoryPredictor";
  static constexpr bool kEngineComponent = true;

  /// The most steps a prediction takes; 0 draws nothing.
  int iterationLimit = 0;
  /// Real seconds the drawn path stays after the prediction that drew it.
  float lineLifetime = 0.1f;
  /// End the path at the first collider it would hit.
  bool stopAtObstacles = true;

  /// Predicts from `start` with `velocity` under `gravity` and linear `drag`, and draws the points.
  /// Colliders of `ignore` and everything below it (the body being aimed) are no obstacle.
  void Predict3D(Vector3 start, Vector3 velocity, Vector3 gravity, float drag = 0, const GameObject* ignore = nullptr);
  /// The points of the last prediction.
  const std::vector<Vector3>& Points() const { return points_; }

  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("iterationLimit", &TrajectoryPredictor::iterationLimit),
                      Field("lineLifetime", &TrajectoryPredictor::lineLifetime),
                      Field("stopAtObstacles", &TrajectoryPredictor::stopAtObstacles)};
  }

 private:
  LineRenderer* DebugLine();
  static bool FirstObstacle(PhysicsWorld& physics, Vector3 from, Vector3 to, const GameObject* ignore, RaycastHit& hit);

  std::vector<Vector3> points_;
  Ref<LineRenderer> line_;
  double drawnAt_ = 0;
};

}  // namespace rubble
